// The building scene's start-up: when the controller object is created it builds the objects that hold the
// model, reads the player record, reads the level, builds the grid and the target for the exercise type, sets
// the camera and starts the opening effects. The exercise set-ups (copy, symmetry, deconstruction) and their
// rank variations are its methods too.
#pragma once

#include "platform/Platform.hpp"

class CreateGrid;

class AwakeScripts : public sb::Behaviour<AwakeScripts> {
 public:
  sb::GameObjectRef cameraAnchor;
  sb::GameObjectRef mainCamera;
  float cameraHeight = 0;
  sb::GameObjectRef nextLevelButton;  // shown in the desktop editor build
  sb::GameObjectRef starSystem;       // template of the opening star effect
  sb::GameObjectRef modelingParent;   // "Model" and "InfoItems" are made under it
  sb::GameObjectRef separationLine;   // template of the symmetry line
  sb::GameObjectRef dirSpot;          // template of the orientation marks
  sb::GameObjectRef editorCanvas;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  // The exercise set-ups, each given the controller's CreateGrid.
  void gameMode_CopyModel(CreateGrid* createGrid);
  void gameMode_Symmetry(CreateGrid* createGrid);
  void gameMode_RemovePieces(CreateGrid* createGrid);
  // Makes the target model tappable as a whole.
  void AddInfoCollider(sb::GameObject* items);
  // The timed rank variations: point symmetry, and the turned grid.
  void FlipSymmetryLine();
  void TurnInfoModel();

 private:
  void StartUp();
  void CameraControls();
  void OpeningStars();
};
