/*
 * Encodes RGBA pixels to PNG bytes in memory through stb_image_write, then hands the finished
 * bytes to the file layer, so a failed encode never touches the disk.
 */
#include "platform/render/Png.hpp"

#include "platform/Files.hpp"
#include "platform/Log.hpp"

// The encoder's functions stay private to this file, so no other part of the program can clash with them.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace sb {

std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out;
  // The encoder gets only a pointer, so the size must match exactly: 2 x 2 pixels need 16 bytes.
  // The cast keeps the product out of int.
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) return out;
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  // The last argument is the row stride: rows are packed without padding. Clearing leaves empty as
  // the one failure sign.
  if (!stbi_write_png_to_func(sink, &out, w, h, 4, rgba.data(), w * 4)) out.clear();
  return out;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> bytes = EncodePng(w, h, rgba);
  if (bytes.empty()) {
    Debug::LogWarning("Screenshot: could not encode a " + std::to_string(w) + "x" + std::to_string(h) + " picture");
    return false;
  }
  // A failed write becomes a log line and false.
  try {
    File::WriteAllBytes(path, bytes);
  } catch (const std::exception& e) {
    Debug::LogWarning(std::string("Screenshot: ") + e.what());
    return false;
  }
  return true;
}

}  // namespace sb
