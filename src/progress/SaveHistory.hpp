// The world history "History.dat" of a player: line 1 is the position on the path of worlds (world + "_" +
// step, the step being the levels already won in that world), every further line a record of one recorded level.
// Every recorded win moves the player one step; the last step of a world moves them on to the next world, and
// the replay button takes the last step back.
//
// A first line that does not read as two whole numbers is read as leniently as it can be (a part that does not
// read counts 0), and before the file is rewritten a copy of it is kept beside it ("History.dat.damaged-1") with
// a log line, so that a parent can still find what it held.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.hpp"

class SaveHistory : public sb::Behaviour<SaveHistory> {
 public:
  std::string fileName = "History.dat";

  // The extra stars a completed world gives, and how many of them the win just recorded here has put in the
  // balance (and saved) at the moment the history moved on to the next world; 0 when this level completed none.
  // Granting them together with the step means that leaving during the journey to the next world cannot lose
  // them, and a replay takes them back with the level's own stars.
  static constexpr int kWorldStars = 10;
  int worldStars = 0;

  // Advances the position by one level and appends the level's record.
  void WriteHistoryFile();
  // Takes the last advance back (the replay button).
  void RevertPlayedLevel();
  // The world, and the 1-based number of the level about to be played in it, from line 1 (0 and 0 without a
  // file).
  int ReturnCurrentWorld();
  int ReturnCurrentStep();
  // Sets the position back to "0_0", keeping the records.
  void ReturnToWorldZero();
  // Rewrites a first line that does not read as the position it is read as (a copy of the file kept aside
  // first), so that the world path and the next step agree on where the child is.
  void RepairPosition();
  // The two readings of line 1: the number before the first "_", and the number after it plus one. A line without
  // "_" gives 0 for both; a number that does not read counts 0.
  static int ParseCurrentWorld(const std::string& line);
  static int ParseCurrentStep(const std::string& line);
  // Creates the file with the single line "0_0" if none exists at `path`.
  void CreateFile(const std::string& path);

  // persistent data folder + "/" + player name + "/" + fileName. Throws for a player name that is refused.
  std::string HistoryPath() const;
  // Line 1 reads as two whole numbers joined by "_" (surrounding spaces allowed).
  static bool PositionReads(const std::string& line);

  bool WantsUpdate() const override { return false; }

 private:
  std::vector<std::string> ReadForRewrite(const std::string& path) const;
};
