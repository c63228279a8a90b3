// Placeholder until play scripts exist.
#include "app/App.hpp"

namespace app {

std::unique_ptr<Driver> MakeScriptPlayer(const std::string& path, std::string& error) {
  (void)path;
  error = "play scripts are not available yet";
  return nullptr;
}

}  // namespace app
