// The level editor played through the harness: the building scene opened without a player, a model built by
// taps on the grid, the grid resized, the exercise type chosen, the level saved into the data folder's Models
// folder and played from there to a win, the way a teacher makes a level for a class.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/Data.hpp"
#include "core/GridClick.hpp"
#include "core/LevelFile.hpp"
#include "core/PieceInfo.hpp"
#include "core/SetGridMembers.hpp"
#include "editor/CreateTextFile.hpp"
#include "editor/EditorTexts.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/ui/UiTesting.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/EditorScene.hpp"
#include "scenes/GameScenes.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

constexpr int kSettle = 75;  // the opening zoom
constexpr int kArrive = 25;  // a placed block rising into its place
constexpr int kShrink = 30;  // a removed block shrinking away

struct Editor {
  sb::Harness h;

  explicit Editor(sb::HarnessConfig config = Config()) : h(std::move(config)) {
    scenes::RegisterGameScenes();
    // A fresh start of the game: the editor's grid has the default size and the first exercise type.
    Data::gridX = Data::gridZ = 7;
    Data::toggleOn = 0;
    Open();
  }
  static sb::HarnessConfig Config() {
    sb::HarnessConfig c;
    c.levelsDir = std::string(SB_SOURCE_DIR) + "/tests/fixtures/levels_game";
    return c;
  }
  // The building scene without a player: the editor.
  void Open() {
    h.LoadScene(1);
    h.Step(kSettle);
    ASSERT_TRUE(Data::editorMode);
  }

  std::string Models() const { return h.dataDir() + "/Models"; }
  static CreateTextFile* Writer() { return Data::scriptObject->GetComponent<CreateTextFile>(); }

  static sb::GameObject* Cell(int x, int z, int y) {
    return sb::GameObject::Find("grid_X" + std::to_string(x) + "_Z" + std::to_string(z) + "_Y" + std::to_string(y));
  }
  static sb::GameObject* Block(int y, int x, int z) {
    return sb::GameObject::Find("ModelPieceY" + std::to_string(y) + "X" + std::to_string(x) + "Z" + std::to_string(z));
  }
  void Tap(sb::GameObject* obj, int frames = kArrive) {
    ASSERT_NE(obj, nullptr);
    ASSERT_TRUE(h.TapObject(obj)) << obj->name << " is not on the screen";
    h.Step(frames);
  }
  void TapCell(int x, int z, int y) { Tap(Cell(x, z, y)); }
  void Press(const char* name) { ASSERT_TRUE(sb::UiTesting::Press(h, name)) << name; }
  std::string Message() const { return sb::UiTesting::ReadText("EditorMessage"); }

  // Saves and returns the lines of the file written (empty when nothing was written).
  std::vector<std::string> Save() {
    const std::string before = Writer()->lastWrittenPath;
    Press("CreateTextFile_Button");
    const std::string path = Writer()->lastWrittenPath;
    if (path.empty() || path == before) return {};
    return sb::File::ReadAllLines(path);
  }
};

// Reads what a written file holds with the game's own reader; no block may fail.
LevelFile::Level ReadBack(const std::vector<std::string>& lines) {
  int failures = 0;
  LevelFile::Level level = LevelFile::Read(lines, [&](const std::string&) { ++failures; });
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(level.sawEndMarker);
  return level;
}

int Filled(const LevelFile::Matrix& m) {
  int n = 0;
  for (const auto& layer : m)
    for (const auto& row : layer)
      for (const auto& cell : row) n += cell[0] != 0;
  return n;
}

TEST(LevelEditor, AModelBuiltByTapsIsSavedReadBackAndWonByTaps) {
  Editor e;
  // Layer 1: a row of three, one behind it, and one in the far corner.
  for (auto [x, z] : {std::pair{0, 0}, {1, 0}, {2, 0}, {1, 1}, {6, 6}}) e.TapCell(x, z, 1);
  EXPECT_EQ(Data::modelMemberCount, 5);
  // Layer 2 and layer 3, each on its own grid; the grid below is put away.
  e.Press("LayerUpButton");
  e.h.Step(kArrive);
  EXPECT_FALSE(e.Cell(0, 0, 1));  // hidden, so neither found nor tapped
  // The new layer's tiles over blocks are not drawn, so the blocks below show; they still take the tap.
  EXPECT_FALSE(e.Cell(0, 0, 2)->GetComponent<sb::MeshRenderer>()->enabled());
  EXPECT_TRUE(e.Cell(3, 3, 2)->GetComponent<sb::MeshRenderer>()->enabled());
  for (auto [x, z] : {std::pair{0, 0}, {1, 0}}) e.TapCell(x, z, 2);
  e.Press("LayerUpButton");
  e.h.Step(kArrive);
  e.TapCell(1, 0, 3);
  // The sliders went with the second layer; the plus and minus buttons stay.
  EXPECT_FALSE(sb::UiTesting::Find("SliderX")->activeInHierarchy());
  EXPECT_EQ(Data::modelMemberCount, 8);

  // Back down on the lowest layer (the grids above are put away), a block there is taken away; then the grid
  // shrinks by one and the corner block goes with it, counted out.
  e.Press("LayerDownButton");
  e.Press("LayerDownButton");
  e.h.Step(2 * kArrive);
  EXPECT_EQ(Data::currentLayer, 1);
  EXPECT_FALSE(e.Cell(1, 0, 3));
  e.Tap(e.Block(1, 2, 0), kShrink);
  EXPECT_FALSE(e.Block(1, 2, 0));
  e.Press("GridMinusButton");
  e.h.Step(2);
  EXPECT_EQ(Data::gridX, 6);
  EXPECT_EQ(Data::gridZ, 6);
  EXPECT_FALSE(e.Block(1, 6, 6));
  EXPECT_EQ(Data::modelMemberCount, 6);
  EXPECT_EQ(sb::UiTesting::ReadText("GridSizeText"), "6 × 6");

  const std::vector<std::string> lines = e.Save();
  ASSERT_FALSE(lines.empty()) << e.Message();
  const std::string path = e.Models() + "/level1.dat";
  EXPECT_EQ(e.Writer()->lastWrittenPath, path);
  EXPECT_TRUE(sb::LogRing::Contains("Level written: " + path));
  EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
  EXPECT_EQ(lines[0], "GameMode:0");
  EXPECT_EQ(lines[1], "001003006006006");

  const LevelFile::Level level = ReadBack(lines);
  EXPECT_EQ(level.header.pieces, Filled(level.target));
  const std::vector<std::tuple<int, int, int>> want = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1},
                                                       {2, 0, 0}, {2, 1, 0}, {3, 1, 0}};
  for (auto [y, x, z] : want) EXPECT_EQ(level.target[y - 1][x][z][0], 2) << y << " " << x << " " << z;

  // Played at once from the editor, as practice: a child's taps, layer by layer, then the check button.
  e.Press("PlayModelButton");
  e.h.Step(kSettle);
  ASSERT_FALSE(Data::editorMode);
  ASSERT_TRUE(Data::pI);
  EXPECT_EQ(Data::pI->filePath, path);
  EXPECT_EQ(Data::modelY, 3);
  EXPECT_EQ(Data::gridX, 6);
  for (auto [x, z] : {std::pair{0, 0}, {1, 0}, {1, 1}}) e.TapCell(x, z, 1);
  e.Tap(e.Block(1, 0, 0));
  e.Tap(e.Block(1, 1, 0));
  e.Tap(e.Block(2, 1, 0));
  EXPECT_EQ(Data::Mistakes, 0);
  e.Press("CheckButton");
  EXPECT_TRUE(e.h.StepUntil([] { return Data::levelComplete; }, 30));
}

TEST(LevelEditor, EachSaveTakesANameNoEarlierLevelHas) {
  struct Case {
    int present;  // level1 ... levelN are in the folder already
    std::string expected;
  };
  for (const Case& c : {Case{0, "level1"}, Case{2, "level3"}, Case{99, "level100"}}) {
    Editor e;
    sb::Directory::CreateDirectory(e.Models());
    for (int n = 1; n <= c.present; ++n)
      std::ofstream(e.Models() + "/level" + std::to_string(n) + ".dat") << "made earlier " << n << "\n";
    e.TapCell(3, 3, 1);
    ASSERT_FALSE(e.Save().empty()) << e.Message();
    EXPECT_EQ(e.Writer()->lastWrittenPath, e.Models() + "/" + c.expected + ".dat");
    // What was there stays as it was.
    for (int n = 1; n <= c.present; ++n)
      EXPECT_EQ(sb::File::ReadAllLines(e.Models() + "/level" + std::to_string(n) + ".dat"),
                std::vector<std::string>{"made earlier " + std::to_string(n)});
    // Saving the same model again writes a new level beside it.
    const std::string first = e.Writer()->lastWrittenPath;
    ASSERT_FALSE(e.Save().empty());
    EXPECT_NE(e.Writer()->lastWrittenPath, first);
    EXPECT_TRUE(sb::File::Exists(first));
    EXPECT_EQ(sb::Directory::GetFiles(e.Models()).size(), static_cast<size_t>(c.present + 2));
  }
}

TEST(LevelEditor, ASaveThatCannotBeWrittenSaysSoAndChangesNothing) {
  Editor e;
  // A regular file where the Models folder would be: no one, not even the system's administrator, can make a
  // folder or a file inside it.
  sb::File::WriteAllLines(e.Models(), {"not a folder"});
  e.TapCell(2, 2, 1);
  e.TapCell(3, 2, 1);
  sb::LogRing::Clear();
  EXPECT_TRUE(e.Save().empty());
  EXPECT_TRUE(e.Writer()->lastWrittenPath.empty());
  EXPECT_EQ(e.Message().rfind(editor::Fill(editor::TextIn("editor.failed", 1), {""}), 0), 0u) << e.Message();
  EXPECT_TRUE(sb::LogRing::ContainsSubstring("Error on module CreateTextFile, fileWriter. Error: "));
  EXPECT_FALSE(sb::LogRing::ContainsSubstring("Level written"));
  EXPECT_EQ(sb::File::ReadAllLines(e.Models()), std::vector<std::string>{"not a folder"});
  for (const std::string& f : sb::Directory::GetFiles(e.h.dataDir()))  // no half-written file left beside it
    if (sb::Path::GetFileName(f).rfind("Models", 0) == 0) {
      EXPECT_EQ(f, e.Models());
    }
  // The model is still there to be saved once the folder is free, and there is nothing to play yet.
  EXPECT_TRUE(e.Block(1, 2, 2) && e.Block(1, 3, 2));
  e.Press("PlayModelButton");
  e.h.Step(2);
  EXPECT_TRUE(Data::editorMode);
  EXPECT_EQ(e.Message(), editor::TextIn("editor.savefirst", 1));
  sb::File::Delete(e.Models());
  const std::vector<std::string> lines = e.Save();
  ASSERT_FALSE(lines.empty()) << e.Message();
  EXPECT_EQ(ReadBack(lines).header.pieces, 2);
}

TEST(LevelEditor, TheExerciseTypeTogglesGiveTheFirstLine) {
  struct Case {
    std::vector<const char*> presses;  // in this order, one right after another
    std::string firstLine;
  };
  const std::vector<Case> cases = {
      {{}, "GameMode:0"},
      {{"1_SymmetryToggle"}, "GameMode:1"},
      {{"2_DeconstructionToggle"}, "GameMode:2"},
      // Quick presses, well inside a fifth of a second: what shows is what is written.
      {{"2_DeconstructionToggle", "1_SymmetryToggle"}, "GameMode:1"},
      {{"1_SymmetryToggle", "0_BuildingToggle"}, "GameMode:0"},
      {{"1_SymmetryToggle", "1_SymmetryToggle"}, "GameMode:1"},
  };
  for (const Case& c : cases) {
    Editor e;
    for (const char* name : c.presses) e.Press(name);
    int on = 0;
    for (const char* name : {"0_BuildingToggle", "1_SymmetryToggle", "2_DeconstructionToggle"}) {
      auto* toggle = sb::UiTesting::Find(name)->GetComponent<sb::Toggle>();
      on += toggle->isOn();
      if (toggle->isOn()) {
        EXPECT_EQ(std::string(name).substr(0, 1), c.firstLine.substr(9)) << name;
      }
    }
    EXPECT_EQ(on, 1);
    e.TapCell(0, 0, 1);
    const std::vector<std::string> lines = e.Save();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.firstLine);
  }
}

TEST(LevelEditor, TheCountWrittenIsTheCellsFilledWhenTheLevelIsSaved) {
  Editor e;
  e.TapCell(0, 0, 1);
  // A tap that reaches the cell under a block (the block usually takes it, and goes) puts no second block there.
  e.Cell(0, 0, 1)->GetComponent<GridClick>()->OnMouseUpAsButton();
  e.h.Step(kArrive);
  EXPECT_EQ(sb::GameObject::FindGameObjectsWithTag("ModelPiece").size(), 1u);
  EXPECT_EQ(Data::modelMemberCount, 1);
  e.TapCell(4, 5, 1);
  std::vector<std::string> lines = e.Save();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[1].substr(12), "002");
  // A block taken away after a save is gone from the next save, even while it is still shrinking away.
  e.Tap(e.Block(1, 4, 5), 1);
  lines = e.Save();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[1], "001001007007001");
  EXPECT_EQ(Filled(ReadBack(lines).target), 1);
  // An empty model is not a level: nothing is written and the editor says why.
  e.h.Step(kShrink);
  e.Tap(e.Block(1, 0, 0), kShrink);
  EXPECT_TRUE(e.Save().empty());
  EXPECT_EQ(e.Message(), editor::TextIn("editor.empty", 1));
}

TEST(LevelEditor, TheGridStaysWithinWhatALevelCanHold) {
  Editor e;
  // Plus stops at 15 cells, minus at 1, each with a word to the designer.
  for (int i = 0; i < 10; ++i) e.Press("GridPlusButton");
  EXPECT_EQ(Data::gridX, 15);
  EXPECT_EQ(Data::gridZ, 15);
  EXPECT_EQ(e.Message(), editor::TextIn("editor.gridmax", 1));
  EXPECT_TRUE(e.Cell(14, 14, 1));
  int cells = 0, named = 0;
  for (sb::GameObject* cell : sb::GameObject::FindGameObjectsWithTag("Layer")) {
    ++cells;
    named += cell->name == "grid_X14_Z3_Y1";
  }
  EXPECT_EQ(cells, 15 * 15);
  EXPECT_EQ(named, 1);
  // The sliders set the sides apart, within the same range.
  auto* sx = sb::UiTesting::Find("SliderX")->GetComponent<sb::Slider>();
  auto* sz = sb::UiTesting::Find("SliderZ")->GetComponent<sb::Slider>();
  EXPECT_EQ(sx->value(), 15);
  EXPECT_EQ(sz->maxValue(), 15);
  sz->SetValue(1);
  e.h.Step(2);
  EXPECT_EQ(Data::gridZ, 1);
  EXPECT_TRUE(e.Cell(14, 0, 1));
  EXPECT_FALSE(e.Cell(0, 1, 1));
  e.Press("GridPlusButton");  // the other side is at the largest: nothing grows past it
  EXPECT_EQ(Data::gridZ, 1);
  e.Press("GridMinusButton");
  EXPECT_EQ(Data::gridX, 15);
  EXPECT_EQ(e.Message(), editor::TextIn("editor.gridmin", 1));
  sx->SetValue(3);
  sz->SetValue(2);
  e.h.Step(2);
  EXPECT_EQ(Data::gridX, 3);
  EXPECT_EQ(Data::gridZ, 2);
  e.TapCell(2, 1, 1);
  ASSERT_FALSE(e.Save().empty());
  EXPECT_EQ(sb::File::ReadAllLines(e.Writer()->lastWrittenPath)[1], "001001003002001");

  // No more than 15 layers.
  for (int i = 0; i < 16; ++i) e.Press("LayerUpButton");
  EXPECT_EQ(Data::currentLayer, 15);
  EXPECT_EQ(e.Message(), editor::TextIn("editor.layermax", 1));
  e.h.Step(kArrive);
  e.TapCell(0, 0, 15);
  const std::vector<std::string> lines = e.Save();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(ReadBack(lines).header.layers, 15);
}

TEST(LevelEditor, EveryEditorTextIsInEnglishSpanishAndFinnish) {
  for (const std::string& role : editor::Roles()) {
    const std::string en = editor::TextIn(role, 1), es = editor::TextIn(role, 2), fi = editor::TextIn(role, 3);
    EXPECT_FALSE(en.empty() || es.empty() || fi.empty()) << role;
    EXPECT_NE(en, role) << role;
    EXPECT_NE(es, en) << role;
    EXPECT_NE(fi, en) << role;
  }
  EXPECT_EQ(editor::TextIn("editor.save", 3), "Tallenna taso");
  EXPECT_EQ(editor::TextIn("editor.saved", 2), "Guardado como {1}\n{2}");
  EXPECT_EQ(editor::TextIn("editor.save", 0), "Save level");  // not chosen yet: English
  EXPECT_EQ(editor::Fill("Saved as {1}\n{2}", {"level3", "/x/Models/level3.dat"}),
            "Saved as level3\n/x/Models/level3.dat");
}

TEST(LevelEditor, ALevelHidesTheEditorAndAMadeLevelFileIsPlayedAsPractice) {
  Editor e;
  e.TapCell(1, 1, 1);
  e.Press("1_SymmetryToggle");
  ASSERT_FALSE(e.Save().empty());
  const std::string path = e.Writer()->lastWrittenPath;
  std::string error;
  ASSERT_TRUE(scenes::PlayMadeLevel(path, error)) << error;
  e.h.Step(kSettle);
  ASSERT_FALSE(Data::editorMode);
  EXPECT_TRUE(Data::symmetryMode);
  EXPECT_TRUE(Data::pI->customMode);
  EXPECT_EQ(Data::pI->playerName, "_CustomPlayer");
  EXPECT_FALSE(Data::editorCanvas->activeSelf());
  EXPECT_FALSE(sb::GameObject::Find("ColorPalette"));
  EXPECT_TRUE(sb::UiTesting::Find("CheckButton")->activeInHierarchy());
  // A file the game's reader refuses is not played.
  sb::File::WriteAllLines(e.Models() + "/broken.dat", {"GameMode:0", "001000007007001", "End_of_File"});
  EXPECT_FALSE(scenes::PlayMadeLevel(e.Models() + "/broken.dat", error));
  EXPECT_NE(error.find("layers"), std::string::npos) << error;
  EXPECT_FALSE(scenes::PlayMadeLevel(e.Models() + "/missing.dat", error));
}

TEST(LevelEditor, BackFromPlayingAMadeLevelTheEditorGoesOnWithIt) {
  sb::Harness h(Editor::Config());
  scenes::RegisterGameScenes();
  Data::toggleOn = 0;
  scenes::StartEditor();  // as `starblocks --editor`
  h.Step(kSettle);
  ASSERT_TRUE(Data::editorMode);
  auto tap = [&](sb::GameObject* o) {
    ASSERT_TRUE(o && h.TapObject(o));
    h.Step(kArrive);
  };
  ASSERT_TRUE(sb::UiTesting::Press(h, "GridMinusButton"));
  ASSERT_TRUE(sb::UiTesting::Press(h, "2_DeconstructionToggle"));
  tap(Editor::Cell(0, 0, 1));
  tap(Editor::Cell(2, 1, 1));
  ASSERT_TRUE(sb::UiTesting::Press(h, "LayerUpButton"));
  h.Step(kArrive);
  tap(Editor::Cell(2, 1, 2));
  ASSERT_TRUE(sb::UiTesting::Press(h, "CreateTextFile_Button"));
  const std::string path = Editor::Writer()->lastWrittenPath;
  ASSERT_FALSE(path.empty());
  const std::vector<std::string> saved = sb::File::ReadAllLines(path);

  ASSERT_TRUE(sb::UiTesting::Press(h, "PlayModelButton"));
  h.Step(kSettle);
  ASSERT_FALSE(Data::editorMode);
  EXPECT_TRUE(Data::removePiecesMode);
  EXPECT_TRUE(sb::Directory::Exists(h.dataDir() + "/_CustomPlayer"));
  sb::SceneManager::LoadScene(0);  // where the home button and going on from the result panel lead
  h.Step(3);
  h.Step(kSettle);
  ASSERT_TRUE(Data::editorMode);
  EXPECT_FALSE(sb::GameObject::FindWithTag("GameManager"));
  EXPECT_FALSE(sb::Directory::Exists(h.dataDir() + "/_CustomPlayer"));
  EXPECT_EQ(Data::gridX, 6);
  EXPECT_EQ(Data::layerCount, 2);
  EXPECT_TRUE(Editor::Block(1, 0, 0) && Editor::Block(1, 2, 1) && Editor::Block(2, 2, 1));
  EXPECT_EQ(Data::modelMemberCount, 3);
  EXPECT_TRUE(sb::UiTesting::Find("2_DeconstructionToggle")->GetComponent<sb::Toggle>()->isOn());
  EXPECT_EQ(sb::UiTesting::ReadText("EditorMessage"), editor::Fill(editor::TextIn("editor.reopened", 1), {"level1"}));
  // "Play it" plays it again at once; a save writes the same level under a new name.
  EXPECT_EQ(Editor::Writer()->lastWrittenPath, path);
  ASSERT_TRUE(sb::UiTesting::Press(h, "CreateTextFile_Button"));
  EXPECT_NE(Editor::Writer()->lastWrittenPath, path);
  EXPECT_EQ(sb::File::ReadAllLines(Editor::Writer()->lastWrittenPath), saved);
}

TEST(LevelEditor, ThePaletteBlockChangesColourAtEachPress) {
  Editor e;
  sb::GameObject* shown = sb::GameObject::Find("ShownPiece");
  ASSERT_TRUE(shown);
  EXPECT_NE(shown->tag, "ModelPiece");  // never part of the model
  auto colour = [&] { return shown->GetComponent<sb::MeshRenderer>()->material()->color(); };
  const sb::Color first = colour();
  e.Press("ColorPicker");
  EXPECT_NE(colour(), first);
  for (int i = 0; i < 5; ++i) e.Press("ColorPicker");
  EXPECT_EQ(colour(), first);  // round the six colours and back
  e.TapCell(0, 0, 1);
  const std::vector<std::string> lines = e.Save();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(ReadBack(lines).header.pieces, 1);
}

}  // namespace
