#include "editor/ToggleBehaviour.hpp"

void ToggleBehaviour::WhenToggled(int toggleID) {
  (void)toggleID;
}

void ToggleBehaviour::SetToggles(int toggleOn) {
  (void)toggleOn;
}
