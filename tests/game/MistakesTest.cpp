// Mistakes in the copy exercise: a wrong block goes at once and counts one mistake, an early check costs one,
// and the fifth fails the level once; a failed level takes nothing more.
#include "GameFixture.hpp"
#include "core/GotoLowerLayer.hpp"
#include "core/GotoUpperLayer.hpp"
#include "core/GridClick.hpp"
#include "core/ObjectClick.hpp"

namespace gametest {
namespace {

// Rank 1: 2 layers on 3 x 3, layer 1 at (0,0), (1,0), (2,2), layer 2 at (0,0); five empty cells on layer 1.
struct Mistakes : ::testing::Test {
  Game g;
  void SetUp() override {
    g.Record({0}, {1});
    g.Play();
    ASSERT_EQ(Data::pI->rank, 1);
  }
};

TEST_F(Mistakes, AWrongBlockOnACellGoesAndCountsOne) {
  g.TapCell(0, 0);  // a right one first: the combo runs
  ASSERT_EQ(Data::Combo, 1);
  sb::AudioTesting::Clear();
  g.TapCell(1, 1);
  EXPECT_EQ(Game::Block(1, 1, 1), nullptr);
  EXPECT_EQ(Data::Mistakes, 1);
  EXPECT_EQ(Data::Combo, 0);
  EXPECT_EQ(Game::Placed(1, 1, 1), 0);
  EXPECT_EQ(Data::placedTotalMembers, 1);
  EXPECT_EQ(Data::modelMemberCount, 1);
  EXPECT_EQ(Data::numberOfSteps, 2);
  EXPECT_EQ(sb::AudioTesting::Count("wrong_piece"), 1);
  EXPECT_EQ(Data::model->transform().Find("Pieces1")->childCount(), 1);
  // The cell takes a right block afterwards as before.
  g.TapCell(1, 0);
  EXPECT_NE(Game::Block(1, 1, 0), nullptr);
  EXPECT_EQ(Data::Mistakes, 1);
}

// On top of a block where the target has nothing: the block tapped flashes red and stays.
TEST_F(Mistakes, AWrongBlockOnTopFlashesTheBlockBelowAndGoes) {
  g.TapCell(1, 0);
  g.TapTop(1, 1, 0);  // layer 2 has nothing above (1,0)
  EXPECT_EQ(Game::Block(2, 1, 0), nullptr);
  EXPECT_EQ(Data::Mistakes, 1);
  sb::GameObject* below = Game::Block(1, 1, 0);
  ASSERT_NE(below, nullptr);
  g.h.Step(40);
  EXPECT_NE(Game::Block(1, 1, 0), nullptr);
  EXPECT_TRUE(below->GetComponent<sb::BoxCollider>()->enabled());
  EXPECT_NEAR(below->transform().localScale().x, 0.9f, 1e-4f);
}

TEST_F(Mistakes, AnEarlyCheckCostsOneAndLocksTheButtonAWhile) {
  sb::Light* light = Game::Check()->sceneLight ? Game::Check()->sceneLight->GetComponent<sb::Light>() : nullptr;
  ASSERT_NE(light, nullptr);
  const sb::Color own = light->color;
  sb::AudioTesting::Clear();
  g.PressCheck();
  EXPECT_EQ(Data::Mistakes, 1);
  EXPECT_FALSE(Data::levelComplete);
  EXPECT_EQ(sb::AudioTesting::Count("wrong_piece"), 1);
  auto* button = Game::Check()->checkButton->GetComponent<sb::Button>();
  EXPECT_FALSE(button->interactable);
  g.h.Step(20);
  EXPECT_GT(light->color.r - light->color.g, own.r - own.g);  // redder
  // Pressed again while locked: nothing.
  g.PressCheck();
  EXPECT_EQ(Data::Mistakes, 1);
  g.h.Step(30);
  EXPECT_TRUE(button->interactable);
  // A second wrong check while the light is still red: the light still ends in its own colour.
  g.PressCheck();
  EXPECT_EQ(Data::Mistakes, 2);
  g.h.Step(120);
  EXPECT_EQ(light->color, own);
}

TEST_F(Mistakes, ACheckOnACompleteLayerOnlyMovesUp) {
  g.TapCell(0, 0);
  g.TapCell(1, 0);
  g.TapCell(2, 2);
  ASSERT_EQ(Data::currentLayer, 2);
  Data::scriptObject->GetComponent<GotoLowerLayer>()->GoToLowerLayer();
  ASSERT_EQ(Data::currentLayer, 1);
  g.PressCheck();
  EXPECT_EQ(Data::currentLayer, 2);
  EXPECT_EQ(Data::Mistakes, 0);
}

TEST_F(Mistakes, TheFifthFailsTheLevelOnceAndThenNothingMoreCounts) {
  g.TapCell(0, 0);
  const std::pair<int, int> wrong[] = {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 0}};
  for (auto [x, z] : wrong) {
    ASSERT_FALSE(VictoryCheck::LevelFailed());
    g.TapCell(x, z);
  }
  EXPECT_EQ(Data::Mistakes, 5);
  EXPECT_TRUE(VictoryCheck::LevelFailed());
  const Counters c = g.Saved(0);
  EXPECT_EQ(c.failures, 1);
  EXPECT_EQ(c.wins, 0);
  EXPECT_EQ(c.mistakes, 5);
  EXPECT_EQ(g.LogCount("-level1"), 1);

  // Once the camera is given back (a drag clears its flag), taps, checks and layer buttons still do nothing.
  g.h.Step(120);
  if (auto* cam = Data::touchScreenCamera.get()) cam->hasRotated = false;
  Game::Cell(2, 1)->GetComponent<GridClick>()->OnMouseUpAsButton();
  Game::Cell(1, 0)->GetComponent<GridClick>()->OnMouseUpAsButton();
  Game::Block(1, 0, 0)->GetComponent<ObjectClick>()->OnMouseUpAsButton();
  Game::Check()->CheckButton();
  Data::scriptObject->GetComponent<GotoUpperLayer>()->ButtonAddLayer();
  g.h.Step(5);
  EXPECT_EQ(Data::Mistakes, 5);
  EXPECT_EQ(Game::Block(1, 1, 0), nullptr);
  EXPECT_EQ(Game::Block(2, 0, 0), nullptr);
  EXPECT_EQ(Data::currentLayer, 1);
  EXPECT_FALSE(Game::Check()->won);
  EXPECT_EQ(g.Saved(0).failures, 1);
  EXPECT_EQ(g.Saved(0).wins, 0);
  EXPECT_EQ(g.LogCount("-level1"), 1);
  EXPECT_EQ(g.LogCount("+level1"), 0);
}

// A practice level counts mistakes but never fails.
TEST(PracticeMistakes, NeverFailTheLevel) {
  Game g;
  g.Play(0, /*practice=*/true, 0, 1);
  ASSERT_TRUE(Data::pI->customMode);
  for (auto [x, z] : {std::pair{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}) g.TapCell(x, z);
  EXPECT_EQ(Data::Mistakes, 6);
  EXPECT_FALSE(VictoryCheck::LevelFailed());
  g.TapCell(0, 0);
  EXPECT_NE(Game::Block(1, 0, 0), nullptr);
  EXPECT_EQ(g.Saved(0).failures, 0);
}

}  // namespace
}  // namespace gametest
