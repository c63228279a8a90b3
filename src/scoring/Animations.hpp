// Kip, the game's mascot, comments on the end of a level: at a won level Kip peeks in at a random screen edge and
// slides away; after a failed level Kip glides into view to encourage the child. When the child leaves the block
// shop the shuttle flies off and the building scene loads anew.
#pragma once

#include <memory>

#include "platform/Platform.hpp"

class Animations : public sb::Behaviour<Animations> {
 public:
  sb::GameObjectRef mascotEncourageAni;  // template: a sprite standing in the 3D scene
  sb::GameObjectRef mascotEdgePeekAni;   // template: an interface image
  sb::GameObjectRef canvas;              // the interface canvas that receives the peeking mascot
  // The peeking mascot's picture mirrored, for the left edge: the interface draws no mirrored pictures (a negative
  // scale reads as a half turn), so the mirror image is a picture of its own.
  std::shared_ptr<sb::Sprite> mirroredPeek;
  sb::GameObjectRef shuttle;  // the shop's space ship image (handed over by the shop)
  bool flightDone = false;

  // 1: Kip encourages (after a failed level); 2: Kip peeks in (at a won level); other numbers do nothing.
  void Animation(int animationID);
  // The shuttle's flight from the shop (once per scene).
  void MascotFlight();
  void SendSpaceShip(sb::GameObject* spaceShip);
  // The two interface objects that move during the flight.
  void GetItems(sb::GameObject*& planet, sb::GameObject*& cube);

  // Where the peeking mascot goes for a draw v in [0, 1): 0 left, 1 right, 2 top, 3 bottom.
  static int EdgeFor(float v);

  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine MascotEdgePeek();
  sb::Routine MascotEncourage();
  sb::Routine MascotFlightRoutine();
};
