// Placeholder until the window backend lands: the game runs headless only.
#include "platform/Backend.hpp"

#include <stdexcept>

namespace sb {
std::unique_ptr<Backend> MakeWindowBackend(const WindowOptions&) {
  throw std::runtime_error("this build has no window backend yet; use --headless");
}
}  // namespace sb
