// The levels that come with the game, read with the game's own reader and held to the rules every level keeps
// (docs/levels.md): the right number per folder, headers that match the cells, blocks a child can build, no
// repeats, a mirror image worth building, a grid a child can clear, and a pace the rise rule can reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/LevelFile.hpp"
#include "platform/Files.hpp"

namespace {

std::string SourceDir() {
  if (const char* env = std::getenv("SB_SOURCE_DIR"); env && *env) return env;
  return SB_SOURCE_DIR;
}

std::string LevelsDir() { return SourceDir() + "/data/levels"; }

// Levels per exercise type and rank, as the level chooser counts them.
const std::map<std::string, int>& LevelCounts() {
  static const std::map<std::string, int> counts = {
      {"0_0", 15}, {"0_1", 15}, {"0_2", 20}, {"0_3", 25}, {"0_4", 15}, {"0_5", 15},
      {"1_0", 15}, {"1_1", 15}, {"1_2", 20}, {"1_3", 25}, {"1_4", 25}, {"1_5", 25},
      {"2_0", 15}, {"2_1", 15}, {"2_2", 25}, {"2_3", 25}, {"2_4", 15}, {"2_5", 15},
  };
  return counts;
}

// The difficulty model per folder (docs/levels.md).
struct Model {
  int layersMin, layersMax, sideMin, sideMax, piecesMin, piecesMax, extrasMin, extrasMax;
  double hiddenMax;
};
const std::map<std::string, Model>& Models() {
  static const std::map<std::string, Model> m = {
      {"0_0", {1, 1, 3, 4, 4, 8, 0, 999, 0.0}},    {"0_1", {1, 2, 3, 5, 6, 12, 0, 999, 0.0}},
      {"0_2", {2, 3, 4, 5, 9, 18, 0, 999, 0.10}},  {"0_3", {2, 4, 4, 6, 14, 26, 0, 999, 0.15}},
      {"0_4", {3, 4, 5, 6, 18, 32, 0, 999, 0.15}}, {"0_5", {3, 5, 6, 7, 24, 42, 0, 999, 0.25}},
      {"1_0", {1, 1, 3, 4, 4, 7, 0, 999, 0.0}},    {"1_1", {1, 2, 3, 5, 6, 10, 0, 999, 0.0}},
      {"1_2", {2, 3, 3, 5, 8, 15, 0, 999, 0.10}},  {"1_3", {2, 3, 4, 5, 10, 18, 0, 999, 0.10}},
      {"1_4", {2, 3, 4, 5, 12, 22, 0, 999, 0.15}}, {"1_5", {3, 4, 5, 6, 15, 30, 0, 999, 0.20}},
      {"2_0", {1, 1, 3, 4, 4, 10, 3, 6, 0.0}},     {"2_1", {1, 2, 3, 4, 6, 14, 4, 10, 0.0}},
      {"2_2", {2, 2, 3, 4, 8, 20, 6, 14, 0.10}},   {"2_3", {2, 3, 3, 5, 12, 30, 8, 20, 0.15}},
      {"2_4", {3, 3, 4, 5, 18, 50, 12, 28, 0.15}}, {"2_5", {3, 4, 4, 5, 24, 60, 16, 36, 0.20}},
  };
  return m;
}

// A level as column heights, with what the rules need to know about it.
struct Packaged {
  std::string folder, file;  // "0_level3", "level7.dat"
  int type = 0, rank = 0, number = 0;
  LevelFile::Level level;
  int blockErrors = 0;

  int X() const { return level.header.gridX; }
  int Z() const { return level.header.gridZ; }
  int Y() const { return level.header.layers; }
  bool Filled(int y, int x, int z) const { return level.target[y][x][z][0] != 0; }
  int Height(int x, int z) const {
    int h = 0;
    while (h < Y() && Filled(h, x, z)) ++h;
    return h;
  }
  std::string Name() const { return folder + "/" + file; }
};

using Heights = std::vector<std::vector<int>>;  // [x][z]

Heights HeightsOf(const Packaged& p) {
  Heights h(p.X(), std::vector<int>(p.Z()));
  for (int x = 0; x < p.X(); ++x)
    for (int z = 0; z < p.Z(); ++z) h[x][z] = p.Height(x, z);
  return h;
}

Heights MirrorX(const Heights& h) { return Heights(h.rbegin(), h.rend()); }
Heights MirrorZ(const Heights& h) {
  Heights m = h;
  for (auto& col : m) std::reverse(col.begin(), col.end());
  return m;
}
Heights Transpose(const Heights& h) {
  Heights t(h.empty() ? 0 : h[0].size(), std::vector<int>(h.size()));
  for (size_t x = 0; x < h.size(); ++x)
    for (size_t z = 0; z < h[x].size(); ++z) t[z][x] = h[x][z];
  return t;
}
Heights Trim(const Heights& h) {
  size_t x0 = h.size(), x1 = 0, z0 = SIZE_MAX, z1 = 0;
  for (size_t x = 0; x < h.size(); ++x)
    for (size_t z = 0; z < h[x].size(); ++z)
      if (h[x][z]) x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
  if (x0 > x1) return {};
  Heights t;
  for (size_t x = x0; x <= x1; ++x) t.emplace_back(h[x].begin() + z0, h[x].begin() + z1 + 1);
  return t;
}
// Two levels that differ only by a shift, a turn or a mirror image have the same key: to a child they are one.
Heights ShapeKey(const Heights& h) {
  const Heights t = Trim(h);
  Heights best = t;
  for (const Heights& a : {t, Transpose(t)})
    for (const Heights& b : {a, MirrorX(a)})
      for (const Heights& c : {b, MirrorZ(b)}) best = std::min(best, c);
  return best;
}

// Columns whose top the starting view cannot see (camera in front, looking down at about 45 degrees).
int HiddenColumns(const Heights& h) {
  int hidden = 0;
  for (size_t x = 0; x < h.size(); ++x)
    for (size_t z = 0; z < h[x].size(); ++z) {
      if (!h[x][z]) continue;
      for (size_t f = 0; f < z; ++f)
        if (h[x][f] >= h[x][z] + static_cast<int>(z - f) + 1) {
          ++hidden;
          break;
        }
    }
  return hidden;
}

int Footprint(const Heights& h) {
  int n = 0;
  for (const auto& col : h)
    for (int v : col) n += v > 0;
  return n;
}

const std::vector<Packaged>& AllLevels() {
  static const std::vector<Packaged> all = [] {
    std::vector<Packaged> v;
    for (const auto& [key, count] : LevelCounts()) {
      const int type = key[0] - '0', rank = key[2] - '0';
      const std::string folder = std::to_string(type) + "_level" + std::to_string(rank);
      for (int n = 1; n <= count; ++n) {
        Packaged p;
        p.folder = folder, p.file = "level" + std::to_string(n) + ".dat";
        p.type = type, p.rank = rank, p.number = n;
        const std::string path = LevelsDir() + "/" + folder + "/" + p.file;
        if (!sb::File::Exists(path)) continue;  // reported by the count test
        p.level = LevelFile::Read(sb::File::ReadAllLines(path), [&](const std::string&) { ++p.blockErrors; });
        v.push_back(std::move(p));
      }
    }
    return v;
  }();
  return all;
}

std::map<std::string, std::vector<const Packaged*>> ByFolder() {
  std::map<std::string, std::vector<const Packaged*>> m;
  for (const Packaged& p : AllLevels()) m[p.folder].push_back(&p);
  return m;
}

std::string Key(const Packaged& p) { return std::to_string(p.type) + "_" + std::to_string(p.rank); }

TEST(PackagedLevels, EveryFolderHoldsExactlyItsLevelsAndNothingElse) {
  std::set<std::string> expectedFolders;
  int total = 0;
  for (const auto& [key, count] : LevelCounts()) {
    const std::string folder = std::string(1, key[0]) + "_level" + key[2];
    expectedFolders.insert(LevelsDir() + "/" + folder);
    std::set<std::string> expected;
    for (int n = 1; n <= count; ++n)
      expected.insert(LevelsDir() + "/" + folder + "/level" + std::to_string(n) + ".dat");
    ASSERT_TRUE(sb::Directory::Exists(LevelsDir() + "/" + folder)) << folder;
    const auto files = sb::Directory::GetFiles(LevelsDir() + "/" + folder);
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), expected) << folder;
    total += count;
  }
  const auto folders = sb::Directory::GetDirectories(LevelsDir());
  EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()), expectedFolders);
  EXPECT_EQ(total, 340);
  EXPECT_EQ(static_cast<int>(AllLevels().size()), 340);
}

TEST(PackagedLevels, HeadersMatchTheCellsAndOnlyPlainBlocksAreUsed) {
  for (const Packaged& p : AllLevels()) {
    SCOPED_TRACE(p.Name());
    EXPECT_EQ(p.blockErrors, 0);
    EXPECT_TRUE(p.level.sawEndMarker);
    int filled = 0;
    std::vector<int> perLayer(p.Y(), 0);
    for (int y = 0; y < p.Y(); ++y)
      for (int x = 0; x < p.X(); ++x)
        for (int z = 0; z < p.Z(); ++z) {
          const LevelFile::Cell& c = p.level.target[y][x][z];
          EXPECT_TRUE(c[0] == 0 || c[0] == 2) << "piece id " << c[0];
          EXPECT_TRUE(c[1] == 0 && c[2] == 0 && c[3] == 0) << "a turned block";
          if (c[0]) ++filled, ++perLayer[y];
        }
    EXPECT_EQ(p.level.header.pieces, filled);
    // The header's layers are the model's layers: none empty, so the work always moves up onto a real layer.
    for (int y = 0; y < p.Y(); ++y) EXPECT_GT(perLayer[y], 0) << "empty layer " << y + 1;
    EXPECT_EQ(p.level.header.accuracy, 1);
  }
}

TEST(PackagedLevels, FilesAreWrittenTheWayTheEditorWritesThem) {
  for (const Packaged& p : AllLevels()) {
    const auto lines = sb::File::ReadAllLines(LevelsDir() + "/" + p.Name());
    EXPECT_EQ(lines, LevelFile::Write(p.type, 1, p.level.target, p.level.header.pieces)) << p.Name();
  }
}

TEST(PackagedLevels, EveryBlockStandsOnTheGridOrOnABlock) {
  for (const Packaged& p : AllLevels())
    for (int y = 1; y < p.Y(); ++y)
      for (int x = 0; x < p.X(); ++x)
        for (int z = 0; z < p.Z(); ++z)
          if (p.Filled(y, x, z) && !p.Filled(y - 1, x, z)) {
            ADD_FAILURE() << p.Name() << " floats at " << x << "," << y << "," << z;
          }
}

TEST(PackagedLevels, EachFolderKeepsItsDifficultyModel) {
  for (const Packaged& p : AllLevels()) {
    SCOPED_TRACE(p.Name());
    const Model& m = Models().at(Key(p));
    const int pieces = p.level.header.pieces, extras = p.X() * p.Z() * p.Y() - pieces;
    EXPECT_GE(p.Y(), m.layersMin);
    EXPECT_LE(p.Y(), m.layersMax);
    EXPECT_GE(std::min(p.X(), p.Z()), m.sideMin);
    EXPECT_LE(std::max(p.X(), p.Z()), m.sideMax);
    EXPECT_GE(pieces, m.piecesMin);
    EXPECT_LE(pieces, m.piecesMax);
    const Heights h = HeightsOf(p);
    EXPECT_LE(HiddenColumns(h), m.hiddenMax * Footprint(h) + 1e-9);
    // From rank 4 copy and deconstruction turn the grid by a quarter or half turn: it keeps its outline.
    if (p.rank >= 4 && p.type != 1) {
      EXPECT_EQ(p.X(), p.Z());
    }
    if (p.type == 2) {
      // Enough to take away that it is a puzzle, and not so much that the grid cannot be cleared in time.
      EXPECT_GE(extras, m.extrasMin);
      EXPECT_LE(extras, m.extrasMax);
      EXPECT_LE(2 * extras, 3 * pieces);
    }
  }
}

TEST(PackagedLevels, NoTwoLevelsAlikeEvenShiftedTurnedOrMirrored) {
  std::map<Heights, std::string> seen;
  for (const Packaged& p : AllLevels()) {
    const auto [it, fresh] = seen.emplace(ShapeKey(HeightsOf(p)), p.Name());
    EXPECT_TRUE(fresh) << p.Name() << " is " << it->second << " again";
  }
}

TEST(PackagedLevels, SymmetryLevelsAreNotTheirOwnMirrorImage) {
  for (const Packaged& p : AllLevels()) {
    if (p.type != 1) continue;
    SCOPED_TRACE(p.Name());
    const Heights h = HeightsOf(p), shape = Trim(h);
    EXPECT_NE(MirrorX(h), h) << "the mirror across the line shows the model itself";
    if (p.rank >= 1) {
      EXPECT_NE(MirrorX(shape), shape) << "the mirror image is only a shifted copy";
    }
    if (p.rank >= 4) {  // point symmetry: mirrored in x and in z
      EXPECT_NE(MirrorZ(MirrorX(h)), h);
      EXPECT_NE(MirrorZ(MirrorX(shape)), shape);
    }
  }
}

// The rise rule counts a win when it took under 1.5 s a piece with at most one mistake per six pieces. A practised
// child's pace: the opening zoom (1 s), a tap per block placed or taken away (0.6 s; 0.75 s for a mirrored place),
// half a second when the work moves up a layer, a camera turn (1.5 s) for every column the starting view hides,
// and the check button (0.8 s). Every level leaves a fifth of its time to spare for thinking.
TEST(PackagedLevels, APractisedChildCanEarnTheRiseOnEveryLevel) {
  for (const Packaged& p : AllLevels()) {
    const Heights h = HeightsOf(p);
    const int pieces = p.level.header.pieces, extras = p.X() * p.Z() * p.Y() - pieces;
    const double taps = p.type == 2 ? extras : pieces;
    const double tap = p.type == 1 ? 0.75 : 0.6;
    const double seconds = 1.0 + taps * tap + 0.5 * (p.Y() - 1) + 1.5 * HiddenColumns(h) + 0.8;
    EXPECT_LT(seconds / pieces, 1.5 * 0.8) << p.Name() << ": " << seconds << " s for " << pieces << " pieces";
    // From rank 1 on a single slip still lets the win count.
    if (p.rank >= 1) {
      EXPECT_GE(pieces, 6) << p.Name();
    }
  }
}

// The work of a level: blocks to place, or for deconstruction blocks to take away.
double Work(const Packaged& p) {
  const int pieces = p.level.header.pieces;
  return p.type == 2 ? p.X() * p.Z() * p.Y() - pieces : pieces;
}

TEST(PackagedLevels, DifficultyRisesGentlyWithinARankAndBetweenRanks) {
  std::map<int, std::vector<double>> meanByType;  // type -> mean work per rank
  for (const auto& [folder, levels] : ByFolder()) {
    SCOPED_TRACE(folder);
    const size_t third = levels.size() / 3;
    double first = 0, last = 0, all = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
      all += Work(*levels[i]);
      if (i < third) first += Work(*levels[i]);
      if (i >= levels.size() - third) last += Work(*levels[i]);
    }
    EXPECT_LT(first, last) << "the last third is not harder than the first";
    EXPECT_LE(Work(*levels.front()), Work(*levels.back()));
    meanByType[levels.front()->type].push_back(all / levels.size());
  }
  for (const auto& [type, means] : meanByType)
    for (size_t r = 1; r < means.size(); ++r)
      EXPECT_LT(means[r - 1], means[r]) << "type " << type << " rank " << r << " is not harder on average";
}

TEST(PackagedLevels, TheFirstLevelsAreAFirstTimersLevels) {
  for (const Packaged& p : AllLevels()) {
    if (p.rank != 0) continue;
    EXPECT_EQ(p.Y(), 1) << p.Name();
    EXPECT_LE(p.level.header.pieces, p.type == 2 ? 10 : 8) << p.Name();
  }
}

}  // namespace
