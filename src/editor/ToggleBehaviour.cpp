#include "editor/ToggleBehaviour.hpp"

#include <string_view>

#include "core/Data.hpp"
#include "editor/CreateTextFile.hpp"

// The toggles are switched without calling their handlers back, so there is nothing to feed back and no time
// in which a press is ignored: what the toggles show is always the type that is written.
void ToggleBehaviour::Show(int type) {
  if (!toggleGroup || !updateValues) return;
  updateValues = false;
  const std::string number = std::to_string(type);
  for (sb::GameObject* child : toggleGroup->transform().children()) {
    if (child->IsDestroyed()) continue;
    if (auto* t = child->GetComponent<sb::Toggle>())
      t->SetIsOnWithoutNotify(std::string_view(child->name).starts_with(number));
  }
  updateValues = true;
}

void ToggleBehaviour::WhenToggled(int toggleID) {
  if (!updateValues) return;
  Show(toggleID);
  Data::toggleOn = toggleID;
  if (auto* writer = GetComponent<CreateTextFile>()) writer->gameMode = toggleID;
}

void ToggleBehaviour::SetToggles(int toggleOn) {
  if (!updateValues) return;
  Show(toggleOn);
  if (auto* writer = GetComponent<CreateTextFile>()) writer->gameMode = toggleOn;
}
