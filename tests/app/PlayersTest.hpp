// What the tests of the players that play by themselves share: running a driver in the harness, and reading
// what the player's skill file says about levels won and failed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/App.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayerData.hpp"

namespace playertest {

inline const std::string kFixtureLevels = std::string(SB_SOURCE_DIR) + "/tests/fixtures/levels";
inline const std::string kPackagedLevels = std::string(SB_SOURCE_DIR) + "/data/levels";

inline sb::HarnessConfig Config(const std::string& levels,
                                sb::RuntimePlatform platform = sb::RuntimePlatform::LinuxPlayer) {
  sb::HarnessConfig c;
  c.levelsDir = levels;
  c.platform = platform;
  return c;
}

// Steps the world with the driver giving its input before each frame, as the program's run loop does, until
// it says it has finished. The frames it took, or -1 when `maxFrames` passed first.
inline int RunDriver(sb::Harness& h, app::Driver& driver, int maxFrames) {
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (driver.Finished()) return frame;
    driver.BeforeFrame(h.world());
    h.Step();
    driver.AfterFrame();
  }
  return -1;
}

struct Outcomes {
  int won = 0, failed = 0;
};

// The wins and failures of every exercise type in the player's skill file.
inline Outcomes FromSkillFile(const sb::Harness& h, const std::string& player) {
  const PlayerData d = PlayerData::FromBytes(sb::File::ReadAllBytes(h.dataDir() + "/" + player + "/Skill.dat"));
  Outcomes o;
  for (int type = 0; type < 3; ++type) {
    o.won += d.rank.at(type, 2);
    o.failed += d.rank.at(type, 3);
  }
  return o;
}

}  // namespace playertest
