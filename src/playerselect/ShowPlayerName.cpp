/*
 * Shows and hides the name card and fills its two texts; each call does nothing if its target is
 * gone.
 */
#include "playerselect/ShowPlayerName.hpp"

void ShowPlayerName::ShowPanel() {
  // Clears the message left from the previous opening.
  ShowMessage("");
  if (sb::GameObject* p = panel.get()) {
    p->SetActive(true);
    p->transform().SetAsLastSibling();
  }
}

void ShowPlayerName::HidePanel() {
  if (sb::GameObject* p = panel.get()) p->SetActive(false);
}

void ShowPlayerName::UpdateString(const std::string& name) {
  if (sb::Text* t = playerNameText.get()) t->text = name;
}

void ShowPlayerName::ShowMessage(const std::string& message) {
  if (sb::Text* t = messageText.get()) {
    t->text = message;
    // An empty message hides the line itself.
    t->gameObject()->SetActive(!message.empty());
  }
}
