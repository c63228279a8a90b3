/*
 * Shows the shared options panel for one player and carries out the removal. Open stores the name
 * that Remove later acts on, so it has to come first. A successful removal loads the scene again,
 * while a failed one only closes the panel.
 */
#include "playerselect/PlayerOptions.hpp"

#include "playerselect/Ref.hpp"
#include "progress/PlayerFolders.hpp"

namespace {
constexpr int kPlayerSelectScene = 0;

void NameTexts(sb::Transform& t, const std::string& name) {
  for (sb::GameObject* c : t.children()) {
    if (c->IsDestroyed()) continue;
    // A prefix match, so a child named "PlayerNameShadow" would get the name too.
    if (c->name.rfind("PlayerName", 0) == 0)
      if (auto* text = c->GetComponent<sb::Text>()) text->text = name;
    NameTexts(c->transform(), name);
  }
}
}  // namespace

void PlayerOptions::Open(const std::string& name) {
  playerName = name;
  sb::GameObject* panel = Ref::playerOptions.get();
  if (!panel) return;
  NameTexts(panel->transform(), name);
  panel->SetActive(true);
  panel->transform().SetAsLastSibling();
  Ref::PlaySelect();
}

void PlayerOptions::Remove() {
  if (removing_) return;
  std::string why;
  if (!PlayerFolders::RemovePlayer(playerName, &why)) {
    sb::Debug::LogWarning("Player not removed: " + why);
    Back();
    return;
  }
  // Set only after success: further presses are ignored until the scene is replaced, while a
  // failed removal can be tried again.
  removing_ = true;
  sb::Debug::Log("Player removed: " + playerName);
  Ref::PlaySelect();
  sb::SceneManager::LoadScene(kPlayerSelectScene);
}

void PlayerOptions::Back() {
  if (sb::GameObject* panel = Ref::playerOptions.get()) panel->SetActive(false);
}
