// PNG files for screenshots and test pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sb {

// Encodes RGBA pixels (rows top to bottom) as PNG bytes; empty on failure.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgbaTopDown);
// Writes them atomically (beside the file, then renamed). False, with a log line, on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopDown);

}  // namespace sb
