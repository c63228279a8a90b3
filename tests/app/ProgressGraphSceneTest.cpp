// The progress graph and practice in the player-selection scene, played as an adult would: the graph button opens
// the table with every player's curve and closes it again, the tags take a tap and never a drag, the information
// panel speaks the chosen language, and a practice run plays the chosen kind of level without touching anyone's
// files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "PlayersTest.hpp"
#include "core/Data.hpp"
#include "graph/DrawGraph.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/ui/UiTesting.hpp"
#include "playerselect/ExercisePanel.hpp"
#include "playerselect/Ref.hpp"
#include "progress/PlayerData.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace {

namespace fs = std::filesystem;
using sb::UiTesting::CenterOf;
using sb::UiTesting::Find;
using sb::UiTesting::Press;
using sb::UiTesting::ReadText;

// The practice test waits for this scene index to know that its Play button has left the picker at
// index 0.
constexpr int kBuildScene = 1;

// A player is a folder named after them with a Skill.dat inside, so the folder has to exist before
// the bytes are written.
void WriteSkill(const std::string& dir, const std::string& name, const PlayerData& d) {
  sb::Directory::CreateDirectory(dir + "/" + name);
  sb::File::WriteAllBytes(dir + "/" + name + "/Skill.dat", d.ToBytes());
}

// Builds a record with progress in one exercise type only: the rank goes in column 0 of that
// type's row, and the times fill the row's columns from 0 up. The 9 stars differ from a fresh
// record's 0, which lets the practice test notice a star count carried over.
PlayerData Played(int type, std::vector<float> times, int rank) {
  PlayerData d;
  d.rank.at(type, 0) = rank;
  for (size_t r = 0; r < times.size(); ++r) d.skillTime.at(type, static_cast<int>(r)) = times[r];
  d.stars = 9;
  return d;
}

// Six players: four with building progress (one with Ä in the name, one whose file has smaller arrays), one whose
// skill file is cut short, and one without a skill file.
void MakeClass(const std::string& dir) {
  WriteSkill(dir, "ANNA", Played(0, {100, 200}, 1));
  WriteSkill(dir, "ÄIJÄ", Played(0, {60, 40, 30}, 2));
  // LEO is the only player with times in row 2 as well as row 0. That gives two curves when LEO is
  // shown alone, and a single curve when all players are shown for type 2.
  PlayerData leo = Played(0, {300}, 0);
  leo.rank.at(2, 0) = 1;
  leo.skillTime.at(2, 0) = 80;
  WriteSkill(dir, "LEO", leo);
  PlayerData small;
  // These grids have a single row, so rows 1 and 2 are absent and not merely zero. The 150 seconds
  // in row 0 must still give MIA a building curve.
  small.rank = Grid2D<int32_t>(1, 2);
  small.skillTime = Grid2D<float>(1, 3);
  small.skillTime.at(0, 0) = 150;
  small.inventory.resize(3);
  WriteSkill(dir, "MIA", small);
  const std::vector<uint8_t> full = Played(0, {500}, 0).ToBytes();
  sb::Directory::CreateDirectory(dir + "/CUT");
  // Only the first 40 bytes are kept, so the file exists but cannot be read as a whole record.
  sb::File::WriteAllBytes(dir + "/CUT/Skill.dat", std::vector<uint8_t>(full.begin(), full.begin() + 40));
  sb::Directory::CreateDirectory(dir + "/NOFILE");
}

// Maps each path below the folder to its bytes, so that two snapshots compare equal only if
// nothing was added, removed or rewritten. Paths containing `skip` are left out.
std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& dir, const std::string& skip = "") {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string p = e.path().string();
    // The check for an empty `skip` is needed because every string contains the empty string;
    // without it the default argument would leave out every path.
    if (!skip.empty() && p.find(skip) != std::string::npos) continue;
    // Folders go in with empty contents, so a newly made folder shows up as a difference even with
    // no file in it.
    files[p] = e.is_regular_file() ? sb::File::ReadAllBytes(p) : std::vector<uint8_t>{};
  }
  return files;
}

sb::HarnessConfig Config(const std::string& levels = playertest::kFixtureLevels) {
  sb::HarnessConfig c = playertest::Config(levels);
  c.width = 1920;
  c.height = 1080;
  return c;
}

// Starts the picker from a settings file whose fifth line is the language: 1 English, 2 Spanish, 3
// Finnish. Tests that need players write their folders before calling this, so that they are on
// disk when scene 0 loads.
void OpenPicker(sb::Harness& h, int language = 1) {
  sb::File::WriteAllText(h.dataDir() + "/Settings.dat", "1\n1\n1\n1\n" + std::to_string(language) + "\n1\n1\n1\n0\n1\n");
  scenes::RegisterGameScenes();
  h.LoadScene(0);
  h.Step(3);
}

// Looks the component up afresh at each call and gives null while there is no script object, so it
// can be polled inside StepUntil.
DrawGraph* Graph() { return Ref::scriptObject ? Ref::scriptObject->GetComponent<DrawGraph>() : nullptr; }

// Presses the graph button and waits until every curve is drawn and grown.
void OpenGraph(sb::Harness& h) {
  // A failed ASSERT leaves only this helper, not the test that called it, and the macro requires a
  // function returning void.
  ASSERT_TRUE(Press(h, "GraphButton"));
  ASSERT_TRUE(h.StepUntil([] { return Graph() && Graph()->finishedDrawing; }, 300)) << "the graph did not draw";
  h.Step(8 * 30);  // the curves grow segment by segment
}


// Counts only direct children of the graph view, and only those visible through all their parents.
// With no graph or no view the count is 0.
int ActiveWithPrefix(const std::string& prefix) {
  int n = 0;
  if (DrawGraph* g = Graph())
    if (g->view)
      for (sb::GameObject* c : g->view->transform().children())
        if (c->name.rfind(prefix, 0) == 0 && c->activeInHierarchy()) ++n;
  return n;
}

// Counts the name labels in the table's own layer, one per drawn curve, and stands in for counting
// the curves themselves. It gives 0 while the graph, the table or the layer is missing.
int CurveNames() {
  int n = 0;
  if (DrawGraph* g = Graph())
    if (g->tParent)
      if (sb::Transform* layer = g->tParent->transform().Find("CurveNames"))
        for (sb::GameObject* c : layer->children())
          if (c->name.rfind("CurveName: ", 0) == 0 && c->activeSelf()) ++n;
  return n;
}

TEST(ProgressGraphScene, OpensWithEveryCurveWritesNothingAndClosesRestoringWhatItHid) {
  sb::Harness h(Config());
  MakeClass(h.dataDir());
  OpenPicker(h);
  // Taken after the scene has loaded, so that only what the graph does from here on can make a
  // difference.
  const auto before = Snapshot(h.dataDir());
  ASSERT_TRUE(Find("Title")->activeInHierarchy());
  OpenGraph(h);
  DrawGraph* g = Graph();
  EXPECT_TRUE(g->graphView);
  EXPECT_EQ(g->drawMode, 0);
  // CUT and NOFILE are listed although they have no curve, and ÄIJÄ sorts after the plain letters.
  EXPECT_EQ(g->names, (std::vector<std::string>{"ANNA", "CUT", "LEO", "MIA", "NOFILE", "ÄIJÄ"}));
  EXPECT_EQ(ActiveWithPrefix("pTag: "), 6) << "every player has a tag, with progress or not";
  EXPECT_EQ(CurveNames(), 4) << "four players have building progress";
  // Labels show the name with only its first letter large, and the last Ä must become ä too, so
  // lowering cannot stop at ASCII. Object names differ: the curve's uses the shown form, the tag's
  // keeps the folder's spelling.
  EXPECT_EQ(ReadText(Find("CurveName: Äijä")), "Äijä");
  EXPECT_EQ(ReadText(Find("NameText: ÄIJÄ")), "  Äijä");
  EXPECT_EQ(ReadText(Find("TickText26")), "2 min");  // ANNA's 300 seconds span the axis
  EXPECT_FALSE(Find("Title")->activeInHierarchy());
  EXPECT_FALSE(Find("SettingsButton")->activeInHierarchy());
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("no progress shown for player 'CUT'"));
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("no progress shown for player 'NOFILE'"));
  EXPECT_EQ(Snapshot(h.dataDir()), before) << "the graph changed or made a file";

  ASSERT_TRUE(Press(h, "GraphButton"));
  h.Step(40);
  EXPECT_FALSE(g->graphView);
  EXPECT_FALSE(Find("GraphView")->activeInHierarchy());
  EXPECT_TRUE(Find("Title")->activeInHierarchy());
  EXPECT_TRUE(Find("SettingsButton")->activeInHierarchy());
  EXPECT_TRUE(Find("CustomGameMode_Button")->activeInHierarchy());
  EXPECT_EQ(sb::GameObject::FindWithTag("Graph"), nullptr) << "the table is gone";
  EXPECT_EQ(Snapshot(h.dataDir()), before);
}

TEST(ProgressGraphScene, TheExportButtonWritesTheClassAndSaysWhere) {
  sb::Harness h(Config());
  MakeClass(h.dataDir());
  OpenPicker(h);
  const auto before = Snapshot(h.dataDir());
  // The export goes beside the data folder, not into it, or the snapshot at the end would see it.
  // The process id keeps runs at the same time apart.
  const std::string out = h.dataDir() + "/../graph-export-" + std::to_string(::getpid());
  fs::remove_all(out);
  Graph()->exportFolder = out;
  OpenGraph(h);
  ASSERT_TRUE(Press(h, "GraphExportButton"));
  h.Step(3);
  const std::string said = ReadText(Find("GraphExportMessageText"));
  EXPECT_EQ(said.rfind("The progress is saved in " + out + "/Starblocks progress ", 0), 0u) << said;
  // Everything after the fixed words is taken as the folder's path, so the message must end with
  // the path and nothing more.
  const std::string folder = said.substr(std::string("The progress is saved in ").size());
  for (const char* f : {"ANNA.csv", "ÄIJÄ.csv", "CUT.csv", "all-players.csv", "graph-building.png"})
    EXPECT_TRUE(sb::File::Exists(folder + "/" + f)) << f;
  EXPECT_EQ(Snapshot(h.dataDir()), before);
  fs::remove_all(out);
}

TEST(ProgressGraphScene, AnObjectDestroyedWhileTheGraphIsOpenIsSkippedWhenItCloses) {
  sb::Harness h(Config());
  MakeClass(h.dataDir());
  OpenPicker(h);
  sb::GameObject* prompt = sb::CreateUiObject("ReviewPrompt", Find("Canvas"));
  // Registered before the graph opens, so that opening hides it. The test never takes the entry
  // out again, so closing meets one whose object is gone.
  Graph()->hideWhenOn.emplace_back(prompt);
  OpenGraph(h);
  EXPECT_FALSE(prompt->activeSelf());
  sb::Destroy(prompt);
  h.Step(2);
  ASSERT_TRUE(Press(h, "GraphButton"));
  h.Step(40);
  EXPECT_FALSE(Graph()->graphView);
  EXPECT_TRUE(Find("Title")->activeInHierarchy());
}

TEST(ProgressGraphScene, ADragOverATagIsNoTapButASlowTapIs) {
  sb::Harness h(Config());
  MakeClass(h.dataDir());
  OpenPicker(h);
  OpenGraph(h);
  DrawGraph* g = Graph();
  sb::GameObject* leo = Find("pTag: LEO");
  ASSERT_NE(leo, nullptr);
  const sb::Vector2 at = CenterOf(leo);
  // Drags every way: down, left, up, right.
  for (const sb::Vector2 by : {sb::Vector2{0, -60}, sb::Vector2{-60, 0}, sb::Vector2{0, 60}, sb::Vector2{60, 0}}) {
    h.Drag(at, at + by, 8);
    // Half a second of frames after the release gives a late choice time to show itself.
    h.Step(30);
    EXPECT_EQ(g->drawMode, 0) << "a drag by " << by.x << ", " << by.y << " chose the player";
    EXPECT_TRUE(g->finishedDrawing);
  }
  // A press held for two seconds is no tap either.
  h.input().MouseDown(at);
  // At 60 frames a second, 120 frames are two seconds and the 20 frames further down a third of
  // one, so the longest press that counts as a tap must lie between them.
  h.Step(120);
  h.input().MouseUp(at);
  h.Step(30);
  EXPECT_EQ(g->drawMode, 0);
  // A child's slow tap, a third of a second, chooses the player.
  h.input().MouseDown(at);
  h.Step(20);
  h.input().MouseUp(at);
  // Both conditions are needed: finishedDrawing is still true from the earlier drawing, so waiting
  // for it alone would end at once.
  ASSERT_TRUE(h.StepUntil([g] { return g->drawMode == 1 && g->finishedDrawing; }, 200));
  EXPECT_EQ(g->names[g->playerID], "LEO");
  h.Step(8 * 30);
  EXPECT_EQ(CurveNames(), 2) << "LEO has building and deconstruction";
  EXPECT_NE(Find("CurveName: Building"), nullptr);
  EXPECT_NE(Find("CurveName: Deconstruction"), nullptr);
  // A heading goes back to all players for its type.
  ASSERT_TRUE(Press(h, "Heading_RemovePieces"));
  ASSERT_TRUE(h.StepUntil([g] { return g->drawMode == 0 && g->mode == 2 && g->finishedDrawing; }, 200));
  h.Step(8 * 30);
  EXPECT_EQ(CurveNames(), 1);
}

TEST(ProgressGraphScene, TheInformationPanelSpeaksTheChosenLanguage) {
  // The heading is what the panel shows before a player is chosen; the other text is only the
  // beginning of the body once LEO is.
  struct Case {
    int language;
    std::string typeHeading, playerStart;
  };
  for (const Case& c : std::vector<Case>{{1, "Building", "Now you can see the progress of Leo"},
                                         {2, "Construcción", "Ahora puedes ver el progreso de Leo"},
                                         {3, "Rakentaminen", "Nyt kuvaajasta on nähtävissä pelaajan Leo"}}) {
    sb::Harness h(Config());
    WriteSkill(h.dataDir(), "LEO", Played(0, {300}, 0));
    WriteSkill(h.dataDir(), "MIA", Played(0, {100}, 0));
    OpenPicker(h, c.language);
    OpenGraph(h);
    ASSERT_TRUE(Press(h, "GraphInfoButton"));
    h.Step(30);
    ASSERT_TRUE(Find("GraphInfoPanel")->activeInHierarchy()) << Find("GraphInfoPanel")->activeSelf() << " " << Graph()->InfoShown() << " " << Find("GraphInfoPanel")->transform().parent()->gameObject()->name;
    EXPECT_EQ(ReadText(Find("Heading")), c.typeHeading);
    if (c.language == 3) {
      // The long Finnish text goes on below the panel's foot: an arrow says so until it is scrolled to its end.
      EXPECT_TRUE(Find("GraphInfoMore")->activeInHierarchy());
      // The pointer is put over the scrolling area first, so that the wheel turns below act on it.
      h.input().MouseMove(CenterOf(Find("ScrollSyst")));
      for (int i = 0; i < 10; ++i) {
        h.Scroll(-10);
        h.Step(2);
      }
      EXPECT_FALSE(Find("GraphInfoMore")->activeInHierarchy());
    }
    // A double press is one press: the panel folds away once and keeps its text.
    ASSERT_TRUE(Press(h, "GraphInfoButton"));
    // If each press counted, the second would open the panel again and the check after 30 frames
    // would find it showing.
    ASSERT_TRUE(Press(h, "GraphInfoButton"));
    h.Step(30);
    EXPECT_FALSE(Find("GraphInfoPanel")->activeInHierarchy());
    EXPECT_FALSE(ReadText(Find("BodyText")).empty());
    Graph()->finishedDrawing = true;
    Graph()->PlayerNameButton("LEO");
    ASSERT_TRUE(h.StepUntil([] { return Graph()->drawMode == 1 && Graph()->finishedDrawing; }, 200));
    const std::string body = ReadText(Find("BodyText"));
    EXPECT_EQ(body.rfind(c.playerStart, 0), 0u) << body;
    EXPECT_EQ(ReadText(Find("Heading")), "Leo");
    // The flag turns the texts to the next language.
    ASSERT_TRUE(Press(h, "GraphInfoButton"));
    h.Step(30);
    ASSERT_TRUE(Press(h, "GraphInfoLanguage"));
    h.Step(2);
    // This checks only that the text changed, not which language came next.
    EXPECT_NE(ReadText(Find("BodyText")), body);
  }
}

TEST(ProgressGraphScene, PracticePlaysTheChosenTypeAndRankAndLeavesEveryPlayersFilesAlone) {
  sb::Harness h(Config(playertest::kPackagedLevels));
  MakeClass(h.dataDir());
  OpenPicker(h);
  // The graph first, so the record holds the last player it read.
  OpenGraph(h);
  ASSERT_TRUE(Press(h, "GraphButton"));
  h.Step(40);
  // Practice keeps its own record in _CustomPlayer inside the same data folder, so that folder is
  // left out of both snapshots.
  const auto before = Snapshot(h.dataDir(), "_CustomPlayer");
  ASSERT_TRUE(Press(h, "CustomGameMode_Button"));
  h.Step(2);
  ASSERT_TRUE(Find("PracticePanel")->activeInHierarchy());
  EXPECT_FALSE(Find("GraphButton")->activeInHierarchy());
  ASSERT_TRUE(Press(h, "GameModeButton4"));  // symmetry, levels 5 and 6
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press(h, "PracticeLevelUp"));  // clamped at level 6
  // The shown level is one above the stored rank: Level 6 here is rank 5 in the checks below.
  EXPECT_EQ(ReadText(Find("PracticeLevelText")), "Level 6");
  ASSERT_TRUE(Press(h, "PracticePlayButton"));
  ASSERT_TRUE(h.StepUntil([] { return sb::SceneManager::activeSceneIndex() == kBuildScene && Data::pI; }, 300));
  h.Step(5);
  PlayerInfo* pI = Data::pI.get();
  EXPECT_EQ(pI->playerName, "_CustomPlayer");
  EXPECT_TRUE(pI->customMode);
  EXPECT_EQ(pI->gameMode, 1);
  EXPECT_EQ(pI->rank, 5);
  EXPECT_EQ(pI->Stars, 0) << "practice starts from a fresh record";
  EXPECT_NE(pI->filePath.find("1_level5"), std::string::npos) << pI->filePath;
  const PlayerData practice =
      PlayerData::FromBytes(sb::File::ReadAllBytes(h.dataDir() + "/_CustomPlayer/Skill.dat"));
  EXPECT_EQ(practice.rank.at(1, 0), 5);
  EXPECT_EQ(practice.stars, 0);
  // Every readable player in the class has a first building time above 0, so any leftover would
  // show here.
  EXPECT_EQ(practice.skillTime.at(0, 0), 0) << "nothing of the last player read travels into practice";
  EXPECT_EQ(Snapshot(h.dataDir(), "_CustomPlayer"), before);
}

TEST(ProgressGraphScene, PracticeDifficultyStaysWithinItsRow) {
  sb::Harness h(Config());
  OpenPicker(h);
  auto* p = Ref::scriptObject->GetComponent<GameModePanelBehaviour>();
  ASSERT_NE(p, nullptr);
  struct Case {
    int button, ups, type, rank;
  };
  // Button 4 starts at rank 4 and one step up gives 5. Button 0 stops at 3 and button 3 at 5
  // despite nine steps. The last case expects 4 without a step, right after button 3 was driven to
  // its top, so pressing a button must start at the bottom of its own range.
  for (const Case& c : std::vector<Case>{{4, 1, 1, 5}, {2, 3, 2, 3}, {0, 9, 0, 3}, {3, 9, 0, 5}, {5, 0, 2, 4}}) {
    p->PressGameModeButton(c.button);
    for (int i = 0; i < c.ups; ++i) p->ChangeDifficulty(1);
    // Starting at -1 makes an output that Chosen leaves unset fail the comparison.
    int type = -1, rank = -1;
    p->Chosen(type, rank);
    EXPECT_EQ(type, c.type) << "button " << c.button;
    EXPECT_EQ(rank, c.rank) << "button " << c.button;
  }
  p->PressGameModeButton(1);
  p->ChangeDifficulty(-1);
  EXPECT_EQ(p->chosenDifficulty, 0);
  // The look arrows: lowering at 0 keeps 0, raising stops at the catalogue's last style.
  auto* look = Ref::scriptObject->GetComponent<PracticeModeShopOptions>();
  ASSERT_NE(look, nullptr);
  // The codes join direction and look: 100 lowers look 0, while 200 and 201 raise looks 0 and 1.
  look->PressArrowButton(100);
  EXPECT_EQ(Ref::pI->overRideShop[0], 0);
  // Forty presses reach the end only while a look has at most 41 styles; a longer catalogue needs
  // more presses here.
  for (int i = 0; i < 40; ++i) look->PressArrowButton(201);
  EXPECT_EQ(Ref::pI->overRideShop[1], PracticeModeShopOptions::StyleCount(1) - 1);
  for (int i = 0; i < 40; ++i) look->PressArrowButton(200);
  EXPECT_EQ(Ref::pI->overRideShop[0], PracticeModeShopOptions::StyleCount(0) - 1);
  ASSERT_TRUE(Press(h, "CustomGameMode_Button"));
  h.Step(2);
  ASSERT_TRUE(Press(h, "PracticeLookUp2"));
  EXPECT_EQ(Ref::pI->overRideShop[2], 1);
  EXPECT_EQ(ReadText(Find("PracticeLookText2")), "Surface 2");
  // Texts count from 1, so index 14, the last of 15 colours, reads Colour 15. It was chosen before
  // the panel opened, so the panel must show earlier choices too.
  EXPECT_EQ(ReadText(Find("PracticeLookText0")), "Colour 15");
}

}  // namespace
