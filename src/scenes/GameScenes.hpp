// The game's scenes: index 0 the player-selection scene (a stand-in until it is built), index 1 the
// building scene. Each scene is built by a function that creates its objects, binds its buttons and
// gives the values the game leaves to the scene set-up.
#pragma once

#include <string>

namespace scenes {

void RegisterGameScenes();

void BuildStandInScene();  // scene 0 for now
void BuildBuildScene();    // scene 1

// Puts the named player's record (the surviving "GameManager" object) in place, creating the player's
// folder, and requests the building scene. Returns false with a readable message for a name that is refused.
bool StartPlayAs(const std::string& playerName, std::string& error);

}  // namespace scenes
