// The building scene's own interface around the building: the combo ring, the mistakes ring and the balance
// counter while building; the victory panel and the fail panel with their buttons; the home button, the screen
// edge, the loading indicator and the mascot; and the scene values of the building-scene camera.
#pragma once

namespace sb {
class GameObject;
}

namespace scenes {

// Builds these panels on the interface canvas and gives the components on the controller object (UIScript,
// ComboBehaviour, VictoryPanelBehaviour, FailPanelBehaviour, QuitModelingButton, Animations) and on the main camera
// (TouchScreenCamera, ComputerCamera) the scene objects and values they use. Call it from the scene builder once
// the canvas, the controller object with its components and the main camera exist; a null argument leaves out
// what needs it.
//
// Buttons, by object name: "NextButton" and "ReplayButton" on the victory panel, "FailContinueButton" on the fail
// panel, "HomeButton" at the top right at all times (a home button the scene made already is bound, not doubled).
// The indicators sit in a row at the top right, left of the home button.
void BuildScenePanels(sb::GameObject* uiCanvas, sb::GameObject* scriptObject, sb::GameObject* mainCamera);

}  // namespace scenes
