// The rasteriser under the game's text: one face of a font file, at one pixel size at a time. The window and
// headless builds use FreeType; the browser build, which has no FreeType, uses stb_truetype. Only Font uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace sb::text {

class FontFace {
 public:
  // Throws std::runtime_error when the bytes are not a font.
  static std::unique_ptr<FontFace> FromMemory(std::vector<uint8_t> bytes);
  virtual ~FontFace() = default;

  virtual void SetPixelSize(int px) = 0;
  // Of the size set last, in pixels.
  virtual float Ascender() = 0;
  virtual float Descender() = 0;  // negative: below the baseline
  virtual float LineHeight() = 0;

  // One letter at the size set last; `bold` thickens it. The bitmap (rows top to bottom) only when `render`.
  struct Glyph {
    float advance = 0;
    int left = 0, top = 0;  // from the pen position to the bitmap's top left, top upwards
    int width = 0, rows = 0, pitch = 0;
    const uint8_t* pixels = nullptr;  // valid until the next call
  };
  // False when the face has neither the letter nor a fallback glyph.
  virtual bool Load(char32_t c, bool bold, bool render, Glyph& out) = 0;
};

}  // namespace sb::text
