// Simulated children: profiles of known skill played through the real game by the autoplayer, headless, each
// from a fresh player, with every level they play written down. It shows where the game's level choice takes
// each kind of child and how fast; it changes nothing of the game's rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Autoplay.hpp"

namespace app {

struct ChildProfile {
  std::string name;  // a word: also the simulated player's name
  AutoplayStyle::Child child;
};

// Reads a table of profiles: one per line, blank lines and '#' comments skipped, the columns
//   name copy symmetry deconstruction drop pace spread early look fatigue
// (see AutoplayStyle::Child). Throws std::runtime_error naming the line on anything malformed.
std::vector<ChildProfile> ReadProfiles(const std::string& path);
std::vector<ChildProfile> ParseProfiles(const std::string& text, const std::string& where);

// One level a simulated child played.
struct SimulatedLevel {
  std::string profile;
  uint32_t seed = 0;
  int index = 0;             // 1 for the first level the child played
  int exerciseType = 0;
  int rank = 0;              // the rank of the level offered
  std::string levelFile;     // relative to the level folder, e.g. "0_level2/level3.dat"
  bool won = false;
  int mistakes = 0;
  double seconds = 0;        // the level time as the game counts it
  int rankAfter = 0;         // the stored rank of that exercise type once the result is saved
};

struct SimulationRun {
  std::vector<SimulatedLevel> levels;
  bool complete = false;  // all the levels asked for were played
  std::string problem;    // why not, when not
};

// Plays `levels` levels as the profile's child from a fresh player in `dataDir` (emptied first), headless, with
// this seed. Runs in this process: one at a time.
SimulationRun SimulateChild(const ChildProfile& profile, uint32_t seed, int levels, const std::string& dataDir,
                            const std::string& levelsDir = "");

// The CSV of levels: a header line, then one line per level, in the order given.
std::string LevelsCsv(const std::vector<SimulatedLevel>& levels);
std::string LevelsCsvHeader();
std::string LevelsCsvLine(const SimulatedLevel& level);

// What the table and the write-up say of one profile, over all its seeds.
struct ProfileSummary {
  std::string profile;
  int seeds = 0;
  int levelsEach = 0;
  // Per exercise type: the mean stored rank at the end, the mean level index after which it never changed again
  // (0 when it never rose), and the share of levels of that type.
  double finalRank[3]{};
  double settledAfter[3]{};
  double share[3]{};
  int fitRank[3]{};           // the rank the rise rule aims at for this child (see FitRank)
  int longestFailRun = 0;     // the longest run of failed levels in a row, over every seed
  double winShare = 0;
};

// The highest rank at which this child wins a level with counted results: a right block at least six times in
// seven (the rule's one-sixth mistakes) and a pace under one and a half seconds a block; -1 when none.
int FitRank(const AutoplayStyle::Child& child, int exerciseType, int levelsPlayed = 0);

std::vector<ProfileSummary> Summarise(const std::vector<ChildProfile>& profiles,
                                      const std::vector<SimulatedLevel>& levels);
// A markdown table of the summaries.
std::string SummaryTable(const std::vector<ProfileSummary>& summaries);

// A PNG plot of the stored rank against levels played, one panel per exercise type, one line per profile (the
// mean over seeds, with a band from the lowest to the highest), each line named at its end. False when the file
// cannot be written.
bool PlotRanks(const std::vector<ChildProfile>& profiles, const std::vector<SimulatedLevel>& levels,
               const std::string& pngPath, std::string& error);

}  // namespace app
