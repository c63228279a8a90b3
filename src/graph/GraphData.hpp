// What the progress graph knows of the players, and the curves it draws from that. Plain C++ without a scene, so
// the graph, the progress export and the tests share one reading of the players' skill files.
//
// Reading never writes: a player folder without a skill file, a cut or damaged file, or a file whose arrays are
// smaller than ours gives "no progress" for that player with one log line, and nothing on disk changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"

namespace graph {

inline constexpr int kTypes = 3;       // building (copy), symmetry, deconstruction
inline constexpr int kTimeSlots = 20;  // seconds played per rank, as the skill file holds them
inline constexpr int kCounters = 7;    // rank, rise counter, wins, failures, seconds, pieces, mistakes

struct PlayerProgress {
  std::string name;
  bool readable = false;  // a skill file was read
  std::string problem;    // why not (empty when readable)
  int stars = 0;
  std::array<std::array<int32_t, kCounters>, kTypes> counters{};  // [type][column]
  std::array<std::array<float, kTimeSlots>, kTypes> rankTimes{};  // [type][rank], seconds

  int rank(int type) const { return counters[type][0]; }
};

// The player's progress from the skill file in dataFolder/name/Skill.dat, read-only. Logs one line when the file is
// missing or cannot be read; then the progress is all zeros.
PlayerProgress ReadProgress(const std::string& dataFolder, const std::string& name);
// Every listed player of the data folder (the one sorted listing), read as above.
std::vector<PlayerProgress> ReadAll(const std::string& dataFolder);

// ---- the table ----

inline constexpr int kGridX = 80;   // length of the time axis, in table units
inline constexpr int kGridY = 60;   // length of the skill axis
inline constexpr int kYFactor = 11; // table units per skill level
inline constexpr int kMinTime = 185;

struct GraphPoint {
  float x = 0, z = 0;  // table units: x along time, z along skill
  bool marker = true;  // the point's dot shows (not at the player's current top rank)
};

struct Curve {
  std::string label;  // the player's shown name, or the exercise type's name
  int index = 0;      // the player's index (exercise-type view) or the type (player view)
  sb::Color colour;
  std::vector<GraphPoint> points;  // from the origin on, the origin itself left out
};

struct GraphTable {
  int maxTime = kMinTime;  // seconds at the right end of the time axis
  float xFactor = 0;       // table units per second
  std::array<int, 3> tickMinutes{};  // the labels at 26, 52 and 79
  std::vector<Curve> curves;
};

// The curve colours: entry i colours player i, entries 0..2 the exercise types; from the 21st on a dark grey.
std::vector<sb::Color> ChooseColors(int count);

// Minutes on the first time label for a table of maxTime seconds (below when the fraction is under 0.3).
int FirstTickMinutes(int maxTime);
// One curve's points: n = min(maximumRank + 2, kTimeSlots) slots, a point for each slot with time.
std::vector<GraphPoint> CurvePoints(const PlayerProgress& p, int type, float xFactor, int maximumRank = 5);
// Exercise-type view: one exercise type, every player (shown names as labels).
GraphTable TypeView(const std::vector<PlayerProgress>& players, int type, int maximumRank = 5);
// Player view: one player, all three exercise types (the types' names as labels, in the given language).
GraphTable PlayerView(const PlayerProgress& player, const std::array<std::string, kTypes>& typeNames,
                      int maximumRank = 5);

// Heights for the curves' names at their ends (given in any order, answered in the same order): each keeps `gap`
// from the next, as near its curve's end as that allows, none above `top` (unless they cannot all fit).
std::vector<float> SpreadLabels(const std::vector<float>& ends, float gap, float top);

// ---- names ----

// The name as the graph shows it: lower case with its first letter in upper case, letter by letter (VÄINÖ
// becomes Väinö, NÚÑEZ Núñez); bytes that do not read as letters are kept.
std::string ShownName(std::string_view name);
// Cut for a tag: on screens narrower than 1.5555556 : 1 a name of more than 15 letters becomes its first 13 and
// "..", on wider ones more than 25 becomes 23 and ".."; never inside a letter.
std::string TagName(std::string_view shown, float W, float H);
// Letters of a UTF-8 text (a combining mark belongs to the letter before it).
int Letters(std::string_view text);

}  // namespace graph
