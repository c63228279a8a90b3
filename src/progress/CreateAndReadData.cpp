/*
 * Keeps a player's results as plain text lines. WriteDataFile reads the old log, copies it line by
 * line, puts the new record below its section's header and writes the whole list back; without
 * that header it adds a new section at the end. Player, section and level name come from Data::pI,
 * so that must still describe the level just ended.
 */
#include "progress/CreateAndReadData.hpp"

#include <stdexcept>

#include "core/Data.hpp"
#include "progress/PlayerFolders.hpp"
#include "progress/PlayerInfo.hpp"

std::string CreateAndReadData::LogPath(const std::string& playerName) {
  return PlayerFolders::FolderOf(playerName) + "/Data.dat";
}

std::vector<std::string> CreateAndReadData::ReadLines(const std::string& path) {
  const std::string text = sb::File::ReadAllText(path);
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(std::move(line));
      // A moved-from string may hold anything, so it is emptied before the next line is gathered.
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void CreateAndReadData::SuccessFailureCases(std::vector<std::string>& writer, bool success) const {
  const std::string& name = Data::pI->levelName;
  // "level7.dat" gives "+level7" or "-level7"; a name shorter than four characters leaves only the
  // sign.
  writer.push_back((success ? "+" : "-") + name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
}

void CreateAndReadData::WriteDataFile(bool success) {
  try {
    PlayerInfo* pI = Data::pI.get();
    if (!pI) throw std::runtime_error("no player record");
    const std::string header = std::to_string(pI->gameMode) + "_" + std::to_string(pI->rank);
    const std::string path = LogPath(pI->playerName);
    std::vector<std::string> old;
    if (sb::File::Exists(path)) old = ReadLines(path);

    std::vector<std::string> out;
    out.reserve(old.size() + 3);
    bool found = false;
    for (const std::string& line : old) {
      // Old end markers are dropped and one is added after the loop, so a new section cannot land
      // behind the marker.
      if (line == endOfFile) continue;
      out.push_back(line);
      // The newest record goes right below its section's header (the first one, should a damaged log hold two).
      if (line == header && !found) {
        SuccessFailureCases(out, success);
        found = true;
      }
    }
    if (!found) {
      out.push_back(header);
      SuccessFailureCases(out, success);
    }
    out.push_back(endOfFile);
    // Written whole and atomically: a failure leaves the previous log as it was.
    sb::File::WriteAllLines(path, out);
  } catch (const std::exception& e) {
    sb::Debug::Log(std::string("Error on module CreateAndReadData ") + e.what());
  }
}
