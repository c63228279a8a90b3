#include "progress/ChooseLevel.hpp"

#include <charconv>
#include <stdexcept>

#include "core/Data.hpp"
#include "guidance/HintSystem.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerInfo.hpp"

namespace {

// a is a multiple of b (only 0 is a multiple of 0).
bool IsMultiple(int a, int b) { return b == 0 ? a == 0 : a % b == 0; }

// A whole number written in decimal, nothing else; false when it does not read or does not fit.
bool ReadWholeNumber(std::string_view text, long long& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= -2147483647LL && out <= 2147483647LL;
}

std::string Replace(std::string s, const std::string& what) {
  for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
  return s;
}

}  // namespace

PlayerInfo& ChooseLevel::Record() const {
  auto* info = GetComponent<PlayerInfo>();
  if (!info) throw std::runtime_error("the level chooser has no player record beside it");
  return *info;
}

bool ChooseLevel::CheckIfNumber(const std::string& check) {
  return !check.empty() && check[0] >= '0' && check[0] <= '9';
}

void ChooseLevel::GetFileName() {
  PlayerInfo& I = Record();
  auto& P = I.PlayerData;
  I.gamePlay = true;

  int m = 0;
  if (I.customMode) {
    m = I.gameMode;
    if (m < 0 || m >= static_cast<int>(P.size()))
      throw std::out_of_range("exercise type " + std::to_string(m) + " has no row in the player record");
  } else {
    I.easyLevel = false;
    for (int t = 0; t <= 2; ++t) {
      const int wins = P[t][2];
      if (wins == 0 || !IsMultiple(wins, repeatGameMode) || (t > 0 && wins < P[t - 1][2])) {
        m = t;
        break;
      }
    }
  }

  if (P[m][2] > 3 || I.customMode)
    if (auto* h = Data::hints.get()) h->camTutDone = true;
  if (P[m][1] == 5) sb::Debug::LogVerbose("Will gain level");

  if (!I.customMode) {
    I.gameMode = m;
    const int r = P[m][0];
    const int s = I.sequenceState;
    int offered = r;
    if (r == 2 || r == 3) {
      if (IsMultiple(s, 3)) {
        sb::Debug::LogVerbose("Will offer one step easier level.");
        I.easyLevel = true;
        offered = r - 1;
      }
    } else if (r >= 4) {
      if (s == 1 || IsMultiple(s, 3)) {
        sb::Debug::LogVerbose("Will offer easier level from rank 3.");
        I.easyLevel = true;
        offered = 3;
      } else if (s > 3 && IsMultiple(s + 1, 3)) {
        sb::Debug::LogVerbose("Will offer one step easier level.");
        I.easyLevel = true;
        offered = r - 1;
      }
    }
    I.rank = offered;
  }
  FindNextLevelToPlay(m);
}

void ChooseLevel::FindNextLevelToPlay(int gameMode) {
  PlayerInfo& I = Record();
  const std::string key = std::to_string(gameMode) + "_" + std::to_string(I.rank);
  auto it = levelCountDict.find(key);
  if (it == levelCountDict.end())
    throw std::out_of_range("no levels of exercise type " + std::to_string(gameMode) + " at rank " +
                            std::to_string(I.rank));
  const int count = it->second;

  std::string file;
  if (I.customMode && I.sequenceState == 1) {
    // Any level of the rank, the last one included.
    file = _level + std::to_string(sb::Random::Range(1, count + 1)) + _extension;
  } else {
    CheckNextLevel(file);
  }

  long long n = 0;
  if (ReadWholeNumber(Replace(Replace(file, _level), _extension), n)) {
    if (n > count) {
      sb::Debug::LogWarning("Caught overflow exception in level index, will revert to first level!");
      file = std::string(_level) + "1" + _extension;
    }
  } else {
    sb::Debug::LogWarning("Could not parse level index, could result into crashes!");
  }

  const std::string folder =
      sb::Application::levelsPath() + "/" + std::to_string(gameMode) + "_" + _level + std::to_string(I.rank);
  // A level missing from its folder would be chosen and refused at every start: the rank's first level that
  // is there is played instead. With none there, the reader reports the missing file as before.
  if (!sb::File::Exists(folder + "/" + file)) {
    for (int n = 1; n <= count; ++n) {
      const std::string other = _level + std::to_string(n) + _extension;
      if (sb::File::Exists(folder + "/" + other)) {
        sb::Debug::LogWarning("Level file missing: '" + folder + "/" + file + "'; playing " + other + " instead.");
        file = other;
        break;
      }
    }
  }

  I.levelName = file;
  I.filePath = folder + "/" + file;
  sb::Debug::LogVerbose("Level chosen: " + I.levelName + ", file: " + I.filePath);
}

void ChooseLevel::CheckNextLevel(std::string& level) const {
  const PlayerInfo& I = Record();
  const std::string first = std::string(_level) + "1" + _extension;
  level = first;
  const std::string path = CreateAndReadData::LogPath(I.playerName);
  if (!sb::File::Exists(path)) return;
  const std::vector<std::string> lines = CreateAndReadData::ReadLines(path);
  const std::string header = std::to_string(I.gameMode) + "_" + std::to_string(I.rank);
  static const std::string kEnd = CreateAndReadData().endOfFile;

  size_t i = 0;
  while (i < lines.size() && lines[i] != header) ++i;
  if (i == lines.size()) return;

  // The newest record: the first line of the section that begins with "+" or "-". The next header or the end
  // marker ends a section; other lines (an empty one too) are passed over.
  size_t record = lines.size();
  for (size_t k = i + 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (!line.empty() && (line[0] == '+' || line[0] == '-')) {
      record = k;
      break;
    }
    if (CheckIfNumber(line) || line == kEnd) return;
  }
  if (record == lines.size()) return;

  const std::string& r = lines[record];
  if (r.compare(1, 5, _level) != 0) return;
  // A record whose level number does not read (a damaged "+level") starts the rank again from its first
  // level rather than naming a file that cannot exist.
  long long n = 0;
  if (!ReadWholeNumber(std::string_view(r).substr(6), n) || n < 1) return;
  if (r[0] == '+') {
    level = _level + std::to_string(n + 1) + _extension;
  } else {
    const bool failedTwice = record + 1 < lines.size() && lines[record + 1] == r;
    level = _level + std::to_string(failedTwice ? n + 1 : n) + _extension;
  }
}
