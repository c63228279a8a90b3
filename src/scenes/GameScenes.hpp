// The game's scenes: index 0 the player-selection scene, index 1 the building scene. Each scene is built by a
// function that creates its objects, binds its buttons and gives the values the game leaves to the scene set-up.
#pragma once

#include <string>

namespace sb {
class GameObject;
}

namespace scenes {

void RegisterGameScenes();

void BuildPlayerSelectScene();  // scene 0
void BuildBuildScene();         // scene 1
// The renderer's measuring scene: 300 blocks on a 10 x 10 grid, shadows, light shafts and a full interface.
void BuildStandInScene();
// The player-selection scene's scenery: the space backdrop and a little house of blocks on a grid, seen on the
// right half of the screen. Returns the main camera.
sb::GameObject* BuildPickerScenery();

// Puts the named player's record (the surviving "GameManager" object) in place, creating the player's
// folder, and requests the building scene. Returns false with a readable message for a name that is refused.
bool StartPlayAs(const std::string& playerName, std::string& error);
// The same for a name as a child would type it (the command line's --play-as): trimmed, in capitals, checked by
// the rules for a new player's name, and matched to an existing player in any case.
bool StartPlayAsTyped(const std::string& typed, std::string& error);

}  // namespace scenes
