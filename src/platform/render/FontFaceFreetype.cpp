// The font rasteriser of the window and headless builds: FreeType, light hinting, outlines thickened for bold.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <stdexcept>

#include "platform/render/FontFace.hpp"

namespace sb::text {

namespace {

// Wraps one FreeType library and one face, both owned here. Load leaves its result in the face's
// single glyph slot, so the next Load replaces the pixels handed out.
class FreetypeFace final : public FontFace {
 public:
  explicit FreetypeFace(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (FT_Init_FreeType(&lib_) != 0) throw std::runtime_error("FreeType could not start");
    if (FT_New_Memory_Face(lib_, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0, &face_) != 0) {
      // The destructor doesn't run when a constructor throws, so the library has to be released
      // here.
      FT_Done_FreeType(lib_);
      throw std::runtime_error("not a font");
    }
  }
  ~FreetypeFace() override {
    // The face goes before its library, and both before bytes_, which is destroyed after this
    // body.
    FT_Done_Face(face_);
    FT_Done_FreeType(lib_);
  }

  void SetPixelSize(int px) override {
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px));
    px_ = px;
  }
  // FreeType gives these metrics in 1/64 pixel, hence the division.
  float Ascender() override { return face_->size->metrics.ascender / 64.0f; }
  float Descender() override { return face_->size->metrics.descender / 64.0f; }
  float LineHeight() override { return face_->size->metrics.height / 64.0f; }

  bool Load(char32_t c, bool bold, bool render, Glyph& out) override {
    const FT_Int32 flags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
    // A letter the face can't load falls back to glyph 0; only when that fails too is the result
    // false.
    if (FT_Load_Char(face_, c, flags) != 0 && FT_Load_Glyph(face_, 0, flags) != 0) return false;
    // At 32 pixels this is 64 units, one whole pixel; below 16 pixels the minimum of 32 keeps it
    // at half a pixel.
    const FT_Pos strength = bold ? std::max<FT_Pos>(px_ * 2, 32) : 0;  // 26.6: about a 1/32 of the size
    // Has to come before rendering, which replaces the slot's outline with a bitmap.
    if (bold && face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&face_->glyph->outline, strength);
    out = {};
    out.advance = (face_->glyph->advance.x + strength) / 64.0f;
    if (!render) return true;
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = face_->glyph->bitmap;
    out.left = face_->glyph->bitmap_left;
    out.top = face_->glyph->bitmap_top;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.pitch = bm.pitch;
    out.pixels = bm.buffer;
    return true;
  }

 private:
  std::vector<uint8_t> bytes_;  // FreeType reads the face from memory we keep
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  int px_ = 0;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::FromMemory(std::vector<uint8_t> bytes) {
  return std::make_unique<FreetypeFace>(std::move(bytes));
}

}  // namespace sb::text
