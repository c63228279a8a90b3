// Practice, from the player-selection scene: the practice button opens a panel where an adult (or a child) picks
// an exercise type and a difficulty, and the play button then plays levels of exactly that kind under the
// throw-away practice profile "_CustomPlayer", which starts from a fresh record every time and never touches any
// player's files (its folder goes whenever the player choice opens again).
//
// Exercise buttons, by object name "GameModeButton0" ... "GameModeButton5": 0, 1, 2 are building, symmetry and
// deconstruction at levels 1 to 4 (ranks 0..3); 3, 4, 5 the same types at levels 5 and 6 (ranks 4 and 5). The
// difficulty is chosen with "PracticeLevelDown" and "PracticeLevelUp" (its value in "PracticeLevelText"), the
// level starts with "PracticePlayButton", and "PracticeCloseButton" closes the panel. The practice button itself
// is "CustomGameMode_Button".
#pragma once

#include <vector>

#include "platform/Platform.hpp"

class GameModePanelBehaviour : public sb::Behaviour<GameModePanelBehaviour> {
 public:
  std::vector<sb::GameObjectRef> gameModeButton;  // the six exercise buttons
  sb::GameObjectRef panel;
  sb::GameObjectRef graphButton, settingsButton, practiceButton;
  sb::GameObjectRef label;
  sb::GameObjectRef levelText;
  int chosenGameMode = 0;
  int chosenDifficulty = 0;
  int chosenTimeLimit = 0;
  std::string playerName = "_CustomPlayer";
  bool starting = false;

  // The difficulty's range for the chosen button: 0..3 for buttons 0..2, 0..1 for buttons 3..5.
  int MaxDifficulty() const { return chosenGameMode < 3 ? 3 : 1; }
  // The exercise type and rank the chosen button and difficulty play, clamped to what exists.
  void Chosen(int& type, int& rank) const;

  void PressGameModeButton(int gameMode);
  void ChangeDifficulty(int by);
  void UpdateSliderValues();
  void PressPlayButton();
  void ToggleActivate();
  void ClosePanel();
  void ActivateButtons(bool activate);
  bool CreateCustomPlayer();

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine Play();
  void ShowLevel();
};

// The practice panel's three look controls: the colour, the pattern and the surface of the blocks in practice,
// each with a lowering and a raising arrow ("PracticeLookDown0" ... "PracticeLookUp2", kind 0 colour, 1 pattern,
// 2 surface) and its value ("PracticeLookText0" ...; the colour also as a swatch "PracticeLookSwatch"). The values go
// into the record's `overRideShop`, which the building scene applies in practice only.
class PracticeModeShopOptions : public sb::Behaviour<PracticeModeShopOptions> {
 public:
  std::vector<sb::Handle<sb::Text>> normalFontSize;  // the value texts, by kind
  sb::Handle<sb::Image> swatch;
  // The number of styles of a kind in the catalogue (never below 1).
  static int StyleCount(int kind);
  // ID below 200 lowers kind ID mod 100, 200 and above raises it; the value stays within the catalogue.
  void PressArrowButton(int ID);
  void Show();
  bool WantsUpdate() const override { return false; }
};

namespace scenes {
// Builds the practice button (returned, not yet placed) and its panel (hidden) on the canvas, and the panel's
// behaviour on the scene's script object.
sb::GameObject* BuildExercisePanel(sb::GameObject* canvas, sb::GameObject* scriptObject, sb::Color colour, float size);
// The panel's body (for the list of panels in front of the drum).
sb::GameObject* ExercisePanelBody(sb::GameObject* scriptObject);
}  // namespace scenes
