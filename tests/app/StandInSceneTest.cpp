// The first scene a child sees: its play button leads into the first level.

#include <gtest/gtest.h>

#include <string>

#include "PlayersTest.hpp"
#include "core/Data.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/ui/UiTesting.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

TEST(StandInScene, ThePlayButtonStartsTheFirstLevel) {
  sb::Harness h(playertest::Config(playertest::kFixtureLevels));
  scenes::RegisterGameScenes();
  h.LoadScene(0);
  // A first start asks for the language before anything else can be pressed.
  EXPECT_FALSE(sb::UiTesting::Press(h, "PlayButton"));
  ASSERT_TRUE(sb::UiTesting::Press(h, "ChooseLanguageProceed"));
  h.Step();
  ASSERT_TRUE(sb::UiTesting::Press(h, "PlayButton"));
  ASSERT_TRUE(h.StepUntil([] { return sb::SceneManager::activeSceneIndex() == 1; }, 10));
  h.Step(2);
  ASSERT_NE(Data::pI, nullptr);
  EXPECT_EQ(Data::pI->playerName, "Player");
  EXPECT_TRUE(Data::pI->sequence);
  EXPECT_TRUE(sb::File::Exists(h.dataDir() + "/Player/Skill.dat"));
  EXPECT_NE(sb::GameObject::Find("grid_X0_Z0_Y1"), nullptr);
}
