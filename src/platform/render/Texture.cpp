/*
 * Keeps a picture's pixels as RGBA bytes, given ready-made or produced by a painter on first read,
 * and cuts sprites out of such pictures. FromPixels, Solid and Painted check the size before a
 * texture exists, so later index arithmetic can rely on it. pixels() is the one place that runs
 * the painter, and GetPixel goes through it. The id ties a texture to its GPU copy, which the
 * destructor reports for release; the version tells the renderer when that copy is stale.
 */
#include "platform/render/Texture.hpp"

#include "platform/render/GpuRelease.hpp"

#include <algorithm>
#include <stdexcept>

namespace sb {

namespace {
uint32_t NextTextureId() {
  static uint32_t next = 0;
  return ++next;
}
// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and values outside
// 0..1 end at 0 or 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int w, int h, std::vector<uint8_t> rgba, bool mipmaps)
    : width_(w), height_(h), mipmaps_(mipmaps), pixels_(std::move(rgba)), id_(NextTextureId()) {}

Texture::~Texture() { detail::ReleaseGpuTexture(id_); }

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba, bool mipmaps) {
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
    throw std::invalid_argument("texture size " + std::to_string(w) + "x" + std::to_string(h) + " is not allowed");
  if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
    throw std::invalid_argument("texture of " + std::to_string(w) + "x" + std::to_string(h) + " needs " +
                                std::to_string(static_cast<size_t>(w) * h * 4) + " bytes, got " +
                                std::to_string(rgba.size()));
  return std::shared_ptr<Texture>(new Texture(w, h, std::move(rgba), mipmaps));
}

std::shared_ptr<Texture> Texture::Solid(int w, int h, Color c) {
  // The max keeps a negative size from wrapping into a huge allocation; FromPixels then rejects
  // that size.
  std::vector<uint8_t> px(static_cast<size_t>(std::max(w, 1)) * std::max(h, 1) * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = ToByte(c.r);
    px[i + 1] = ToByte(c.g);
    px[i + 2] = ToByte(c.b);
    px[i + 3] = ToByte(c.a);
  }
  return FromPixels(w, h, std::move(px), false);
}

std::shared_ptr<Texture> Texture::Painted(int w, int h, Painter paint, bool mipmaps) {
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
    throw std::invalid_argument("texture size " + std::to_string(w) + "x" + std::to_string(h) + " is not allowed");
  if (!paint) throw std::invalid_argument("a painted texture needs something that paints it");
  auto t = std::shared_ptr<Texture>(new Texture(w, h, {}, mipmaps));
  t->paint_ = std::move(paint);
  return t;
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (pixels_.empty() && paint_) {
    std::vector<uint8_t> px = paint_();
    const size_t need = static_cast<size_t>(width_) * height_ * 4;
    // Checked before the result is stored, so a failed painting leaves pixels_ empty and the next
    // call tries again.
    if (px.size() != need)
      throw std::runtime_error("the picture \"" + name + "\" was painted with " + std::to_string(px.size()) +
                               " bytes, not " + std::to_string(need));
    pixels_ = std::move(px);
  }
  return pixels_;
}

Color Texture::GetPixel(int x, int y) const {
  pixels();
  if (pixels_.empty()) return {0, 0, 0, 0};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Swapping with an empty temporary gives the memory back, which clear() would not. The version
// stays, so a GPU copy already made remains current.
void Texture::ReleasePixels() { std::vector<uint8_t>().swap(pixels_); }

void Texture::SetPixels(std::vector<uint8_t> rgba) {
  const size_t need = static_cast<size_t>(width_) * height_ * 4;
  if (rgba.size() != need)
    throw std::invalid_argument("SetPixels needs " + std::to_string(need) + " bytes, got " +
                                std::to_string(rgba.size()));
  pixels_ = std::move(rgba);
  // Without its painter the texture cannot fall back to the old picture after a later
  // ReleasePixels.
  paint_ = nullptr;
  ++version_;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  // Reads the texture's size before the move below empties the pointer.
  if (texture && (rect.width <= 0 || rect.height <= 0))
    rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

Rect Sprite::uv() const {
  if (!texture_) return {0, 0, 1, 1};
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  // In a texture 256 pixels wide, a rect at x 64 and 128 wide gives 0.25 and 0.5.
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Vector2 Sprite::size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

float Sprite::aspect() const { return rect_.height > 0 ? rect_.width / rect_.height : 1.0f; }

}  // namespace sb
