#include "app/ExportProgress.hpp"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "graph/ProgressExport.hpp"
#include "platform/Platform.hpp"
#include "playerselect/Languages.hpp"
#include "progress/GameSettings.hpp"

namespace app {

int ExportProgress(const Options& o) {
  // A world without a window gives the data folders and the font the pictures' texts are drawn in.
  sb::WorldConfig wc;
  wc.screenWidth = 1280;
  wc.screenHeight = 720;
  wc.dataDir = o.dataDir;
  wc.levelsDir = o.levelsDir;
  wc.headless = true;
  sb::World world(wc, sb::MakeHeadlessBackend(1280, 720));
  // The pictures' texts in the language the game is set to (English until one is chosen), read from the settings
  // without touching them: the export writes nothing in the data folder.
  int language = lang::kEnglish;
  try {
    const std::string path = sb::Path::Combine(sb::Application::persistentDataPath(), "Settings.dat");
    if (sb::File::Exists(path)) {
      const std::vector<std::string> lines = sb::File::ReadAllLines(path);
      if (lines.size() > GameSettings::kLanguage) {
        const int l = std::stoi(lines[GameSettings::kLanguage]);
        if (l >= 1 && l <= lang::Count()) language = l;
      }
    }
  } catch (const std::exception&) {
    language = lang::kEnglish;
  }
  const progress_export::Result r =
      progress_export::ExportAll(sb::Application::persistentDataPath(), o.exportProgress, language);
  if (!r.ok) {
    std::cerr << "starblocks: the progress was not exported: " << r.message << "\n";
    return 1;
  }
  std::cout << "Progress of " << r.players << (r.players == 1 ? " player" : " players") << " written to " << r.folder
            << "\n";
  return 0;
}

}  // namespace app
