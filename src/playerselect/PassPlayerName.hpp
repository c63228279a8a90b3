// Creates a player from the one text field: the typed name is taken as data (trimmed, in capitals, checked) and
// becomes the player's folder; a name that cannot be taken creates nothing and says why, in the scene's language.
#pragma once

#include "platform/Platform.hpp"

class ShowPlayerName;

class PassPlayerName : public sb::Behaviour<PassPlayerName> {
 public:
  sb::Handle<ShowPlayerName> nameShower;
  sb::Handle<sb::InputField> field;

  // Takes the typed name: bound to the end of editing with the Return key (or the keyboard's done key) and to the
  // panel's OK button. On a name that is taken the player's folder is made and the scene loads again, so the
  // list shows the new player; otherwise the panel says why and stays open.
  void SendName();
  // Bound to changes of the field: the panel shows the name as it is typed.
  void UpdateNameShowerName();
  // Opens the name panel with the field ready for typing (the add-player entry).
  void OpenNameInput();
  // Closes the name panel without a new player; the scene loads again, so the list is whole again.
  void Cancel();
  bool IsOpen() const;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

 private:
  bool done_ = false;
  int fieldFont_ = 0;  // the field's own letter size, for a short name  // the scene is loading again: no second name,
                       // no second load
};
