// Pictures for materials, sprites and the interface. A texture keeps its pixels on the CPU (so it can be made,
// read and tested without a window); the renderer uploads it to the GPU the first time it is drawn, and again
// after its pixels change. A painted texture makes its pixels only when they are first needed (drawn or read),
// so a picture that is never shown costs nothing but its size.
#pragma once

#include "platform/Math.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sb {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture {
 public:
  // `rgba` holds w*h*4 bytes, rows bottom to top (as GL reads them). Throws std::invalid_argument when the sizes
  // do not match or are not positive.
  static std::shared_ptr<Texture> FromPixels(int w, int h, std::vector<uint8_t> rgba, bool mipmaps = true);
  // A w x h texture of one colour.
  static std::shared_ptr<Texture> Solid(int w, int h, Color c);
  // A w x h texture whose pixels `paint` makes (w*h*4 bytes, rows bottom to top) the first time they are
  // needed, and again whenever they are needed after being let go. `paint` must give the same pixels every
  // time. Throws std::invalid_argument when the sizes are not positive; std::runtime_error, when it is called,
  // if `paint` gives the wrong number of bytes.
  using Painter = std::function<std::vector<uint8_t>()>;
  static std::shared_ptr<Texture> Painted(int w, int h, Painter paint, bool mipmaps = true);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  // Bilinear (with the nearest mipmap level) by default: trilinear costs a software renderer a third more per
  // pixel for a difference a child will not see on the game's soft pictures.
  FilterMode filterMode = FilterMode::Bilinear;
  int anisoLevel = 1;
  // Whether the picture's pixels stay on the CPU once a window's renderer has its own copy. Pictures that
  // are only ever drawn (the interface's art) let them go: a second copy of every picture is memory a small
  // machine does not have. GetPixel and pixels() then find nothing (see hasPixels()).
  bool keepPixels = true;

  int width() const { return width_; }
  int height() const { return height_; }
  bool mipmaps() const { return mipmaps_; }
  // The pixels, painted first when the texture is painted and they are not made yet.
  const std::vector<uint8_t>& pixels() const;
  // Whether pixels() gives the picture: they are here, or can be painted.
  bool hasPixels() const { return !pixels_.empty() || paint_ != nullptr; }
  // Whether the pixels are in memory now (a painted texture has none before its first use and after a release).
  bool pixelsMade() const { return !pixels_.empty(); }
  bool painted() const { return paint_ != nullptr; }
  Color GetPixel(int x, int y) const;  // clamped to the edges; clear when the pixels were let go for good
  // Frees the CPU copy of the pixels (the renderer does this after uploading a picture that does not keep them).
  // A painted texture can paint them again.
  void ReleasePixels();
  // Replace the pixels (same size); the GPU copy follows on the next draw. A painted texture stops painting.
  void SetPixels(std::vector<uint8_t> rgba);

  // For the renderer: a process-unique id and a counter that changes with the pixels.
  uint32_t id() const { return id_; }
  uint32_t version() const { return version_; }

 private:
  Texture(int w, int h, std::vector<uint8_t> rgba, bool mipmaps);
  int width_ = 0, height_ = 0;
  bool mipmaps_ = true;
  mutable std::vector<uint8_t> pixels_;
  Painter paint_;
  uint32_t id_ = 0;
  uint32_t version_ = 1;
};

// A part of a texture used as a picture: by interface images and sprite renderers.
class Sprite {
 public:
  // `rect` in texture pixels (empty: the whole texture); `pivot` 0..1 within the rect.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100);
  std::string name;
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Rect uv() const;             // the rect in 0..1 texture coordinates
  Vector2 size() const;        // world units (rect / pixelsPerUnit)
  float aspect() const;        // width / height (1 when empty)

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
};

}  // namespace sb
