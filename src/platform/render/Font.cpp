/*
 * Turns UTF-8 text into positioned glyph quads and fills the atlas pages they sample. LayOut
 * decodes the string, wraps it by summed advances, measures the block and then, only when
 * rasterising, places each glyph. All metrics and bitmaps pass through one FontFace that holds a
 * single pixel size, so SetSize must run before each use of it. Glyphs are cached by size, weight
 * and code point, and their page numbers hold until TrimAtlas empties the atlas.
 */
#include "platform/render/Font.hpp"

#include "platform/Files.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"

#include "platform/render/FontFace.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sb::text {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Covers a stray continuation byte, an invalid lead byte and a sequence cut off by the end of
    // the string; the bounds test keeps the loop below from reading past it.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Over-long forms, surrogates and values past the last code point are malformed too.
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Only the lead byte is skipped, so decoding resumes at the very next byte. C0 80 decodes to
    // 0, below the two-byte minimum 0x80, and yields two U+FFFD: one for C0, one for the stray 80.
    if (!ok || cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

struct Font::Impl {
  std::unique_ptr<FontFace> face;
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
  std::vector<uint8_t> bytes;
  try {
    bytes = File::ReadAllBytes(path);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot read the font " + path + ": " + e.what());
  }
  try {
    impl_->face = FontFace::FromMemory(std::move(bytes));
  } catch (const std::exception& e) {
    throw std::runtime_error("the file " + path + " is not a font (" + e.what() + ")");
  }
}

Font::~Font() = default;

Font* Font::Default() {
  static std::unique_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failed load is neither retried nor logged again; later calls
    // return the same null.
    tried = true;
    // Only the game's own data folder: an installed game that lost its font says so rather than borrowing
    // the build's copy.
    const std::vector<std::string> candidates{Application::dataPath() + "/fonts/Andika-Regular.ttf"};
    for (const auto& p : candidates) {
      if (!File::Exists(p)) continue;
      try {
        font = std::make_unique<Font>(p);
        break;
      } catch (const std::exception& e) {
        Debug::LogWarning(std::string("Text: ") + e.what());
      }
    }
    if (!font) Debug::LogWarning("Text: the font Andika-Regular.ttf is missing from the data folder; no text is drawn");
  }
  return font.get();
}

void Font::SetSize(int px) {
  if (px != currentPx_) {
    impl_->face->SetPixelSize(px);
    currentPx_ = px;
  }
}

float Font::Ascender(int px) {
  if (px <= 0) return 0;
  SetSize(px);
  return impl_->face->Ascender();
}
float Font::Descender(int px) {
  if (px <= 0) return 0;
  SetSize(px);
  return impl_->face->Descender();
}
float Font::LineHeight(int px) {
  if (px <= 0) return 0;
  SetSize(px);
  return impl_->face->LineHeight();
}

// Fills the last page shelf by shelf, left to right, leaving a pixel between glyphs and at the
// page border so neighbours don't bleed into each other. A glyph 20 wide at x = 1 moves the next
// one to x = 22. Earlier pages are not searched again. False means the glyph is over 510 pixels in
// one direction and fits no page.
bool Font::Pack(int w, int h, int& page, int& x, int& y) {
  if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
  if (pages_.empty()) pages_.push_back({std::vector<uint8_t>(kPageSize * kPageSize, 0)});
  Page* p = &pages_.back();
  if (p->shelfX + w + 1 > kPageSize) {  // next shelf
    p->shelfY += p->shelfHeight + 1;
    p->shelfX = 1;
    p->shelfHeight = 0;
  }
  if (p->shelfY + h + 1 > kPageSize) {  // next page
    pages_.push_back({std::vector<uint8_t>(kPageSize * kPageSize, 0)});
    p = &pages_.back();
  }
  page = static_cast<int>(pages_.size()) - 1;
  x = p->shelfX;
  y = p->shelfY;
  p->shelfX += w + 1;
  p->shelfHeight = std::max(p->shelfHeight, h);
  return true;
}

Font::Glyph& Font::GlyphFor(char32_t c, int px, bool bold, bool rasterise) {
  // Size sits in the upper 32 bits, bold in bit 31 and the code point below it; code points end at
  // 0x10FFFF, so the fields can't overlap.
  uint64_t key = (static_cast<uint64_t>(px) << 32) | (bold ? (1ull << 31) : 0) | static_cast<uint64_t>(c);
  Glyph& g = glyphs_[key];
  // A measured glyph has an advance but no bitmap yet, so a later drawing call must go on and load
  // it again.
  if (g.rasterised || (!rasterise && g.advance > 0)) return g;
  SetSize(px);
  FontFace::Glyph fg;
  if (!impl_->face->Load(c, bold, rasterise, fg)) return g;
  g.advance = fg.advance;
  if (!rasterise) return g;
  g.bearingX = fg.left;
  g.bearingY = fg.top;
  g.w = fg.width;
  g.h = fg.rows;
  // Set even when nothing gets packed: a space or an oversized glyph keeps page -1 and isn't
  // rendered again on the next draw.
  g.rasterised = true;
  if (g.w > 0 && g.h > 0 && Pack(g.w, g.h, g.page, g.x, g.y)) {
    Page& p = pages_[g.page];
    for (int r = 0; r < g.h; ++r) {
      const uint8_t* src = fg.pixels + r * fg.pitch;
      // Face rows run top down and page rows bottom up, so row 0 of a glyph 10 high goes to g.y +
      // 9.
      uint8_t* dst = &p.alpha[static_cast<size_t>(g.y + (g.h - 1 - r)) * kPageSize + g.x];
      std::copy(src, src + g.w, dst);
    }
    ++p.version;
  } else {
    g.page = -1;
  }
  return g;
}

float Font::Advance(char32_t c, int px, bool bold) {
  if (px <= 0) return 0;
  return GlyphFor(c, px, bold, false).advance;
}

std::vector<std::u32string> Font::WrapLines(std::u32string_view text, int px, bool bold, float maxWidth) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  // Half a pixel of slack, so text measured and then drawn in a box of exactly its width does not wrap.
  const float limit = maxWidth + 0.5f;
  // One pass per paragraph. Empty text gives one empty line, and a trailing newline adds an empty
  // last line.
  while (true) {
    size_t nl = text.find(U'\n', start);
    std::u32string_view para = text.substr(start, nl == std::u32string_view::npos ? text.npos : nl - start);
    if (maxWidth <= 0) {
      lines.emplace_back(para);
    } else {
      std::u32string line;
      float lineW = 0;
      size_t i = 0;
      while (i < para.size()) {
        // Next word with the spaces before it.
        size_t j = i;
        while (j < para.size() && para[j] == U' ') ++j;
        size_t k = j;
        while (k < para.size() && para[k] != U' ') ++k;
        std::u32string_view spaces = para.substr(i, j - i), word = para.substr(j, k - j);
        float sw = 0, ww = 0;
        for (char32_t c : spaces) sw += Advance(c, px, bold);
        for (char32_t c : word) ww += Advance(c, px, bold);
        // A break drops the spaces before the word, so the new line starts at its first letter.
        // With a width of 100, a line of 60, a space of 5 and a word of 40 make 105, over 100.5,
        // and the word moves down.
        if (!line.empty() && lineW + sw + ww > limit) {
          lines.push_back(line);
          line.clear();
          lineW = 0;
          spaces = {};
          sw = 0;
        }
        if (ww > limit) {
          // A word wider than the box: break it letter by letter.
          line += spaces;
          lineW += sw;
          for (char32_t c : word) {
            float a = Advance(c, px, bold);
            // The empty test gives a letter wider than the box a line of its own instead of
            // pushing a blank line first.
            if (!line.empty() && lineW + a > limit) {
              lines.push_back(line);
              line.clear();
              lineW = 0;
            }
            line.push_back(c);
            lineW += a;
          }
        } else {
          line += spaces;
          line += word;
          lineW += sw + ww;
        }
        i = k;
      }
      lines.push_back(line);
    }
    if (nl == std::u32string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

Vector2 Font::Measure(std::string_view utf8, const TextStyle& style, float maxWidth) {
  // The zero height does no harm, since LayOut returns before using the rectangle's position or
  // height when it isn't rasterising.
  Layout l = LayOut(utf8, {0, 0, maxWidth, 0}, style, false);
  return l.size;
}

Layout Font::LayOut(std::string_view utf8, const Rect& r, const TextStyle& style, bool rasterise) {
  Layout out;
  const int px = std::clamp(style.fontSizePx, 0, 1000);
  if (px == 0 || utf8.empty()) return out;
  std::u32string text = DecodeUtf8(utf8);
  out.lines = WrapLines(text, px, style.bold, style.wrap ? r.width : 0);
  out.lineCount = static_cast<int>(out.lines.size());
  const float asc = Ascender(px), desc = Descender(px), lineH = LineHeight(px) * style.lineSpacing;
  // Line spacing counts only between baselines: with ascender 30, descender -10 and line height
  // 45, three lines take 40 + 90 = 130 pixels.
  const float blockH = asc - desc + (out.lineCount - 1) * lineH;
  std::vector<float> widths;
  for (const auto& line : out.lines) {
    float w = 0;
    for (char32_t c : line) w += Advance(c, px, style.bold);
    widths.push_back(w);
    out.size.x = std::max(out.size.x, w);
  }
  out.size.y = blockH;
  if (!rasterise) return out;

  // Relies on TextAnchor listing its values in rows of three, upper to lower and left to right:
  // MiddleRight is 5, so column 2, row 1.
  int col = static_cast<int>(style.alignment) % 3, row = static_cast<int>(style.alignment) / 3;
  // A block 130 high centred in a box from y = 100 to 300 gets its top at 265, leaving 35 pixels
  // above and below.
  float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + blockH) * 0.5f : r.y + blockH;
  for (int i = 0; i < out.lineCount; ++i) {
    float baseline = std::round(top - asc - i * lineH);
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - widths[i]) * 0.5f : r.xMax() - widths[i];
    float pen = std::round(x);
    for (char32_t c : out.lines[i]) {
      Glyph& g = GlyphFor(c, px, style.bold, true);
      if (g.page >= 0) {
        const float P = static_cast<float>(kPageSize);
        // The pen keeps fractional advances while each quad is rounded, so glyphs stay on whole
        // pixels without rounding errors adding up along the line.
        out.quads.push_back({{std::round(pen) + g.bearingX, baseline + g.bearingY - g.h, static_cast<float>(g.w),
                              static_cast<float>(g.h)},
                             {g.x / P, g.y / P, g.w / P, g.h / P},
                             g.page});
      }
      pen += g.advance;
    }
  }
  return out;
}

// Advances survive, so measuring still works from the cache, while bitmaps are packed anew at the
// next draw. Quads laid out earlier then point at pages that are gone or refilled; the generation
// number is what reveals this.
void Font::TrimAtlas(int maxPages) {
  if (static_cast<int>(pages_.size()) <= maxPages) return;
  pages_.clear();
  for (auto& [k, g] : glyphs_) {
    g.rasterised = false;
    g.page = -1;
  }
  ++generation_;
}

}  // namespace sb::text
