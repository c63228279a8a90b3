// The combo ring, the diamonds and the mistakes ring, played by taps on the first copy level (3 x 3, 7 pieces,
// rank 0, so a full ring is six right blocks in a row).
#include "FinishFixture.hpp"
#include "scoring/ComboBehaviour.hpp"

namespace finish {
namespace {

float RingFill() { return Finish::Ui()->ComboRing()->fillAmount; }

TEST(ComboRing, SixRightBlocksInARowEarnOneDiamondAndTheBalanceShowsIt) {
  Finish g;
  g.Play();
  ASSERT_EQ(Data::pI->rank, 0);
  ASSERT_EQ(Data::comboDiv, 6);
  EXPECT_EQ(Finish::Balance(), "0");
  // The ring is drawn in six segments, one per right block of a full ring.
  EXPECT_NE(sb::UiTesting::Find("Notch5"), nullptr);
  EXPECT_EQ(sb::UiTesting::Find("Notch6"), nullptr);

  g.RightActions(5);
  EXPECT_EQ(Data::Combo, 5);
  EXPECT_NEAR(RingFill(), 5.0f / 6, 1e-4f);
  EXPECT_EQ(Data::pI->Stars, 0);
  EXPECT_TRUE(Finish::Objects("Diamond").empty());

  const float alpha = Finish::Ui()->ComboRing()->color.a;
  // The sixth fills the ring: a diamond rises from the block, the balance goes up by one and shows it.
  ASSERT_TRUE(g.h.TapObject(Finish::Cell(2, 0)));
  g.h.Step(3);
  ASSERT_EQ(Finish::Objects("Diamond").size(), 1u);
  sb::GameObjectRef diamond = Finish::Objects("Diamond")[0];
  const float startY = diamond->transform().position().y;
  EXPECT_NE(diamond->layer, sb::Layers::Default);  // drawn on top by the hint camera, never hit by a tap
  g.h.Step(5);
  ASSERT_TRUE(diamond);
  EXPECT_GT(diamond->transform().position().y, startY + 0.1f);
  g.h.Step(7);
  EXPECT_EQ(Data::pI->Stars, 1);
  EXPECT_EQ(Finish::Balance(), "1");
  EXPECT_NEAR(RingFill(), 1.0f, 1e-4f);

  // The full ring fades out and is empty again, at its own alpha; the diamond is gone.
  g.h.Step(60);
  EXPECT_TRUE(Finish::Objects("Diamond").empty());
  EXPECT_FLOAT_EQ(RingFill(), 0);
  EXPECT_FLOAT_EQ(Finish::Ui()->ComboRing()->color.a, alpha);

  // The seventh starts the ring again from its first segment, and earns nothing.
  g.RightActions(1);
  EXPECT_EQ(Data::Combo, 7);
  EXPECT_NEAR(RingFill(), 1.0f / 6, 1e-4f);
  EXPECT_EQ(Data::pI->Stars, 1);
}

TEST(ComboRing, AMistakeEmptiesTheRingAtOnceAndASegmentStillFillingStaysEmpty) {
  Finish g;
  g.Play();
  g.RightActions(2);
  EXPECT_NEAR(RingFill(), 2.0f / 6, 1e-4f);
  g.Mistake();
  EXPECT_EQ(Data::Combo, 0);
  EXPECT_FLOAT_EQ(RingFill(), 0);

  // A right block, and the next moment a wrong one: the segment that was filling must not come back.
  ASSERT_TRUE(g.h.TapObject(Finish::Cell(0, 2)));
  ASSERT_TRUE(g.h.TapObject(Finish::Cell(1, 1)));
  g.h.Step(kArriveFrames);
  EXPECT_EQ(Data::Combo, 0);
  EXPECT_EQ(Data::Mistakes, 2);
  EXPECT_FLOAT_EQ(RingFill(), 0);
  EXPECT_EQ(Data::pI->Stars, 0);
}

TEST(Diamond, InTheDeconstructionExerciseItRisesFromTheRemovedBlocksPlace) {
  Finish g;
  g.Play();
  auto* combo = Data::scriptObject->GetComponent<ComboBehaviour>();
  Data::removePiecesMode = true;
  combo->pos2 = {5, 1, 2};
  combo->GetDiamond();
  g.h.Step(2);
  ASSERT_EQ(Finish::Objects("Diamond").size(), 1u);
  const sb::Vector3 at = Finish::Objects("Diamond")[0]->transform().position();
  EXPECT_FLOAT_EQ(at.x, 5);
  EXPECT_FLOAT_EQ(at.z, 2);
  EXPECT_GE(at.y, 1);
  Data::removePiecesMode = false;
}

TEST(MistakesRing, ShowsAtTheFirstMistakeAndCountsDownToAFullRing) {
  Finish g;
  g.Play();
  EXPECT_FALSE(Finish::Shown("MistakesBanner"));
  EXPECT_FALSE(Finish::Shown("TrackOfMistakesRing"));
  sb::Image* ring = Finish::Ui()->mistakesBanner.get();
  ASSERT_NE(ring, nullptr);
  const char* left[] = {"4", "3", "2", "1", "0"};
  for (int k = 1; k <= 5; ++k) {
    g.Mistake();
    SCOPED_TRACE(k);
    EXPECT_TRUE(Finish::Shown("MistakesBanner"));
    EXPECT_TRUE(Finish::Shown("TrackOfMistakesRing"));
    EXPECT_EQ(sb::UiTesting::ReadText("MistakesLeft"), left[k - 1]);
    if (k < 5) {
      EXPECT_NEAR(ring->fillAmount, 0.2f * static_cast<float>(k), 0.03f);
    }
  }
  EXPECT_FLOAT_EQ(ring->fillAmount, 1);
}

// Mistakes that come while the ring is still filling for the one before: the ring ends at the mistakes
// made, two fifths for two, and full at the fifth, however close together they come.
TEST(MistakesRing, FillsToTheMistakesMadeWhenTheyComeCloseTogether) {
  for (int gap : {0, 1, 4}) {
    SCOPED_TRACE(gap);
    Finish g;
    g.Play();
    sb::Image* ring = Finish::Ui()->mistakesBanner.get();
    ASSERT_NE(ring, nullptr);
    Data::mistakes = 1;
    g.h.Step(gap);
    Data::mistakes = 2;
    g.h.Step(20);
    EXPECT_NEAR(ring->fillAmount, 0.4f, 1e-4f);
    Data::mistakes = 3;
    g.h.Step(gap);
    Data::mistakes = 4;
    g.h.Step(gap);
    Data::mistakes = 5;
    g.h.Step(20);
    EXPECT_FLOAT_EQ(ring->fillAmount, 1);
  }
}

}  // namespace
}  // namespace finish
