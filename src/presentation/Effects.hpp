// The block and interface effects of the building scene (Data.effects). Every effect is a short timed routine
// that callers start and forget; each stops quietly when its object is destroyed meanwhile. What the game's
// rules rely on: a placed block rises half a unit into its place and grows in; a removed block vanishes and is
// destroyed; a block taken away in the editor shrinks away and is destroyed; a wrong tap on a block flashes it
// red and leaves it where it was; a hinted cell or block pulses until its hint ends.
#pragma once

#include "platform/Platform.hpp"

class Effects : public sb::Behaviour<Effects> {
 public:
  bool enableHints = true;  // hint markers allowed (the hint setting clears it)
  bool enableLaser = true;  // rich placing and removing effects allowed (the effects setting clears it)
  float blockSize = 0.9f;   // the normal scale of a block
  sb::Color emissionColor{0, 0.25f, 0.5f, 1};
  sb::GameObjectRef lastPiece;  // the object tapped last for placing

  // A piece arrives: it rises by half a unit and grows to its size.
  void ShootingSpawner(sb::GameObject* block);
  // A removable piece is taken away and destroyed.
  void ShootingEraser(sb::GameObject* block);
  // destroy: the block shrinks away and is destroyed. Otherwise: a red flash and squeeze, the block stays and
  // answers taps again afterwards.
  void BlockShrinker(bool destroy, sb::GameObject* block);
  // A wrong piece on a cell: a red light flashes on the cell.
  void IncorrectGridClick(sb::GameObject* grid);
  // The cell dips and rises back to where it was.
  void BounceGrid(sb::GameObject* trans, float amount);
  // The hint on a cell or block: a gentle pulse of light until its PieceInfo.highlighted is cleared.
  void HighlightBlock(sb::GameObject* block);
  // Interface alpha eased towards a target (the look of this comes with the interface effects).
  void AdjustStartUpTransparency(float targetA);
  void EdgeGlow();
  void SunShafts();

  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine AppearBlock(sb::GameObjectRef block);
  sb::Routine DisappearBlock(sb::GameObjectRef block);
  sb::Routine ShrinkAway(sb::GameObjectRef block);
  sb::Routine RedSqueeze(sb::GameObjectRef block);
  sb::Routine FlashLight(sb::GameObjectRef at);
  sb::Routine Bounce(sb::GameObjectRef trans, float amount);
  sb::Routine Pulse(sb::GameObjectRef block);
};
