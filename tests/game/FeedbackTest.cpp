// What a child sees and hears around the blocks: the sounds of a right piece with the effects setting on and
// off, and the target model bobbing when tapped.
#include "GameFixture.hpp"
#include "presentation/Sounds_Basic.hpp"

namespace gametest {
namespace {

TEST(Feedback, ARightPieceSoundsLayeredWithEffectsOnAndPlainWithThemOff) {
  Game g;
  g.Record({0}, {1});
  g.Play();
  sb::AudioTesting::Clear();
  g.TapCell(0, 0);
  EXPECT_EQ(sb::AudioTesting::Count("success"), 1);
  EXPECT_EQ(sb::AudioTesting::Count("success_sparkle"), 1);
  EXPECT_FLOAT_EQ(sb::AudioTesting::Last("success")->pitch, 1.2f);

  Data::effects->enableLaser = false;
  sb::AudioTesting::Clear();
  g.TapCell(1, 0);
  EXPECT_EQ(sb::AudioTesting::Count("success"), 1);
  EXPECT_FLOAT_EQ(sb::AudioTesting::Last("success")->pitch, 1.0f);
  EXPECT_EQ(sb::AudioTesting::Count("success_sparkle"), 0);

  // With sounds off nothing plays, and the game goes on.
  Data::sounds->sounds = false;
  sb::AudioTesting::Clear();
  g.TapCell(2, 2);
  g.TapCell(1, 1);
  EXPECT_TRUE(sb::AudioTesting::Log().empty());
  EXPECT_EQ(Data::placedTotalMembers, 3);
  EXPECT_EQ(Data::Mistakes, 1);
}

TEST(Feedback, TappingTheTargetBobsItAndPutsItBack) {
  Game g;
  g.Record({0}, {1});
  g.Play();
  sb::GameObject* info = Data::infoModel.get();
  const sb::Vector3 start = info->transform().position();
  sb::AudioTesting::Clear();
  ASSERT_TRUE(g.h.TapObject(info));
  EXPECT_EQ(sb::AudioTesting::Count("neutral"), 1);
  g.h.Step(10);
  EXPECT_NE(info->transform().position(), start);
  g.h.Step(40);
  EXPECT_NEAR(info->transform().position().y, start.y, 1e-4f);
  EXPECT_EQ(Data::Mistakes, 0);
  EXPECT_EQ(Data::numberOfSteps, 0);
}

}  // namespace
}  // namespace gametest
