// A new player who plays on and on crosses worlds: every tenth win plays the journey to the next planet, and the
// star balance the child sees is the one the skill file keeps, with each world's ten stars in it exactly once.
#include <gtest/gtest.h>

#include <string>

#include "PlayersTest.hpp"
#include "app/Autoplay.hpp"
#include "core/Data.hpp"
#include "platform/Log.hpp"
#include "platform/ui/UiTesting.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerInfo.hpp"
#include "progress/SaveHistory.hpp"
#include "scenes/GameScenes.hpp"

namespace {

TEST(Autoplay, TwentyFiveLevelsCrossTwoWorldsAndTheBalanceIsTheSkillFilesOwn) {
  sb::Harness h(playertest::Config(playertest::kPackagedLevels));
  scenes::RegisterGameScenes();
  std::string error;
  ASSERT_TRUE(scenes::StartPlayAs("Noa", error)) << error;
  sb::LogRing::Clear();
  auto driver = app::MakeAutoplayer(25, 5);
  ASSERT_GE(playertest::RunDriver(h, *driver, 25 * 6000), 0) << "a level was left unfinished";
  ASSERT_GE(driver->levelsWon(), 20) << "too few wins to cross two worlds";

  const auto lines = CreateAndReadData::ReadLines(h.dataDir() + "/Noa/History.dat");
  const int worlds = SaveHistory::ParseCurrentWorld(lines.at(0));
  EXPECT_EQ(worlds, driver->levelsWon() / 10);
  EXPECT_EQ(sb::LogRing::Count("Journey: world 1 reached"), 1);
  EXPECT_EQ(sb::LogRing::Count("Journey: world 2 reached"), 1);

  // The balance: in memory, on the screen and in the skill file alike; the level stars of the records and ten
  // for each world are in it (the rest are combo diamonds), less what the store after each world took.
  int spent = 0;
  for (const sb::LogEntry& e : sb::LogRing::Entries())
    if (const size_t at = e.text.find(" stars, balance "); e.text.starts_with("Shop: bought item") && at != std::string::npos)
      spent += std::stoi(e.text.substr(e.text.rfind(' ', at - 1) + 1));
  EXPECT_EQ(sb::LogRing::Count("Shop: proceed"), worlds);
  const PlayerData file = PlayerData::FromBytes(sb::File::ReadAllBytes(h.dataDir() + "/Noa/Skill.dat"));
  ASSERT_TRUE(Data::pI);
  EXPECT_EQ(file.stars, Data::pI->Stars);
  int levelStars = 0;
  for (size_t i = 1; i < lines.size(); ++i) levelStars += std::stoi(lines[i].substr(lines[i].find('_') + 1));
  EXPECT_GE(file.stars + spent, levelStars + SaveHistory::kWorldStars * worlds);
  EXPECT_LE(file.stars + spent - levelStars - SaveHistory::kWorldStars * worlds, 25 * 10);
}

}  // namespace
