// Loose ends of a level played through the harness: what is stored after a deconstruction level failed by
// wrong checks, a replay after a win that was never recorded, and more.
#include "GameFixture.hpp"
#include "core/GotoLowerLayer.hpp"
#include "core/GotoUpperLayer.hpp"
#include "core/Clear_Button.hpp"

namespace gametest {
namespace {

// Five wrong checks fail a deconstruction level with no block taken: mistakes without steps. The stored pieces
// never go below zero.
TEST(LooseEnds, ADeconstructionLevelFailedByChecksStoresNoNegativePieces) {
  Game g;
  g.Record({3, 3, 0});
  g.Play();
  ASSERT_TRUE(Data::removePiecesMode);
  for (int i = 0; i < 5; ++i) {
    g.PressCheck();
    g.h.Step(60);
  }
  ASSERT_EQ(Data::Mistakes, 5);
  const Counters c = g.Saved(2);
  EXPECT_EQ(c.failures, 1);
  EXPECT_EQ(c.mistakes, 5);
  EXPECT_EQ(c.pieces, 0);
}

// Rank 1: 2 layers on 3 x 3, layer 1 at (0,0), (1,0), (2,2). The check moves the work up when layer 1 is
// complete; the camera comes up with it, and the down button takes it back to where it started.
TEST(LooseEnds, TheCameraFollowsTheAutomaticRiseToTheNextLayer) {
  Game g;
  g.Record({0}, {1});
  g.Play();
  const float start = Data::mainCamera->transform().position().y;
  g.TapCell(0, 0);
  g.TapCell(1, 0);
  g.TapCell(2, 2);
  ASSERT_EQ(Data::currentLayer, 2);
  g.h.Step(25);
  EXPECT_NEAR(Data::mainCamera->transform().position().y, start + 1, 1e-3f);
  Data::scriptObject->GetComponent<GotoLowerLayer>()->GoToLowerLayer();
  g.h.Step(25);
  EXPECT_NEAR(Data::mainCamera->transform().position().y, start, 1e-3f);
  Data::scriptObject->GetComponent<GotoUpperLayer>()->ButtonAddLayer();
  g.h.Step(25);
  EXPECT_NEAR(Data::mainCamera->transform().position().y, start + 1, 1e-3f);
}

// A symmetry level of two layers on 2 x 2: layer 1 at (0,0) and (1,1), layer 2 at (0,0). The line rises with
// the work when layer 1 is complete, and comes down with the down button.
TEST(LooseEnds, TheSymmetryLineFollowsTheAutomaticRise) {
  LevelFolder levels("symmetry-rise");
  const std::string e = "000000000000", b = "002000000000", sep = LevelFile::kLayerSeparator;
  levels.Write("1_level0", "level1.dat", {"GameMode:1", "001002002002003", b + e, e + b, sep, b + e, e + e, sep,
                                          "End_of_File"});
  Game g(1, levels.root);
  g.Record({3, 0, 0});
  g.Play();
  ASSERT_TRUE(Data::symmetryMode);
  sb::GameObject* line = sb::GameObject::Find("SymmetryLine");
  ASSERT_NE(line, nullptr);
  const float y = line->transform().position().y;
  g.TapCell(0, 0);
  g.TapCell(1, 1);
  ASSERT_EQ(Data::currentLayer, 2);
  EXPECT_NEAR(line->transform().position().y, y + 1, 1e-4f);
  Data::scriptObject->GetComponent<GotoLowerLayer>()->GoToLowerLayer();
  EXPECT_NEAR(line->transform().position().y, y, 1e-4f);
}

// The clear button, small in the bottom left corner far from the check button, starts the level afresh:
// the same level, nothing built, no mistakes, nothing recorded. After a win it does nothing.
TEST(LooseEnds, TheClearButtonStartsTheLevelAfresh) {
  Game g;
  g.Record({0}, {1});
  g.Play();
  sb::GameObject* clear = sb::UiTesting::Find("ClearButton");
  sb::GameObject* check = sb::UiTesting::Find("CheckButton");
  ASSERT_TRUE(clear && check);
  ASSERT_TRUE(clear->activeInHierarchy());
  const sb::Rect c = clear->GetComponent<sb::RectTransform>()->GetScreenRect();
  const sb::Rect k = check->GetComponent<sb::RectTransform>()->GetScreenRect();
  EXPECT_LT(c.width * c.height, 0.25f * k.width * k.height);  // small beside the check button
  EXPECT_LT(c.x + c.width, k.x - sb::Screen::width() / 2);   // on the other side of the screen
  EXPECT_LT(c.y + c.height, 0.25f * static_cast<float>(sb::Screen::height()));

  const std::string level = Data::pI->levelName;
  const auto skill = sb::File::ReadAllBytes(g.Folder() + "/Skill.dat");
  g.TapCell(0, 0);
  g.TapCell(1, 1);  // wrong
  ASSERT_EQ(Data::Mistakes, 1);
  sb::GameObject* controller = Data::scriptObject.get();
  g.Press("ClearButton");
  g.h.Step();
  ASSERT_NE(Data::scriptObject.get(), controller) << "the building scene was not loaded again";
  g.h.Step(kSettleFrames);
  EXPECT_EQ(Data::pI->levelName, level);
  EXPECT_EQ(Game::Block(1, 0, 0), nullptr);
  EXPECT_EQ(Data::Mistakes, 0);
  EXPECT_EQ(Data::placedTotalMembers, 0);
  EXPECT_EQ(sb::File::ReadAllBytes(g.Folder() + "/Skill.dat"), skill);
  EXPECT_TRUE(g.ResultsLog().empty());

  // Won: the panel leads on (its own replay button is the round arrow now); the clear button goes away and
  // does nothing.
  g.TapCell(0, 0);
  g.TapCell(1, 0);
  g.TapCell(2, 2);
  g.TapTop(1, 0, 0);
  g.PressCheck();
  ASSERT_TRUE(Data::levelComplete);
  g.h.Step();
  EXPECT_FALSE(sb::UiTesting::Find("ClearButton")->activeInHierarchy());
  controller = Data::scriptObject.get();
  Data::scriptObject->GetComponent<Clear_Button>()->ClearItems();
  g.h.Step(2);
  EXPECT_EQ(Data::scriptObject.get(), controller);
}

}  // namespace
}  // namespace gametest
