#include "playerselect/OnLoad.hpp"

#include <algorithm>

#include "playerselect/FindPlayers.hpp"
#include "playerselect/Languages.hpp"
#include "playerselect/LoadingIndicator.hpp"
#include "playerselect/Ref.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayerFolders.hpp"

namespace {
constexpr int kTargetFrameRate = 60;
constexpr int kPlayerSelectScene = 0;
constexpr float kLoadingFontOfHeight = 1.0f / 18.0f;

bool IsDesktopEditor() {
  const sb::RuntimePlatform p = sb::Application::platform();
  return p == sb::RuntimePlatform::WindowsEditor || p == sb::RuntimePlatform::OSXEditor ||
         p == sb::RuntimePlatform::LinuxEditor;
}
}  // namespace

void OnLoad::Awake() {
  sb::QualitySettings::SetVSyncCount(0);
  sb::Application::SetTargetFrameRate(kTargetFrameRate);
}

void OnLoad::Start() {
  // The practice profile lives only until the scene is loaded again.
  const std::string practice = sb::Path::Combine(sb::Application::persistentDataPath(), PlayerFolders::kPracticeFolder);
  try {
    if (sb::Directory::Exists(practice)) sb::Directory::Delete(practice, true);
  } catch (const std::exception& e) {
    sb::Debug::LogWarning(std::string("Could not clear the practice profile: ") + e.what());
  }
  Ref::reviewGamePanel.Reset();
  if (FindPlayers* finder = GetComponent<FindPlayers>()) finder->ListPlayers();
  if (GameSettings* settings = GetComponent<GameSettings>()) {
    // Read once per scene: the scene set-up may have read them already to build the settings panel.
    if (GameSettings::Active() != settings) settings->GetSettings();
    settings->ApplySettings();
  }
  // The loading text in the stored language (the scene's other texts follow it through LanguagePlayerSelect, and
  // at the very first start the language choice comes in front of everything).
  if (Ref::loadingIndicator)
    if (auto* li = Ref::loadingIndicator->GetComponent<LoadingIndicator>()) {
      li->SwapLanguage(lang::Language());
      if (li->txt)
        li->txt->fontSize = static_cast<int>(static_cast<float>(sb::Screen::height()) * kLoadingFontOfHeight);
    }
  if (sb::GameObject* b = removePlayersButton.get()) b->SetActive(IsDesktopEditor());
  if (playerDataButton) StartRoutine(GraphButtonPause());
}

sb::Routine OnLoad::GraphButtonPause() {
  sb::Button* b = playerDataButton ? playerDataButton->GetComponent<sb::Button>() : nullptr;
  if (!b) co_return;
  sb::Handle<sb::Button> button(b);
  button->interactable = false;
  co_await sb::WaitForSeconds{kGraphButtonPause};
  if (button) button->interactable = true;
}

void OnLoad::RemovePlayersButton() {
  if (!IsDesktopEditor()) return;
  const std::string data = sb::Application::persistentDataPath();
  // Only players' folders and removed players' folders: what else the data folder holds stays.
  for (const std::string& path : sb::Directory::GetDirectories(data)) {
    const std::string name = sb::Path::GetFileName(path);
    const std::vector<std::string> players = PlayerFolders::ListPlayers(data);
    const bool player = std::find(players.begin(), players.end(), name) != players.end();
    if (player || name.rfind(PlayerFolders::kRemovedPrefix, 0) == 0) {
      try {
        sb::Directory::Delete(path, true);
      } catch (const std::exception& e) {
        sb::Debug::LogWarning(std::string("Could not remove a player: ") + e.what());
      }
    }
  }
  sb::SceneManager::LoadScene(kPlayerSelectScene);
}
