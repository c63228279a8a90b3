// Loose ends of a level played through the harness: what is stored after a deconstruction level failed by
// wrong checks, a replay after a win that was never recorded, and more.
#include "GameFixture.hpp"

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

}  // namespace
}  // namespace gametest
