#include "platform/Platform.hpp"
#include "progress/ChooseLevel.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerFolders.hpp"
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

// A name given on the command line is taken as a child types it: "Mia" and "MIA" are one child (an existing
// player of either spelling is that player), a blank is no name, and a name a child could not type is refused.
bool StartPlayAsTyped(const std::string& typed, std::string& error) {
  std::string name = PlayerFolders::FindPlayer(PlayerFolders::ListPlayers(), typed);
  if (name.empty()) {
    name = PlayerFolders::Normalise(typed);
    switch (PlayerFolders::CheckName(name)) {
      case PlayerFolders::Refusal::None:
        break;
      case PlayerFolders::Refusal::Empty:
        error = "cannot play as '" + typed + "': a player needs a name";
        return false;
      case PlayerFolders::Refusal::TooLong:
        error = "cannot play as '" + typed + "': a name has at most " + std::to_string(PlayerFolders::kMaxLetters) +
                " letters";
        return false;
      default:
        error = "cannot play as '" + typed +
                "': a name holds letters, numbers and blanks, does not begin with '_' "
                "and does not end with a dot";
        return false;
    }
  }
  return StartPlayAs(name, error);
}

}  // namespace scenes
