// The program's command line, parsed once into typed values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string dataDir;             // --data-dir DIR: the writable data folder
  std::string levelsDir;           // --levels-dir DIR: the level files
  int width = 1280, height = 720;  // --size WxH
  bool fullscreen = false;
  bool headless = false;
  std::string playAs;           // --play-as NAME
  std::optional<int> autoplay;  // --autoplay N levels
  std::string script;           // --script FILE
  std::optional<int> frames;    // --frames N, then quit
  std::string screenshot;       // --screenshot FILE (PNG of the last frame)
  std::optional<uint32_t> seed;
  bool touch = false;
  bool stats = false;
  bool editor = false;      // --editor: the level editor
  std::string playLevel;    // --play-level FILE: play one made level file
  bool verbose = false;     // --verbose: the developers' log lines too
  bool benchScene = false;  // --bench-scene: the renderer's measuring scene in place of the first scene
  std::string exportProgress;  // --export-progress DIR: write every player's progress there, then quit
  std::optional<int> quality;  // --quality N: a fixed quality step (0 the full look); none: adaptive
  bool help = false;
};

// Fills `out` from the arguments (argv[0] is the program). False with a one-line `error` on an unknown
// option, a missing value or a malformed one.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The usage text that --help prints, one option per line.
std::string Usage();

}  // namespace app
