// The world path view: planets, level markers and the ship.
// For now it carries the fields and methods that the start-up and the other components name; its behaviour
// comes with its own work, without changing its callers.
#pragma once

#include <memory>
#include <vector>

#include "platform/Platform.hpp"

class PlayPathUI : public sb::Behaviour<PlayPathUI> {
 public:
  std::vector<std::shared_ptr<sb::Texture>> planets;  // planet pictures; their number enters PlayerInfo.gamePlayCycle
  std::shared_ptr<sb::Texture> curCollectible;
  bool playAnimation = false;  // the level being played is the last of its world
  int levelCount = 10;
  int playedLevels = 0;
  int world = 0;
};
