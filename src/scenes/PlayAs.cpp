#include "scenes/GameScenes.hpp"

#include "platform/Platform.hpp"

namespace scenes {

bool StartPlayAs(const std::string& playerName, std::string& error) {
  (void)playerName;
  error = "playing as a named player is not built yet";
  return false;
}

}  // namespace scenes
