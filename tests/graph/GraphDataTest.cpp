// What the progress graph reads of the players and draws from it, without a scene: the curves' points and the time
// axis, the names as the tags show them, skill files that are missing, cut or small, and the progress export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "graph/GraphData.hpp"
#include "graph/ProgressExport.hpp"
#include "platform/Files.hpp"
#include "platform/Harness.hpp"
#include "platform/Log.hpp"
#include "progress/PlayerData.hpp"

namespace {

namespace fs = std::filesystem;

// Builds a player in memory, with no file behind it. Ranks count from 0, and times[r] is the
// number of seconds spent at rank r alone, not a running total. A row has 20 slots, so pass no
// more than 20 times.
graph::PlayerProgress Player(const std::string& name, int type, int rank, std::vector<float> times) {
  graph::PlayerProgress p;
  p.name = name;
  p.readable = true;
  p.counters[type][0] = rank;
  for (size_t r = 0; r < times.size(); ++r) p.rankTimes[type][r] = times[r];
  return p;
}

// Maps every path under the folder to its bytes, with folders as empty entries, so comparing two
// snapshots shows a file or folder added, removed or changed. File times are not compared.
std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    files[e.path().string()] = e.is_regular_file() ? sb::File::ReadAllBytes(e.path().string()) : std::vector<uint8_t>{};
  return files;
}

// Searches all the entries the log still holds, not only those since the last step, so the text
// looked for should name its player or case.
bool Logged(const std::string& part) {
  for (const sb::LogEntry& e : sb::LogRing::Entries())
    if (e.text.find(part) != std::string::npos) return true;
  return false;
}

// Points lie at running totals: A has 100 and then 100 + 200 = 300 seconds, and 300 is the longest
// total, so it sets the axis. At 80 / 300 units a second these land at 26.67 and 80, and B's 60
// seconds at 16. Each rank adds 11 to z.
TEST(GraphData, TwoPlayersOfBuildingGiveTheTableOfTheirTimes) {
  const graph::PlayerProgress a = Player("A", 0, 1, {100, 200});
  const graph::PlayerProgress b = Player("B", 0, 0, {60});
  const graph::GraphTable t = graph::TypeView({a, b}, 0);
  EXPECT_EQ(t.maxTime, 300);
  EXPECT_FLOAT_EQ(t.xFactor, 80.0f / 300.0f);
  EXPECT_EQ(t.tickMinutes, (std::array<int, 3>{2, 4, 6}));  // 97.5 s is 1.625 minutes: up to 2
  ASSERT_EQ(t.curves.size(), 2u);
  ASSERT_EQ(t.curves[0].points.size(), 2u);
  EXPECT_NEAR(t.curves[0].points[0].x, 26.67f, 0.01f);
  EXPECT_EQ(t.curves[0].points[0].z, 11);
  EXPECT_TRUE(t.curves[0].points[0].marker);
  EXPECT_NEAR(t.curves[0].points[1].x, 80, 0.001f);
  EXPECT_EQ(t.curves[0].points[1].z, 22);
  EXPECT_FALSE(t.curves[0].points[1].marker);  // the player's current top rank
  ASSERT_EQ(t.curves[1].points.size(), 1u);
  EXPECT_NEAR(t.curves[1].points[0].x, 16, 0.001f);
  EXPECT_FALSE(t.curves[1].points[0].marker);
  EXPECT_EQ(t.curves[0].label, "A");
}

TEST(GraphData, EdgesOfTheTable) {
  // Everyone under 185 seconds: the axis still spans 185 seconds, labelled 1, 2 and 3 minutes.
  const graph::GraphTable shortTable = graph::TypeView({Player("A", 0, 0, {50})}, 0);
  EXPECT_EQ(shortTable.maxTime, 185);
  EXPECT_EQ(shortTable.tickMinutes, (std::array<int, 3>{1, 2, 3}));
  // Promoted but not yet played at the new rank: the last point shows its marker.
  const graph::GraphTable promoted = graph::TypeView({Player("A", 0, 2, {100, 100})}, 0);
  EXPECT_TRUE(promoted.curves[0].points.back().marker);
  // No time in the type: no points, but the curve (and so the tag) is there.
  const graph::GraphTable none = graph::TypeView({Player("A", 1, 0, {100})}, 0);
  ASSERT_EQ(none.curves.size(), 1u);
  EXPECT_TRUE(none.curves[0].points.empty());
  // A raised maximum rank never reads past the 20 slots of a row.
  graph::PlayerProgress full = Player("A", 0, 19, std::vector<float>(20, 10.0f));
  EXPECT_EQ(graph::CurvePoints(full, 0, 0.1f, 50).size(), 20u);
  // The player view: the three types in red, green and blue, named.
  graph::PlayerProgress p = Player("A", 0, 0, {100});
  // Type 2 now has 300 seconds against 100 in type 0, so the shared axis must follow the longest
  // of the three types, not the first.
  p.rankTimes[2][0] = 300;
  const graph::GraphTable pv = graph::PlayerView(p, {"Building", "Symmetry", "Deconstruction"});
  EXPECT_EQ(pv.maxTime, 300);
  ASSERT_EQ(pv.curves.size(), 3u);
  EXPECT_EQ(pv.curves[2].label, "Deconstruction");
  EXPECT_FLOAT_EQ(pv.curves[1].colour.g, 0.9f);
  EXPECT_TRUE(pv.curves[1].points.empty());
  // Colours: twenty, then a dark grey for every further player.
  const auto colours = graph::ChooseColors(30);
  ASSERT_EQ(colours.size(), 30u);
  // Index 20 is the twenty-first colour, the first one past the twenty distinct ones.
  EXPECT_FLOAT_EQ(colours[20].r, 0.2f);
  EXPECT_FLOAT_EQ(colours[0].r, 0.9f);
}

// Only the first letter of the whole name stays a capital; those after a space or hyphen become
// small as well. The tag is then cut according to the screen: at 1024 x 768 the long names keep 13
// letters and two dots, while at 1920 x 1080 the same 19-letter name fits whole.
TEST(GraphData, NamesAreShownLetterByLetter) {
  struct Case {
    std::string name;
    float w, h;
    std::string shown, tag;
  };
  const std::vector<Case> cases = {
      {"SOPHIE", 1920, 1080, "Sophie", "Sophie"},
      {"VÄINÖ", 1920, 1080, "Väinö", "Väinö"},
      {"NÚÑEZ", 1920, 1080, "Núñez", "Núñez"},
      {"ÖRJAN", 1024, 768, "Örjan", "Örjan"},
      {"ÅSA-MÄRTA ÖSTERGÅRD", 1024, 768, "Åsa-märta östergård", "Åsa-märta öst.."},
      {"ÅSA-MÄRTA ÖSTERGÅRD", 1920, 1080, "Åsa-märta östergård", "Åsa-märta östergård"},
      {"ABCDEFGHIJKLMNOPQRST", 1024, 768, "Abcdefghijklmnopqrst", "Abcdefghijklm.."},
      {"ŁUKASZ ŻÓŁW", 1920, 1080, "Łukasz żółw", "Łukasz żółw"},
      {"ÉMILIE", 1920, 1080, "Émilie", "Émilie"},
      {"E\xCC\x81MILE", 1920, 1080, "E\xCC\x81mile", "E\xCC\x81mile"},  // a letter with its combining mark
  };
  for (const Case& c : cases) {
    const std::string shown = graph::ShownName(c.name);
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(graph::TagName(shown, c.w, c.h), c.tag) << c.name;
  }
  EXPECT_EQ(graph::Letters("Väinö"), 5);
  // This string has seven bytes and six code points but five letters, since the combining mark
  // belongs to the E before it. Cutting by bytes or code points could part the two.
  EXPECT_EQ(graph::Letters("E\xCC\x81mile"), 5);
}

TEST(GraphData, NamesAtTheCurvesEndsKeepApartWithinTheTable) {
  // The arguments after the heights are the smallest gap, 10, and the upper limit, 305. Results
  // come back in the order of the input: 12 is too close to 10 and moves up to 20, while 100 and
  // 300 have room and stay.
  const std::vector<float> y = graph::SpreadLabels({100, 10, 12, 300}, 10, 305);
  EXPECT_FLOAT_EQ(y[1], 10);
  EXPECT_FLOAT_EQ(y[2], 20);
  EXPECT_FLOAT_EQ(y[0], 100);
  EXPECT_FLOAT_EQ(y[3], 300);
  // Pushing upwards alone would give 300, 310 and 320. The limit holds the last one at 305, and
  // the others move down below it at the full gap, to 295 and 285. Equal heights keep their input
  // order.
  const std::vector<float> crowded = graph::SpreadLabels({300, 300, 300}, 10, 305);
  EXPECT_FLOAT_EQ(crowded[2], 305);
  EXPECT_FLOAT_EQ(crowded[1], 295);
  EXPECT_FLOAT_EQ(crowded[0], 285);
}

TEST(GraphData, DamagedOrMissingSkillFilesReadAsNoProgressAndChangeNothing) {
  sb::Harness h;
  const std::string dir = h.dataDir();
  PlayerData good;
  good.rank.at(0, 0) = 2;
  good.skillTime.at(0, 0) = 120;
  good.skillTime.at(0, 1) = 60;
  const std::vector<uint8_t> bytes = good.ToBytes();
  PlayerData small;
  // These arrays are smaller than the usual ones but form a valid file. The reader must take what
  // is there and must not index past their ends.
  small.rank = Grid2D<int32_t>(2, 3);
  small.skillTime = Grid2D<float>(1, 4);
  small.rank.at(0, 0) = 1;
  small.skillTime.at(0, 0) = 90;
  small.inventory.resize(5);
  struct Case {
    std::string name;
    std::vector<uint8_t> file;  // empty: no skill file at all
    bool folderInstead = false;
    bool readable;
    float time00;
  };
  const std::vector<Case> cases = {
      {"GOOD", bytes, false, true, 120},
      {"NOFILE", {}, false, false, 0},
      {"CUT", std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)), false, false, 0},
      {"GARBAGE", std::vector<uint8_t>(300, 0x41), false, false, 0},
      {"SMALL", small.ToBytes(), false, true, 90},
      {"AFOLDER", {}, true, false, 0},
  };
  for (const Case& c : cases) {
    sb::Directory::CreateDirectory(dir + "/" + c.name);
    if (!c.file.empty()) sb::File::WriteAllBytes(dir + "/" + c.name + "/Skill.dat", c.file);
    // A folder with the skill file's name makes the path exist although it cannot be read as a
    // file, so a mere test for existence would not be enough.
    if (c.folderInstead) sb::Directory::CreateDirectory(dir + "/" + c.name + "/Skill.dat");
  }
  // Taken once all the cases are in place and before the read, so any difference afterwards was
  // made by ReadAll.
  const auto before = Snapshot(dir);
  const std::vector<graph::PlayerProgress> all = graph::ReadAll(dir);
  EXPECT_EQ(Snapshot(dir), before) << "reading the players wrote something";
  // Unreadable players are in the list too, marked as such, rather than left out.
  ASSERT_EQ(all.size(), cases.size());
  for (const Case& c : cases) {
    const auto it = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.name == c.name; });
    ASSERT_NE(it, all.end()) << c.name;
    EXPECT_EQ(it->readable, c.readable) << c.name;
    EXPECT_FLOAT_EQ(it->rankTimes[0][0], c.time00) << c.name;
    if (!c.readable) {
      EXPECT_TRUE(Logged("no progress shown for player '" + c.name + "'")) << c.name;
    }
  }
  EXPECT_TRUE(Logged("'SMALL' holds smaller arrays"));
  // The graph of them all draws a curve for the readable ones only.
  const graph::GraphTable t = graph::TypeView(all, 0);
  int curves = 0;
  for (const auto& c : t.curves) curves += c.points.empty() ? 0 : 1;
  // The two are GOOD and SMALL. The other four have no time at all and so no points.
  EXPECT_EQ(curves, 2);
}

TEST(ProgressExport, TheFilesHoldTheNumbersOfTheSkillFileAndTheResultsLog) {
  sb::Harness h;
  const std::string dir = h.dataDir();
  PlayerData d;
  d.stars = 17;
  d.rank.at(1, 0) = 3;   // symmetry at rank 3: level 4
  d.rank.at(1, 2) = 12;  // wins
  d.rank.at(1, 3) = 2;   // failures
  d.rank.at(1, 4) = 340;
  d.rank.at(1, 5) = 96;
  d.rank.at(1, 6) = 7;
  // The second index is the rank counted from 0, while the export counts from 1: 200.5 must appear
  // in the row for rank 1, and the 45 at index 3 in the row for rank 4.
  d.skillTime.at(1, 0) = 200.5f;
  d.skillTime.at(1, 3) = 45;
  sb::Directory::CreateDirectory(dir + "/ÄNNI");
  sb::File::WriteAllBytes(dir + "/ÄNNI/Skill.dat", d.ToBytes());
  // A line such as 1_3 gives type and rank for the results below it, where + is won and - is
  // failed. Under 1_3 there are two wins and one failure, which the export shows as "2,1" in the
  // row for symmetry rank 4. The 12 wins and 2 failures of the type row come from the skill file
  // instead.
  sb::File::WriteAllText(dir + "/ÄNNI/Data.dat", "1_3\n+level4\n-level2\n+level1\n0_0\n+level1\nEnd_Of_File\n");
  sb::Directory::CreateDirectory(dir + "/NOFILE");
  const auto before = Snapshot(dir);

  // The target lies beside the data folder, not in it, so the export cannot disturb the snapshot
  // of the players. The process number keeps test runs going on at the same time apart.
  const std::string out = dir + "/../export-" + std::to_string(::getpid());
  fs::remove_all(out);
  const progress_export::Result r = progress_export::ExportAll(dir, out, 1);
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(Snapshot(dir), before);
  // NOFILE counts as a player although it has no skill file; its rows hold zeros and the reason.
  EXPECT_EQ(r.players, 2);
  const std::string csv = sb::File::ReadAllText(r.folder + "/ÄNNI.csv");
  EXPECT_NE(csv.find("type,ÄNNI,symmetry,4,0,12,2,340,96,7,,,\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("rank,ÄNNI,symmetry,1,,0,0,200.5,,,,,\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("rank,ÄNNI,symmetry,4,,2,1,45,,,,,\n"), std::string::npos) << csv;
  // The last number is the place within its own 1_3 block: level4 was first and level2 second.
  // Counting starts again at 1 under 0_0.
  EXPECT_NE(csv.find("level,ÄNNI,symmetry,4,,,,,,,level2,failed,2\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("level,ÄNNI,building,1,,,,,,,level1,won,1\n"), std::string::npos) << csv;
  const std::string all = sb::File::ReadAllText(r.folder + "/all-players.csv");
  EXPECT_NE(all.find("ÄNNI,symmetry,4,0,12,2,340,96,7,17,\n"), std::string::npos) << all;
  EXPECT_NE(all.find("NOFILE,building,1,0,0,0,0,0,0,0,no progress: no skill file\n"), std::string::npos) << all;
  for (const char* png : {"graph-building.png", "graph-symmetry.png", "graph-deconstruction.png"}) {
    const std::vector<uint8_t> b = sb::File::ReadAllBytes(r.folder + "/" + png);
    // A PNG file starts with a signature of eight bytes, the second of which is the letter P, so
    // this tells a real image from an empty or cut file.
    ASSERT_GT(b.size(), 8u) << png;
    EXPECT_EQ(b[1], 'P');
  }
  // A second export goes into a folder of its own: the first stays as it was.
  const auto first = Snapshot(r.folder);
  const progress_export::Result again = progress_export::ExportAll(dir, out, 1);
  ASSERT_TRUE(again.ok);
  EXPECT_NE(again.folder, r.folder);
  EXPECT_EQ(Snapshot(r.folder), first);
  fs::remove_all(out);
}

TEST(ProgressExport, AFolderThatCannotBeWrittenIsRefusedWithAReason) {
  sb::Harness h;
  const std::string file = h.dataDir() + "/in-the-way";
  sb::File::WriteAllText(file, "x");
  const progress_export::Result onFile = progress_export::ExportAll(h.dataDir(), file, 1);
  EXPECT_FALSE(onFile.ok);
  EXPECT_NE(onFile.message.find("is a file, not a folder"), std::string::npos) << onFile.message;
  // No folder can be made beneath a plain file, so this reaches a different refusal from the one
  // above, where the target itself is the file.
  const progress_export::Result below = progress_export::ExportAll(h.dataDir(), file + "/below", 1);
  EXPECT_FALSE(below.ok);
  EXPECT_NE(below.message.find("could not be made"), std::string::npos) << below.message;
  EXPECT_EQ(sb::File::ReadAllText(file), "x");
}

// Spreadsheets take a cell that starts with = or - for a formula. Such text gets an apostrophe in
// front and quotes around it, which matters for level names noted with a minus. A comma needs only
// the quotes, and quotes inside the text are doubled as CSV requires.
TEST(ProgressExport, CellsThatWouldBeFormulasStayText) {
  EXPECT_EQ(progress_export::Cell("ANNA"), "ANNA");
  EXPECT_EQ(progress_export::Cell("=1+2"), "\"'=1+2\"");
  EXPECT_EQ(progress_export::Cell("-level2"), "\"'-level2\"");
  EXPECT_EQ(progress_export::Cell("A,B"), "\"A,B\"");
  EXPECT_EQ(progress_export::Cell("say \"hi\""), "\"say \"\"hi\"\"\"");
}

}  // namespace
