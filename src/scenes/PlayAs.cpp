#include "platform/Platform.hpp"
#include "progress/ChooseLevel.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace scenes {

namespace {
constexpr int kBuildScene = 1;
}

// What the player-selection scene does when a player is picked: the surviving "GameManager" object with the
// player's record and the level chooser, levels following one another, and the building scene next.
bool StartPlayAs(const std::string& playerName, std::string& error) {
  std::string why;
  if (!PlayerInfo::IsSafePlayerName(playerName, &why)) {
    error = "cannot play as '" + playerName + "': " + why;
    return false;
  }
  try {
    sb::Directory::CreateDirectory(sb::Path::Combine(sb::Application::persistentDataPath(), playerName));
  } catch (const std::exception& e) {
    error = "cannot make the folder of player '" + playerName + "': " + e.what();
    return false;
  }
  sb::GameObject* gm = sb::GameObject::Create("GameManager");
  gm->tag = "GameManager";
  auto* info = gm->AddComponent<PlayerInfo>();
  gm->AddComponent<ChooseLevel>();
  gm->AddComponent<CreateAndReadData>();
  sb::DontDestroyOnLoad(gm);
  info->originalGameManager = true;
  info->playerName = playerName;
  info->sequence = true;
  sb::SceneManager::LoadScene(kBuildScene);
  return true;
}

}  // namespace scenes
