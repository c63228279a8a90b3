#include "progress/SaveHistory.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <string_view>

#include "core/Data.hpp"
#include "guidance/HintSystem.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayPathUI.hpp"
#include "progress/PlayerFolders.hpp"
#include "progress/PlayerInfo.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

constexpr const char* kStartLine = "0_0";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole number from 0 up, written in decimal and nothing else. The largest int is refused so that the next
// world (+1) still fits.
bool ReadCount(std::string_view text, int& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v == INT_MAX) return false;
  out = v;
  return true;
}

// The number before the first "_" and the one up to the next "_" (or the end), each 0 when it does not read.
struct Position {
  bool hasSeparator = false;
  int world = 0;
  int step = 0;  // as stored: levels already won in the world
};

Position ReadPosition(const std::string& line) {
  Position p;
  const size_t sep = line.find('_');
  if (sep == std::string::npos) return p;
  p.hasSeparator = true;
  std::string_view rest = std::string_view(line).substr(sep + 1);
  rest = rest.substr(0, rest.find('_'));
  if (!ReadCount(std::string_view(line).substr(0, sep), p.world)) p.world = 0;
  if (!ReadCount(rest, p.step)) p.step = 0;
  return p;
}

// The level timer as the platform writes a 32-bit float by default: seven significant digits, the exponent form
// only for very small or very large numbers ("2.4", "18", "1E-05").
std::string SecondsText(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(seconds));
  std::string s(buf);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::string KeepDamagedCopy(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string aside = path + ".damaged-" + std::to_string(n);
    if (!sb::File::Exists(aside) || n >= 1000) {
      sb::File::Copy(path, aside, true);
      return aside;
    }
  }
}

}  // namespace

std::string SaveHistory::HistoryPath() const {
  PlayerInfo* pI = Data::pI.get();
  if (!pI) throw std::runtime_error("no player record");
  return PlayerFolders::FolderOf(pI->playerName) + "/" + fileName;
}

bool SaveHistory::PositionReads(const std::string& line) {
  const size_t sep = line.find('_');
  if (sep == std::string::npos) return false;
  std::string_view rest = std::string_view(line).substr(sep + 1);
  rest = rest.substr(0, rest.find('_'));
  int a = 0, b = 0;
  return ReadCount(std::string_view(line).substr(0, sep), a) && ReadCount(rest, b);
}

int SaveHistory::ParseCurrentWorld(const std::string& line) { return ReadPosition(line).world; }

int SaveHistory::ParseCurrentStep(const std::string& line) {
  const Position p = ReadPosition(line);
  return p.hasSeparator ? p.step + 1 : 0;
}

void SaveHistory::CreateFile(const std::string& path) {
  try {
    if (!sb::File::Exists(path)) sb::File::WriteAllLines(path, {kStartLine});
  } catch (const std::exception& e) {
    sb::Debug::Log(std::string("Error on creating history file. Error: ") + e.what());
  }
}

int SaveHistory::ReturnCurrentWorld() {
  const std::string path = HistoryPath();
  if (!sb::File::Exists(path)) return 0;
  const std::vector<std::string> lines = CreateAndReadData::ReadLines(path);
  return lines.empty() ? 0 : ParseCurrentWorld(lines[0]);
}

int SaveHistory::ReturnCurrentStep() {
  const std::string path = HistoryPath();
  if (!sb::File::Exists(path)) return 0;
  const std::vector<std::string> lines = CreateAndReadData::ReadLines(path);
  return lines.empty() ? 0 : ParseCurrentStep(lines[0]);
}

// The lines of the file about to be rewritten. A first line that does not read (or an empty file) would be lost by
// the rewrite: a copy of the file is kept beside it first, and the log says where.
std::vector<std::string> SaveHistory::ReadForRewrite(const std::string& path) const {
  std::vector<std::string> lines = CreateAndReadData::ReadLines(path);
  if (lines.empty() || !PositionReads(lines[0])) {
    std::string kept = "nothing to keep";
    if (!sb::File::ReadAllBytes(path).empty()) kept = "kept as " + sb::Path::GetFileName(KeepDamagedCopy(path));
    sb::Debug::LogWarning("History file position '" + (lines.empty() ? std::string() : lines[0]) +
                          "' could not be read (" + kept + "); going on from what could be read of it.");
    if (lines.empty()) lines.push_back(kStartLine);
  }
  return lines;
}

void SaveHistory::WriteHistoryFile() {
  worldStars = 0;
  try {
    const std::string path = HistoryPath();
    CreateFile(path);
    std::vector<std::string> lines = ReadForRewrite(path);
    int s = ParseCurrentStep(lines[0]);
    int w = ParseCurrentWorld(lines[0]);
    const bool worldDone = s >= Data::levelsPerWorld;
    if (worldDone) {
      w = w + 1;
      s = 0;
    }

    PlayerInfo* pI = Data::pI.get();
    auto* check = GetComponent<VictoryCheck>();
    const float seconds = Data::hints ? Data::hints->time : 0.0f;
    lines[0] = std::to_string(w) + "_" + std::to_string(s);
    lines.push_back(std::to_string(w) + "_" + std::to_string(check ? check->stars : 0) + "_" +
                    std::to_string(pI->gameMode) + "_" + std::to_string(pI->rank) + "_" +
                    std::to_string(Data::Mistakes) + "_" + SecondsText(seconds) + "_" + pI->levelName);
    sb::File::WriteAllLines(path, lines);

    // The world's own stars go into the balance and the skill file together with the step that completes it.
    if (worldDone && pI->gamePlay) {
      pI->Stars += kWorldStars;
      worldStars = kWorldStars;
      pI->InventorySave();
    }
  } catch (const std::exception& e) {
    sb::Debug::Log(std::string("Couldn't write history file: Module: SaveHistory. Error: ") + e.what());
  }
}

void SaveHistory::RevertPlayedLevel() {
  // The replay must still start whatever happens here: every error is logged and the caller goes on.
  try {
    const std::string path = HistoryPath();
    const int world = ReturnCurrentWorld();
    const int step = ReturnCurrentStep();
    sb::Debug::LogVerbose("World: " + std::to_string(world) + " step: " + std::to_string(step));
    if (!sb::File::Exists(path)) {
      sb::Debug::LogVerbose("No history file to step back: Module: SaveHistory.");
      return;
    }
    std::vector<std::string> lines = ReadForRewrite(path);
    int w = world;
    int s = step;
    if (s >= 1) s = s - 2;
    // The win being taken back completed a world: back to the last step of the world before. The world path
    // says so while its world-complete animation is due; a stored step of 0 says the same when the path does
    // not (a step is never written below 0, and the first world has none before it).
    auto* view = GetComponent<PlayPathUI>();
    if (((view && view->playAnimation) || s < 0) && w > 0) {
      w = w - 1;
      s = Data::levelsPerWorld - 1;
    }
    if (s < 0) s = 0;
    lines[0] = std::to_string(w) + "_" + std::to_string(s);
    sb::File::WriteAllLines(path, lines);
  } catch (const std::exception& e) {
    sb::Debug::Log(std::string("Couldn't revert history file: Module: SaveHistory. Error: ") + e.what());
  }
}

void SaveHistory::RepairPosition() {
  try {
    const std::string path = HistoryPath();
    if (!sb::File::Exists(path)) return;
    std::vector<std::string> lines = ReadForRewrite(path);
    const std::string was = lines[0];
    const int step = ParseCurrentStep(lines[0]);
    lines[0] = std::to_string(ParseCurrentWorld(lines[0])) + "_" + std::to_string(std::max(0, step - 1));
    if (lines[0] == was) return;
    sb::File::WriteAllLines(path, lines);
  } catch (const std::exception& e) {
    sb::Debug::Log(std::string("Couldn't repair history file: Module: SaveHistory. Error: ") + e.what());
  }
}

void SaveHistory::ReturnToWorldZero() {
  try {
    const std::string path = HistoryPath();
    CreateFile(path);
    std::vector<std::string> lines = ReadForRewrite(path);
    lines[0] = kStartLine;
    sb::File::WriteAllLines(path, lines);
  } catch (const std::exception& e) {
    sb::Debug::Log(std::string("Error on reverting history on module SaveHistory: ReturnToWorldZero. Error: ") +
                   e.what());
  }
}
