// The exercise set-ups of the building scene's start-up (methods of AwakeScripts): how the target is shown and
// how the player's grid starts for copying, symmetry and deconstruction. They are built with the grids and
// models; until then a level starts with its matrix read and nothing built.
#include "core/AwakeScripts.hpp"
#include "core/CreateGrid.hpp"

void AwakeScripts::gameMode_CopyModel(CreateGrid* createGrid) { (void)createGrid; }

void AwakeScripts::gameMode_Symmetry(CreateGrid* createGrid) { (void)createGrid; }

void AwakeScripts::gameMode_RemovePieces(CreateGrid* createGrid) { (void)createGrid; }

void AwakeScripts::AddInfoCollider(sb::GameObject* items) { (void)items; }

void AwakeScripts::FlipSymmetryLine() {}

void AwakeScripts::TurnInfoModel() {}
