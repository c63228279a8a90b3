// The stuck player's hint: it points at a missing piece after the hint delay, ends when that piece is placed,
// comes at once after two quick mistakes, and in deconstruction points at a piece that must go. The level
// clock leaves long idle spells out.
#include "GameFixture.hpp"
#include "core/GotoLowerLayer.hpp"
#include "core/GotoUpperLayer.hpp"

namespace gametest {
namespace {

constexpr int kHintFrames = 18 * kFramesPerSecond + 60;  // the hint delay, and a little more for its timer's steps

// The chosen object's column on `layer` has a target piece and no placed one.
void ExpectPointsAtMissingPiece(sb::GameObject* chosen, int layer) {
  ASSERT_NE(chosen, nullptr);
  auto* info = chosen->GetComponent<PieceInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_NE(Data::gridMembers->Layer[1][layer - 1][info->x][info->z][0], 0) << chosen->name;
  EXPECT_EQ(Data::gridMembers->Layer[0][layer - 1][info->x][info->z][0], 0) << chosen->name;
  EXPECT_TRUE(info->highlighted);
}

// Rank 1: 2 layers on 3 x 3, layer 1 at (0,0), (1,0), (2,2), layer 2 at (0,0).
struct Hints : ::testing::Test {
  Game g;
  void SetUp() override {
    g.Record({0}, {1});
    g.Play();
  }
};

TEST_F(Hints, AStuckPlayerIsShownAMissingCellThenTheBlockToBuildOn) {
  g.TapCell(2, 2);
  g.h.Step(kHintFrames - 200);
  EXPECT_FALSE(Game::Hints()->highlighted);  // not before the delay
  g.h.Step(200);
  sb::GameObject* hinted = Game::Hints()->highlighted.get();
  ExpectPointsAtMissingPiece(hinted, 1);
  EXPECT_TRUE(std::string(hinted->name).starts_with("grid_"));

  EXPECT_EQ(hinted, Game::Cell(1, 0));  // the last missing one in the grid's order

  // Placing the hinted piece ends the hint.
  g.TapCell(1, 0);
  EXPECT_FALSE(hinted->GetComponent<PieceInfo>()->highlighted);

  // Layer 2 is built on layer 1's blocks: the hint shows the block to put the missing piece on, also after
  // the player went down and up again with the buttons.
  g.TapCell(0, 0);
  ASSERT_EQ(Data::currentLayer, 2);
  Data::scriptObject->GetComponent<GotoLowerLayer>()->GoToLowerLayer();
  Data::scriptObject->GetComponent<GotoUpperLayer>()->ButtonAddLayer();
  ASSERT_EQ(Data::currentLayer, 2);
  g.h.Step(kHintFrames);
  hinted = Game::Hints()->highlighted.get();
  ExpectPointsAtMissingPiece(hinted, 2);
  EXPECT_EQ(hinted, Game::Block(1, 0, 0));
}

TEST_F(Hints, ARightPieceRestartsTheWaitAWrongOneDoesNot) {
  g.h.Step(12 * kFramesPerSecond);
  g.TapCell(0, 0);  // right: the wait starts again
  g.h.Step(12 * kFramesPerSecond);
  EXPECT_FALSE(Game::Hints()->highlighted);
  g.TapCell(1, 1);  // wrong: the wait goes on
  g.h.Step(7 * kFramesPerSecond);
  EXPECT_TRUE(Game::Hints()->highlighted);
}

TEST_F(Hints, TwoQuickMistakesBringAHintAtOnce) {
  g.TapCell(1, 1);
  EXPECT_FALSE(Game::Hints()->highlighted);
  g.TapCell(0, 1);
  g.h.Step(5);
  ExpectPointsAtMissingPiece(Game::Hints()->highlighted.get(), 1);
}

TEST_F(Hints, TwoMistakesFarApartBringNone) {
  // The start-up's reset of the mistakes of an earlier level starts a watcher of its own: let it end first.
  g.h.Step(4 * kFramesPerSecond);
  g.TapCell(1, 1);
  g.h.Step(4 * kFramesPerSecond);
  g.TapCell(0, 1);
  g.h.Step(5);
  EXPECT_FALSE(Game::Hints()->highlighted);
}

TEST_F(Hints, WithHintsOffNothingLightsUpButTheChoiceIsRecorded) {
  Data::effects->enableHints = false;
  g.TapCell(1, 1);
  g.TapCell(0, 1);
  g.h.Step(5);
  ASSERT_TRUE(Game::Hints()->highlighted);
  EXPECT_FALSE(Game::Hints()->highlighted->GetComponent<PieceInfo>()->highlighted);
  EXPECT_EQ(Data::Mistakes, 2);
}

// About ten seconds of an idle spell count in the level time.
TEST_F(Hints, TheLevelClockLeavesLongIdleSpellsOut) {
  g.TapCell(0, 0);
  const float before = Game::Hints()->time;
  g.h.Step(25 * kFramesPerSecond);
  g.TapCell(1, 0);
  const float counted = Game::Hints()->time - before;
  EXPECT_GT(counted, 8.0f);
  EXPECT_LT(counted, 12.0f);
}

TEST(FirstLevelHint, ComesSoonAndThenAfterTwoSeconds) {
  Game g;
  g.Play();
  // 1.5 s after the start (the scene has settled for a little over a second already).
  g.h.Step(40);
  ExpectPointsAtMissingPiece(Game::Hints()->highlighted.get(), 1);
  auto* info = Game::Hints()->highlighted->GetComponent<PieceInfo>();
  g.TapCell(info->x, info->z);
  sb::GameObject* last = Game::Hints()->highlighted.get();
  g.h.Step(4 * kFramesPerSecond);  // 2 s of hint timer, in steps of whole frames
  EXPECT_NE(Game::Hints()->highlighted.get(), last);
  ExpectPointsAtMissingPiece(Game::Hints()->highlighted.get(), 1);
}

// Wrong blocks before the first right one start no further early hints: after the right block the next hint
// still waits its two seconds.
TEST(FirstLevelHint, WrongBlocksBeforeTheFirstRightOneStartNoMoreHints) {
  Game g;
  g.Play();
  g.h.Step(40);
  sb::GameObject* first = Game::Hints()->highlighted.get();
  ExpectPointsAtMissingPiece(first, 1);
  g.TapCell(0, 1);  // wrong
  g.TapCell(1, 0);  // wrong
  ASSERT_EQ(Data::Mistakes, 2);
  auto* info = first->GetComponent<PieceInfo>();
  g.TapCell(info->x, info->z);  // right
  ASSERT_EQ(Data::placedTotalMembers, 1);
  g.h.Step(kFramesPerSecond);  // a second later: the next hint has not come yet
  EXPECT_EQ(Game::Hints()->highlighted.get(), first);
  g.h.Step(2 * kFramesPerSecond);
  EXPECT_NE(Game::Hints()->highlighted.get(), first);
  ExpectPointsAtMissingPiece(Game::Hints()->highlighted.get(), 1);
}

// One layer on 2 x 2: extras at (1,0) and (0,1).
TEST(DeconstructionHint, PointsAtAnExtraPieceAndMovesOnWhenItGoes) {
  Game g;
  g.Record({3, 3, 0});
  g.Play();
  g.h.Step(3 * kFramesPerSecond);  // the first level of the rank: a hint 2 s after the start
  sb::GameObject* hinted = Game::Hints()->highlighted.get();
  ASSERT_NE(hinted, nullptr);
  EXPECT_TRUE(std::string(hinted->name).starts_with("ExtraPiece")) << hinted->name;
  g.Tap(hinted);
  g.h.Step(3 * kFramesPerSecond);
  sb::GameObject* next = Game::Hints()->highlighted.get();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, hinted);
  EXPECT_TRUE(std::string(next->name).starts_with("ExtraPiece")) << next->name;
}

}  // namespace
}  // namespace gametest
