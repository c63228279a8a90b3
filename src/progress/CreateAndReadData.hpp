// The results log "Data.dat" of a player: every finished level, success or failure, in sections by exercise
// type and rank ("0_3"), the newest record first below its section's header ("+level7", "-level2"), and the
// end marker "End_Of_File" last. The level choice reads it to decide which level comes next.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.hpp"

class CreateAndReadData : public sb::Behaviour<CreateAndReadData> {
 public:
  std::string endOfFile = "End_Of_File";

  // Adds the result of the level just ended (Data.pI's player, gameMode, rank and levelName).
  void WriteDataFile(bool success);
  // One record line: "+" or "-", then the level's file name less its last four characters.
  void SuccessFailureCases(std::vector<std::string>& writer, bool success) const;

  // persistent data folder + "/" + player + "/Data.dat"
  static std::string LogPath(const std::string& playerName);
  // The lines of a text file; a line feed, a carriage return and line feed, or a carriage return ends a line.
  static std::vector<std::string> ReadLines(const std::string& path);

  bool WantsUpdate() const override { return false; }
};
