#include "presentation/SFX.hpp"

#include <exception>
#include <string>
#include <vector>

#include "platform/Platform.hpp"
#include "progress/GameSettings.hpp"

namespace sfx {

int Setting(int index) {
  if (index < 0 || index >= static_cast<int>(GameSettings::kDefaults.size())) return 1;
  // The running scene's settings, once read; before that (or in a scene without them) the file itself.
  if (GameSettings* s = GameSettings::Active()) return s->settings[static_cast<size_t>(index)];
  try {
    const std::string path = sb::Application::persistentDataPath() + "/Settings.dat";
    if (!sb::File::Exists(path)) return 1;
    const std::vector<std::string> lines = sb::File::ReadAllLines(path);
    if (index >= static_cast<int>(lines.size())) return 1;
    return std::stoi(lines[static_cast<size_t>(index)]);
  } catch (const std::exception&) {
    return 1;  // an unreadable file: the settings' defaults
  }
}

}  // namespace sfx
