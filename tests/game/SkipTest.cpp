// The practice skip button ends the level once, however often it is pressed before the next level loads.
#include "GameFixture.hpp"

namespace gametest {
namespace {

TEST(PracticeSkip, PressedTwiceEndsTheLevelOnce) {
  Game g;
  g.Play(0, /*practice=*/true, 0, 1);
  ASSERT_TRUE(Data::pI->customMode);
  const int passed = Data::pI->sequenceState;
  VictoryCheck* check = Game::Check();
  const sb::GameObjectRef level = Data::scriptObject;
  check->JumpToNext(true);
  check->JumpToNext(true);
  g.h.Step(20);
  check->JumpToNext(true);
  // The building area slides away, then the next level loads.
  ASSERT_TRUE(g.h.StepUntil([&] { return !level; }, 120));
  EXPECT_EQ(Data::pI->sequenceState, passed + 1);
  EXPECT_EQ(g.LogCount("+level1"), 1);
  EXPECT_EQ(g.Saved(0).wins, 1);
}

// A skip marks the level with 100 mistakes, which does not fail it (only the exact maximum does).
TEST(Skip, OutsidePracticeEndsAtOnceWithoutFailing) {
  Game g;
  g.Record({0}, {1});
  g.Play();
  VictoryCheck* check = Game::Check();
  check->JumpToNext(true);
  check->JumpToNext(true);
  EXPECT_EQ(Data::Mistakes, 100);
  EXPECT_TRUE(Data::levelComplete);
  EXPECT_EQ(g.Saved(0).failures, 0);
  EXPECT_EQ(g.Saved(0).wins, 1);
  EXPECT_EQ(g.LogCount("+level1"), 1);
  EXPECT_EQ(Data::pI->sequenceState, 1);
  g.h.Step();
  EXPECT_EQ(sb::SceneManager::activeSceneIndex(), 1);
  EXPECT_EQ(Data::Mistakes, 0);  // a fresh level
}

}  // namespace
}  // namespace gametest
