// The level editor's exercise-type toggles: the children of `toggleGroup`, each named from its exercise type
// number ("0_BuildingToggle", "1_SymmetryToggle", "2_DeconstructionToggle"). Exactly one is on, and it says
// which type the written level is (its first line, "GameMode:<type>").
#pragma once

#include "platform/Platform.hpp"

class ToggleBehaviour : public sb::Behaviour<ToggleBehaviour> {
 public:
  sb::GameObjectRef toggleGroup;
  bool updateValues = true;  // false while this component switches the toggles itself

  // A toggle of the group was switched on.
  void WhenToggled(int toggleID);
  // At start-up: the toggle of this type on, the others off.
  void SetToggles(int toggleOn);

  bool WantsUpdate() const override { return false; }

 private:
  void Show(int type);
};
