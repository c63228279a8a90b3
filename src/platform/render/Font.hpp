// Andika text: glyph metrics and layout (plain C++, works without a window) and the glyph atlas pages the
// renderer uploads. Glyphs are rasterised at the exact pixel size in use, the first time a size and letter is
// drawn, and packed into 512 x 512 one-channel pages.
#pragma once

#include "platform/render/Draw2D.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sb::text {

// Code points of a UTF-8 string; a malformed sequence reads as U+FFFD and is skipped past.
std::u32string DecodeUtf8(std::string_view s);

struct GlyphQuad {
  Rect rect;    // pixels, origin bottom left
  Rect uv;      // within the page
  int page = 0;
};

struct Layout {
  std::vector<GlyphQuad> quads;
  Vector2 size{0, 0};   // width of the widest line, height of all lines
  int lineCount = 0;
  std::vector<std::u32string> lines;  // the text of each line after wrapping
};

class Font {
 public:
  // A quarter of a megabyte a page: one page holds every glyph a full-HD game screen shows, more pages come
  // as larger screens need them.
  static constexpr int kPageSize = 512;
  // Throws std::runtime_error with the path when the file cannot be read as a font.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The game's font (data folder + "/fonts/Andika-Regular.ttf"); null, with one log line, when it is missing.
  static Font* Default();

  float LineHeight(int px);  // baseline to baseline
  float Ascender(int px);
  float Descender(int px);   // negative: below the baseline
  float Advance(char32_t c, int px, bool bold = false);

  // Lines wrapped to `maxWidth` (no limit when <= 0) at spaces; a word longer than a line is broken.
  std::vector<std::u32string> WrapLines(std::u32string_view text, int px, bool bold, float maxWidth);
  Vector2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth = 0);
  // Glyph quads for the text placed in `r` by the style's alignment. With `rasterise`, glyphs are put into the
  // atlas pages (needed for drawing; measuring does without).
  Layout LayOut(std::string_view utf8, const Rect& r, const TextStyle& style, bool rasterise = true);

  struct Page {
    std::vector<uint8_t> alpha;  // kPageSize * kPageSize, rows bottom to top
    uint32_t version = 1;
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
  };
  const std::vector<Page>& pages() const { return pages_; }
  // Called by the renderer between frames: drops every page when they hold more than `maxPages` (4 MB).
  void TrimAtlas(int maxPages = 16);
  uint32_t atlasGeneration() const { return generation_; }

 private:
  struct Glyph {
    float advance = 0;
    int bearingX = 0, bearingY = 0, w = 0, h = 0;
    int page = -1, x = 0, y = 0;  // in the atlas once rasterised
    bool rasterised = false;
  };
  Glyph& GlyphFor(char32_t c, int px, bool bold, bool rasterise);
  void SetSize(int px);
  bool Pack(int w, int h, int& page, int& x, int& y);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<Page> pages_;
  uint32_t generation_ = 1;
  int currentPx_ = 0;
};

}  // namespace sb::text
