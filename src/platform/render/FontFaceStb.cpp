// The font rasteriser of the browser build: stb_truetype (no FreeType there). Sizes are pixel heights of the
// em square, as FreeType's pixel sizes are; bold is the letter widened by a pixel in every row.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/render/FontFace.hpp"

namespace sb::text {

namespace {

class StbFace final : public FontFace {
 public:
  explicit StbFace(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    const int offset = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_, bytes_.data(), offset)) throw std::runtime_error("not a font");
    stbtt_GetFontVMetrics(&info_, &ascent_, &descent_, &lineGap_);
  }

  void SetPixelSize(int px) override {
    px_ = px;
    scale_ = stbtt_ScaleForMappingEmToPixels(&info_, static_cast<float>(px));
  }
  float Ascender() override { return std::round(ascent_ * scale_); }
  float Descender() override { return std::round(descent_ * scale_); }
  float LineHeight() override { return std::round((ascent_ - descent_ + lineGap_) * scale_); }

  bool Load(char32_t c, bool bold, bool render, Glyph& out) override {
    int glyph = stbtt_FindGlyphIndex(&info_, static_cast<int>(c));  // 0: the font's own "missing" glyph
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
    const int extra = bold ? std::max(1, px_ / 32) : 0;
    out = {};
    out.advance = std::round(advance * scale_) + static_cast<float>(extra);
    if (!render) return true;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_, glyph, scale_, scale_, &x0, &y0, &x1, &y1);
    const int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
    out.left = x0;
    out.top = -y0;
    out.rows = h;
    out.width = w + extra;
    out.pitch = out.width;
    bitmap_.assign(static_cast<size_t>(out.pitch) * static_cast<size_t>(h), 0);
    if (w > 0 && h > 0) {
      stbtt_MakeGlyphBitmap(&info_, bitmap_.data(), w, h, out.pitch, scale_, scale_, glyph);
      // Bold: each pixel also takes the strongest of the `extra` pixels to its left.
      for (int r = 0; extra > 0 && r < h; ++r)
        for (int x = out.width - 1; x >= 0; --x) {
          uint8_t& p = bitmap_[static_cast<size_t>(r * out.pitch + x)];
          for (int k = 1; k <= extra && x - k >= 0; ++k) p = std::max(p, bitmap_[static_cast<size_t>(r * out.pitch + x - k)]);
        }
    }
    out.pixels = bitmap_.data();
    return true;
  }

 private:
  std::vector<uint8_t> bytes_;
  stbtt_fontinfo info_{};
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  int px_ = 0;
  float scale_ = 1;
  std::vector<uint8_t> bitmap_;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::FromMemory(std::vector<uint8_t> bytes) {
  return std::make_unique<StbFace>(std::move(bytes));
}

}  // namespace sb::text
