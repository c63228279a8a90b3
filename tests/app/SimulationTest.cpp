// Simulated children play the real game: the same profile and seed play the same levels, a strong child rises
// where a struggling one stays, and what the simulation writes down is what the player's skill file says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Simulation.hpp"
#include "platform/Log.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayerData.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kPackagedLevels = std::string(SB_SOURCE_DIR) + "/data/levels";

// Besides two very different children, the text holds a comment line, a blank line, uneven spacing
// and a comment after a row, all of which the parser must accept.
const char* kTwoChildren =
    "# name   copy symmetry deconstruction drop pace spread early look fatigue\n"
    "struggler 0.70 0.65 0.70 0.10 1.8 0.5 0.05 0.2 0\n"
    "\n"
    "whizz     0.995 0.99 0.995 0.002 0.7 0.15 0 0.05 0   # rises\n";

// A folder of its own for each test, emptied at the start and removed at the end. Process id and
// test name keep parallel runs apart; since the name comes from the running test, create it only
// inside one.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("sb-sim-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// The one player folder a simulated child's data folder holds.
PlayerData RecordOf(const fs::path& dataDir) {
  for (const auto& e : fs::directory_iterator(dataDir))
    if (e.is_directory() && fs::exists(e.path() / "Skill.dat"))
      return PlayerData::FromBytes(sb::File::ReadAllBytes((e.path() / "Skill.dat").string()));
  // ADD_FAILURE is used because a fatal assertion cannot stand in a function that returns a value.
  // The caller goes on with a default record.
  ADD_FAILURE() << "no player folder with a skill file in " << dataDir;
  return PlayerData();
}

class Simulation : public ::testing::Test {
 protected:
  void SetUp() override { sb::LogRing::SetEcho(false); }
  // The echo setting is shared by the whole process, so it is turned back on for the tests that
  // follow.
  void TearDown() override { sb::LogRing::SetEcho(true); }
};

TEST_F(Simulation, TheSameProfilesAndSeedsPlayTheSameLevels) {
  TempDir tmp;
  const auto profiles = app::ParseProfiles(kTwoChildren, "test");
  ASSERT_EQ(profiles.size(), 2u);
  std::string csv[2];
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<app::SimulatedLevel> all;
    for (const auto& p : profiles) {
      // Seed 7, ten levels. The second pass uses the same folders as the first, so a run that went
      // on from the record found there would break the equality below.
      const auto run = app::SimulateChild(p, 7, 10, (tmp.path / p.name).string(), kPackagedLevels);
      ASSERT_TRUE(run.complete) << p.name << ": " << run.problem;
      all.insert(all.end(), run.levels.begin(), run.levels.end());
    }
    csv[pass] = app::LevelsCsv(all);
  }
  EXPECT_EQ(csv[0], csv[1]);
  // Another seed is another child of the same kind.
  const auto other = app::SimulateChild(profiles[0], 8, 10, (tmp.path / "other").string(), kPackagedLevels);
  // csv[0] covers both children and would differ from one child's text by length alone. Comparing
  // the first 300 characters sets the same profile's earliest levels side by side.
  EXPECT_NE(app::LevelsCsv(other.levels).substr(0, 300), csv[0].substr(0, 300));
}

TEST_F(Simulation, AStrongChildRisesAndAStrugglingOneDoesNotAndTheRecordAgrees) {
  TempDir tmp;
  const auto profiles = app::ParseProfiles(kTwoChildren, "test");
  for (const auto& p : profiles) {
    const fs::path dir = tmp.path / p.name;
    const auto run = app::SimulateChild(p, 3, 24, dir.string(), kPackagedLevels);
    ASSERT_TRUE(run.complete) << p.name << ": " << run.problem;
    // What the simulation wrote down, type by type, is what the skill file holds.
    const PlayerData d = RecordOf(dir);
    int highest = 0;
    for (int type = 0; type < 3; ++type) {
      // In the skill file's row for a type, column 0 is the rank, 2 the wins, 3 the failures and 6
      // the mistakes. A type never played leaves all four at 0.
      int won = 0, failed = 0, mistakes = 0, last = 0;
      for (const auto& l : run.levels)
        if (l.exerciseType == type) {
          (l.won ? won : failed) += 1;
          mistakes += l.mistakes;
          // Levels come in the order played, so the last one of this type leaves the final rank
          // here.
          last = l.rankAfter;
        }
      EXPECT_EQ(d.rank.at(type, 2), won) << p.name << " type " << type;
      EXPECT_EQ(d.rank.at(type, 3), failed) << p.name << " type " << type;
      EXPECT_EQ(d.rank.at(type, 6), mistakes) << p.name << " type " << type;
      EXPECT_EQ(d.rank.at(type, 0), last) << p.name << " type " << type;
      // The best rank over the three types, so the strong child needs to rise in only one, while
      // the struggling one must stay at 0 in all.
      highest = std::max(highest, d.rank.at(type, 0));
    }
    if (p.name == "whizz") {
      EXPECT_GE(highest, 1) << "a child who hardly errs rises within 24 levels";
    } else {
      EXPECT_EQ(highest, 0) << "a child who errs one block in three stays at the start";
    }
  }
}

TEST_F(Simulation, AMalformedProfileIsRefusedWithItsLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Each text breaks one rule, and the message must name it. The first row, for example, has nine
  // columns instead of ten, and the fourth has a pace of 0.
  const Case cases[] = {
      {"kid 0.9 0.9 0.9 0.1 1 0.2 0 0\n", "10 columns"},
      {"kid 0.9 0.9 zero 0.1 1 0.2 0 0 0\n", "deconstruction must be a number"},
      {"kid 1.5 0.9 0.9 0.1 1 0.2 0 0 0\n", "copy is a chance"},
      {"kid 0.9 0.9 0.9 0.1 0 0.2 0 0 0\n", "pace is seconds"},
      {"../kid 0.9 0.9 0.9 0.1 1 0.2 0 0 0\n", "name is one word"},
      {"kid 0.9 0.9 0.9 0.1 1 0.2 0 0 0\nkid 0.9 0.9 0.9 0.1 1 0.2 0 0 0\n", "there twice"},
      {"# nothing but a comment\n", "no profiles"},
  };
  for (const Case& c : cases) {
    try {
      app::ParseProfiles(c.text, "p.txt");
      // Reached only when the parser accepted the text without throwing.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  try {
    app::ParseProfiles("\nkid 0.9 0.9 0.9 0.1 1 0.2 0 0\n", "p.txt");
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
}

TEST_F(Simulation, TheShippedProfilesRead) {
  const auto profiles = app::ReadProfiles(std::string(SB_SOURCE_DIR) + "/data/sim/profiles.txt");
  EXPECT_GE(profiles.size(), 8u);
}

}  // namespace
