// Judges each placed piece, keeps the level time and shows hints. A wrong piece counts a mistake and goes; a
// right one plays its sound and arrives. After every placement, removal and layer change a hint timer starts;
// a player who makes no progress before it runs out is shown where the next piece is missing (or, in the
// deconstruction exercise, the next piece that must go). Two quick mistakes in a row bring a hint at once.
#pragma once

#include "platform/Platform.hpp"

class Effects;

class HintSystem : public sb::Behaviour<HintSystem> {
 public:
  float time = 0;                 // level time in seconds, long idle spells left out
  float highlightDelay = 18;      // seconds without progress before a hint
  sb::GameObjectRef highlighted;  // the cell or block the last hint chose
  sb::Handle<Effects> effects;

  // Tutorial state of the first levels.
  bool camTutorial = false;  // the camera tutorial runs: taps place nothing, no hints
  bool camTutDone = false;   // the camera tutorial has run, or is not to run
  bool breakCamTut = false;
  sb::GameObjectRef tutoHand;       // template of the pointing hand
  sb::GameObjectRef CheckButton;    // the check button (taken from the model check when not set)
  sb::GameObjectRef MouseTutorial;  // template of the mouse picture
  sb::GameObjectRef mouseTuto;

  // At level start and on each layer change (true), and after each placement and removal (false).
  void SkillHandler(bool layerChange);
  // Called right after a new piece is put into the scene; `grid` is what the player tapped.
  void ModelPieceHandler(sb::GameObject* block, sb::GameObject* grid);
  // Called by the mistakes setter each time the mistakes are set.
  void InstantClue();
  // Picks the next missing cell or block (or the next piece to remove) and starts its hint effect.
  void HighlightOneMember();

  // The first level's pointing hand over `block` (a cell or a block) until it is placed or its hint ends.
  void TutoHandPoint(sb::Vector3 pos, sb::GameObject* block);
  // The tutorial's own turn of the models so far, in degrees (the child's turn is measured from it).
  float tutorialTurn() const { return tutTurn_; }
  // The fourth level's camera lesson; starts only when it has neither started nor run in this scene.
  void StartCameraTutorial();

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine KeepTime();
  sb::Routine Delay(float waitTime);
  sb::Routine HighlightWithDelay(float delay);
  sb::Routine InstantClueCheck();
  sb::Routine TeachCheckButton();
  sb::Routine CameraTutorial();
  sb::Routine CheckCamTutConditions();
  sb::Routine TiltPivot(sb::GameObjectRef pivot, float degrees, int frames);
  sb::Routine FadeTutoHand(sb::GameObjectRef hand, int dir);
  sb::Routine TutoHandPointRoutine(sb::Vector3 pos, sb::GameObjectRef block);
  sb::GameObject* MakeHand(sb::Vector3 at);
  void TurnModels(float degrees);
  sb::GameObject* TheCheckButton();

  sb::RoutineHandle teaching_;
  bool firstHintStarted_ = false;  // the first level's early hint has been started
  float tutStartYaw_ = 0;          // the building model's yaw when the camera tutorial began
  float tutTurn_ = 0;              // how far the camera tutorial itself has turned the models
};
