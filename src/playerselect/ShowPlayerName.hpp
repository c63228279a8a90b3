// The name panel: the card in which a new player's name is typed, with its heading, the field, the buttons and
// a line for a friendly word when a name cannot be taken.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class ShowPlayerName : public sb::Behaviour<ShowPlayerName> {
 public:
  sb::Handle<sb::Text> playerNameText;  // shows the name as it is typed
  sb::GameObjectRef panel;
  sb::Handle<sb::Text> messageText;  // why a name was not taken

  // Shown on every computer: on a desktop nothing else shows what is typed, and on a phone it keeps the name in
  // sight above the keyboard.
  void ShowPanel();
  void HidePanel();
  void UpdateString(const std::string& name);
  void ShowMessage(const std::string& message);
  bool WantsUpdate() const override { return false; }
};
