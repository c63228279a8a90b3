// Lists the players (the folders of the data folder) and builds the rolling list of the player-selection
// scene from them: one entry per player, in the shared sorted order, and the add-player entry last.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.hpp"

class FindPlayers : public sb::Behaviour<FindPlayers> {
 public:
  sb::GameObjectRef playerPicker;  // template of one entry (inactive)
  sb::GameObjectRef canvas;
  sb::GameObjectRef drawGraphIco;  // the progress graph button's icon, hidden without players
  std::shared_ptr<sb::Sprite> addPlayerImage;
  int playerCount = 0;
  std::vector<sb::GameObjectRef> playerPickers;  // the entries, the add-player entry last
  sb::GameObjectRef addPlayerButton;
  int maxLength = 15;              // longest name shown whole
  int playerLengthForControl = 1;  // fewest players for which the list can be scrolled
  // The entries' colours by index (the progress graph gives the players' colours once it is in the scene).
  std::vector<sb::Color> colors;

  // The list's step, a fraction of the screen width from one entry to the next.
  static constexpr float kListStep = 0.10062499f;
  static constexpr const char* kAddPlayer = "__AddPlayer";

  // The players, in the one sorted order every list of players uses.
  void ReturnPlayerNames(std::vector<std::string>& names) const;
  void ListPlayers();

  bool WantsUpdate() const override { return false; }

 private:
  sb::GameObject* MakeEntry(sb::GameObject* parent, int index, const std::string& pickerName, float x, float W,
                            float H);
};
