// The level editor's part of the building scene set-up: the editor canvas with its controls, and the ways a made
// level is played (from the editor's play button, or `--play-level FILE`).
//
// Controls on the editor canvas, by object name: the exercise-type toggles "0_BuildingToggle",
// "1_SymmetryToggle" and "2_DeconstructionToggle" (in "TypeToggles"); "GridPlusButton" and "GridMinusButton";
// the sliders "SliderX" and "SliderZ"; "CreateTextFile_Button" (save the level); "PlayModelButton" (play the
// level saved last); "ColorPicker" (the palette block). Texts: "EditorInfo", "EditorMessage", "GridSizeText".
#pragma once

#include <string>
#include <vector>

namespace sb {
class GameObject;
}

namespace scenes {

struct EditorSceneParts {
  sb::GameObject* editorCanvas = nullptr;
  sb::GameObject* canvas3D = nullptr;
  sb::GameObject* scriptObject = nullptr;
  sb::GameObject* pieceHolder = nullptr;
  // The level's own interface that means nothing in the editor (the check button, the home button, the
  // counters): put away while the editor runs.
  std::vector<sb::GameObject*> hideInEditor;
};

// Builds the editor canvas and binds the editor's components on the controller. The canvas is built in every
// start of the building scene; the start-up hides it outside the editor.
void BuildEditorCanvas(const EditorSceneParts& parts);

// Plays a made level file as practice under the throw-away practice profile (no player's progress is touched):
// its exercise type from its first line, rank 0. Returns false with a readable message when the file is missing
// or the game's reader refuses it.
bool PlayMadeLevel(const std::string& path, std::string& error);

// The game run as the level editor (`--editor`): the building scene without a player, and every way back to
// the player-selection scene (after playing a made level) leads back to the editor instead.
void StartEditor();

}  // namespace scenes
