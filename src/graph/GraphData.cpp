/*
 * Turns the players' skill files into plain progress records, and those records into tables of
 * labelled curves ready to draw. ReadAll takes the player listing through ReadProgress; TypeView
 * and PlayerView then each find the longest playing time, let FinishTable fix the scale, and only
 * after that ask CurvePoints for points, which depend on that scale. SpreadLabels and the name
 * functions stand apart from this path and work only on their arguments. The name functions share
 * one decoding into code points, so accented letters are changed and cut whole.
 */
#include "graph/GraphData.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/Files.hpp"
#include "platform/Log.hpp"
#include "platform/render/Font.hpp"
#include "progress/PlayerData.hpp"
#include "progress/PlayerFolders.hpp"

namespace graph {

namespace {

// A skill file is a few kilobytes; anything far bigger is not one.
constexpr size_t kMaxSkillBytes = 4u << 20;

}  // namespace

// A missing file only sets the problem text, while other failures arrive as exceptions; both end
// in the shared tail below, so no exception derived from std::exception leaves the reading and one
// bad folder cannot stop ReadAll.
PlayerProgress ReadProgress(const std::string& dataFolder, const std::string& name) {
  PlayerProgress p;
  p.name = name;
  const std::string path = dataFolder + "/" + name + "/Skill.dat";
  try {
    // Checked before the disk is touched, because the name becomes part of the path.
    if (!PlayerFolders::IsSafeFolderName(name)) throw std::runtime_error("the name is no plain folder name");
    if (sb::Directory::Exists(path)) throw std::runtime_error("Skill.dat is a folder");
    if (!sb::File::Exists(path)) {
      p.problem = "no skill file";
    } else {
      const std::vector<uint8_t> bytes = sb::File::ReadAllBytes(path);
      if (bytes.size() > kMaxSkillBytes) throw std::runtime_error("the file is far too big for a skill file");
      const ::PlayerData d = ::PlayerData::FromBytes(bytes);
      // Copy only what the file holds: a file with smaller arrays leaves the rest at zero.
      const int rows = std::min(kTypes, d.rank.rows);
      const int cols = std::min(kCounters, d.rank.columns);
      for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) p.counters[i][j] = d.rank.at(i, j);
      const int trows = std::min(kTypes, d.skillTime.rows);
      const int tcols = std::min(kTimeSlots, d.skillTime.columns);
      for (int i = 0; i < trows; ++i)
        for (int j = 0; j < tcols; ++j) {
          const float s = d.skillTime.at(i, j);
          // CurvePoints takes exactly zero as an empty slot and the views add the slots up, so one
          // NaN or infinity let through would spoil the scale of the whole table.
          p.rankTimes[i][j] = std::isfinite(s) && s > 0 ? s : 0.0f;  // a negative or broken time is no time
        }
      p.stars = d.stars;
      p.readable = true;
      if (rows < kTypes || trows < kTypes || cols < kCounters || tcols < kTimeSlots)
        sb::Debug::Log("Progress graph: the skill file of player '" + name +
                       "' holds smaller arrays than the game writes; the rest reads as no progress.");
      return p;
    }
  } catch (const std::exception& e) {
    p.problem = e.what();
  }
  // Saved first, since the reset on the next line clears it. The reset also drops counters or
  // times copied before a failure, so an unreadable player never shows half a record.
  const std::string problem = p.problem.empty() ? "unreadable" : p.problem;
  p = PlayerProgress{};
  p.name = name;
  p.problem = problem;
  sb::Debug::Log("Progress graph: no progress shown for player '" + name + "' (" + p.problem + ").");
  return p;
}

std::vector<PlayerProgress> ReadAll(const std::string& dataFolder) {
  std::vector<PlayerProgress> all;
  for (const std::string& n : PlayerFolders::ListPlayers(dataFolder)) all.push_back(ReadProgress(dataFolder, n));
  return all;
}

std::vector<sb::Color> ChooseColors(int count) {
  static const std::array<sb::Color, 20> kColours = {{
      {0.9f, 0.2f, 0.2f, 1},  {0.2f, 0.9f, 0.2f, 1},  {0.2f, 0.2f, 0.9f, 1},
      {0.9f, 0.9f, 0.2f, 1},  {0.2f, 0.9f, 0.9f, 1},  {0.9f, 0.2f, 0.9f, 1},
      {1, 1, 1, 1},           {0.9f, 0.5f, 0.5f, 1},  {0, 0.5f, 0.9f, 1},
      {0.5f, 0, 0.9f, 1},     {0.55f, 0.3f, 0, 1},    {0.5f, 0.7f, 0.5f, 1},
      {0, 0.9f, 0.5f, 1},     {0.9f, 0, 0.5f, 1},     {86 / 255.f, 32 / 255.f, 10 / 255.f, 1},
      {1, 114 / 255.f, 0, 1}, {32 / 255.f, 66 / 255.f, 35 / 255.f, 1}, {64 / 255.f, 27 / 255.f, 73 / 255.f, 1},
      {7 / 255.f, 73 / 255.f, 71 / 255.f, 1}, {0.6f, 0.4f, 0.2f, 1},
  }};
  // The result has at least twenty entries however small the count, so callers may index it by
  // player or type. A count of 22 adds two greys.
  std::vector<sb::Color> c(kColours.begin(), kColours.end());
  while (static_cast<int>(c.size()) < count) c.push_back({0.2f, 0.2f, 0.2f, 1});
  return c;
}

// The first label stands at 26 of the 80 axis units. For 185 seconds that is 60.1 seconds, so 1
// minute; for 300 seconds it is 97.5 seconds or 1.625 minutes, which rounds up to 2.
int FirstTickMinutes(int maxTime) {
  const double s = 26.0 / kGridX * maxTime;
  const double m = s / 60.0;
  const double whole = std::floor(m);
  return static_cast<int>(m - whole < 0.3 ? whole : whole + 1);
}

// Each point lies at the end of the time spent in its slot, so x is a running sum. With slots of
// 60 and 125 seconds and 80 units for 185 seconds, the points are about (25.9, 11) and (80, 22).
// An unknown type gives no points.
std::vector<GraphPoint> CurvePoints(const PlayerProgress& p, int type, float xFactor, int maximumRank) {
  std::vector<GraphPoint> pts;
  if (type < 0 || type >= kTypes) return pts;
  // Anything below 6 counts as 5, which gives 7 slots; from 18 upwards all 20 slots are used.
  maximumRank = std::clamp(maximumRank < 6 ? 5 : maximumRank, 5, 100);
  const int n = std::min(maximumRank + 2, kTimeSlots);  // never past the row
  const auto& t = p.rankTimes[type];
  const int rank = p.rank(type);
  float x = 0;
  for (int r = 0; r < n; ++r) {
    // An empty slot is passed over, not taken as the end: x stays and the next point simply stands
    // higher.
    if (t[r] == 0) continue;
    x += t[r] * xFactor;
    // A dot needs time in the following slot or a rank above this slot. At rank 1 with time in
    // slots 0 and 1 only, slot 0 has a dot and slot 1 has none.
    const bool next = r + 1 < kTimeSlots && t[r + 1] != 0;
    pts.push_back({x, static_cast<float>(kYFactor * (r + 1)), next || r < rank});
  }
  return pts;
}

namespace {

// The lower limit gives a player without any time a usable axis and keeps FinishTable from
// dividing by zero.
int Longest(double seconds) { return static_cast<int>(std::max<double>(kMinTime, std::floor(seconds))); }

// Needs maxTime set beforehand. The later labels are multiples of the rounded first one, so 300
// seconds gives 2, 4 and 6 minutes.
void FinishTable(GraphTable& t) {
  t.xFactor = static_cast<float>(kGridX) / static_cast<float>(t.maxTime);
  const int first = FirstTickMinutes(t.maxTime);
  t.tickMinutes = {first, 2 * first, 3 * first};
}

}  // namespace

// All players share one time scale, so their curves can be compared. A player without progress
// still gets a curve, with no points, which keeps curve positions equal to player indexes.
GraphTable TypeView(const std::vector<PlayerProgress>& players, int type, int maximumRank) {
  GraphTable t;
  type = std::clamp(type, 0, kTypes - 1);
  const int upTo = std::min(std::clamp(maximumRank, 5, 100), kTimeSlots - 1);
  double longest = 0;
  for (const PlayerProgress& p : players) {
    double sum = 0;
    for (int r = 0; r <= upTo; ++r) sum += p.rankTimes[type][r];
    longest = std::max(longest, sum);
  }
  t.maxTime = Longest(longest);
  FinishTable(t);
  const std::vector<sb::Color> colours = ChooseColors(static_cast<int>(players.size()));
  for (size_t i = 0; i < players.size(); ++i) {
    Curve c;
    c.label = ShownName(players[i].name);
    c.index = static_cast<int>(i);
    c.colour = colours[i];
    c.points = CurvePoints(players[i], type, t.xFactor, maximumRank);
    t.curves.push_back(std::move(c));
  }
  return t;
}

// The three types share one scale, taken from the type with the most time over all slots, whatever
// maximumRank is.
GraphTable PlayerView(const PlayerProgress& player, const std::array<std::string, kTypes>& typeNames,
                      int maximumRank) {
  GraphTable t;
  double longest = 0;
  for (int m = 0; m < kTypes; ++m) {
    double sum = 0;
    for (float s : player.rankTimes[m]) sum += s;
    longest = std::max(longest, sum);
  }
  t.maxTime = Longest(longest);
  FinishTable(t);
  const std::vector<sb::Color> colours = ChooseColors(kTypes);
  for (int m = 0; m < kTypes; ++m) {
    Curve c;
    c.label = typeNames[m];
    c.index = m;
    c.colour = colours[m];
    c.points = CurvePoints(player, m, t.xFactor, maximumRank);
    t.curves.push_back(std::move(c));
  }
  return t;
}

// Works upwards pushing names apart, then downwards from the top pulling them back. Ends 50, 48,
// 10 with gap 5 and top 52 first become 53, 48, 10 and then 52, 47, 10. There is no lower limit,
// so too many names run below zero rather than overlap.
std::vector<float> SpreadLabels(const std::vector<float>& ends, float gap, float top) {
  std::vector<size_t> order(ends.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so curves ending at the same height keep their given order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ends[a] < ends[b]; });
  std::vector<float> y(ends.size());
  for (size_t k = 0; k < order.size(); ++k)
    y[order[k]] = k == 0 ? ends[order[k]] : std::max(ends[order[k]], y[order[k - 1]] + gap);
  for (size_t k = order.size(); k-- > 0;) {
    const float limit = k + 1 == order.size() ? top : y[order[k + 1]] - gap;
    y[order[k]] = std::min(y[order[k]], limit);
  }
  return y;
}

// ---- names ----

namespace {

bool Combining(char32_t c) { return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF); }

// Maps one code point to one code point; letters outside the listed ranges come back unchanged.
char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return 'i';
    if (c == 0x178) return 0xFF;
    // In these two runs the capitals are the odd codes, elsewhere in the block the even ones:
    // 0x139 becomes 0x13A, but 0x100 becomes 0x101.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

char32_t Upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131) return 'I';
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

// Writes UTF-8: the first byte tells the length and holds the top bits, each further byte holds
// six. 0xC4 becomes 0xC3 0x84.
void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The letters of a text, each with its combining marks, as UTF-8 pieces.
std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> letters;
  for (char32_t c : sb::text::DecodeUtf8(text)) {
    // A mark at the very start has no letter to join and counts as one itself.
    if (Combining(c) && !letters.empty()) {
      Append(letters.back(), c);
    } else {
      letters.emplace_back();
      Append(letters.back(), c);
    }
  }
  return letters;
}

}  // namespace

std::string ShownName(std::string_view name) {
  std::string out;
  bool first = true;
  for (char32_t c : sb::text::DecodeUtf8(name)) {
    Append(out, first ? Upper(c) : Lower(c));
    // The first code point that is no combining mark uses up the capital, even a digit or space:
    // "2ANNA" becomes "2anna", and "ANNA MARIA" becomes "Anna maria".
    if (!Combining(c)) first = false;
  }
  return out;
}

int Letters(std::string_view text) { return static_cast<int>(Split(text).size()); }

std::string TagName(std::string_view shown, float W, float H) {
  // A height of zero counts as a wide screen, which avoids the division.
  const bool narrow = H > 0 && W / H < 1.5555556f;
  const int limit = narrow ? 15 : 25;
  const std::vector<std::string> letters = Split(shown);
  if (static_cast<int>(letters.size()) <= limit) return std::string(shown);
  std::string out;
  // Two letters make room for the two dots, so a cut name is exactly as long as the limit.
  for (int i = 0; i < limit - 2; ++i) out += letters[i];
  return out + "..";
}

}  // namespace graph
