// The player's options panel, opened by a long press on the player's entry: remove the player from the list (the
// folder is moved aside, so nothing of the child's is lost) or go back.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class PlayerOptions : public sb::Behaviour<PlayerOptions> {
 public:
  std::string playerName;  // the player whose options are open

  // Shows the panel for this player, with the name in every child of the panel whose name begins "PlayerName".
  void Open(const std::string& name);
  void Remove();
  void Back();
  bool WantsUpdate() const override { return false; }

 private:
  bool removing_ = false;
};
