// The world path's strip at the left of the building scene: the progress panel with its start and destination
// planets, and the pictures the path draws with (planets, markers, the trail, the ship, the collectibles).
#pragma once

namespace sb {
class GameObject;
}

namespace scenes {

// Builds the strip on the interface canvas and gives the PlayPathUI on the controller object its objects and
// pictures, with the result panels' star groups ("VictoryStars", "FailStars") and the balance icon
// ("BalanceIcon") when the canvas has them. Call it after the scene's panels are built.
//
// Objects, by name: "Progress" (the strip; drag it up or down in the left part of the screen), "StartPlanet",
// "DestinationPlanet" (with "DestinationMark"), on the start planet the markers "AstEmpty<n>" (won) and
// "AstFilled<n>" (ahead), the trail pieces "Line" and the ship "SpaceShip".
void BuildWorldPath(sb::GameObject* uiCanvas, sb::GameObject* scriptObject);

}  // namespace scenes
