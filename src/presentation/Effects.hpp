// The block and interface effects of the building scene (Data.effects). Every effect is a short timed routine
// that callers start and forget; each stops quietly when its object is destroyed meanwhile.
//
// What they tell the child: a placed block drops in with a beam of light and glows blue; a removed block bursts
// into eight small cubes (or, with the effects setting off, shrinks away); a wrong block on a block flashes red
// and squeezes; a wrong block on a cell flashes a red light there; the hinted cell or block gets a marker that
// grows, rests and pulses until the hint ends; a diamond makes the screen edge glow and the sun shafts swell.
//
// The effects setting (`enableLaser`) chooses the rich or the plain variant of placing and removing and switches
// the edge glow and the shafts off; the hint setting (`enableHints`) switches the hint markers off. Whatever
// the variant, a block that had its own material for a glow gets the shared block material back, so the blocks
// of a level stay a handful of draws.
#pragma once

#include <memory>
#include <vector>

#include "platform/Platform.hpp"

class Effects : public sb::Behaviour<Effects> {
 public:
  sb::GameObjectRef cubeTransferGood;  // beam column shown when a piece is placed (effects on)
  sb::GameObjectRef cubeTransferBad;   // beam column shown when a piece is removed (effects on)
  std::shared_ptr<sb::Material> blockMat;  // the standard block material (the piece template's, at start)
  bool returnMat = true;
  sb::GameObjectRef pieceHolder;  // holder of the piece templates (Data::pieceHolder when not given)
  sb::Color emissionColor{0, 0.25f, 0.5f, 1};
  float blockSize = 0.9f;   // the normal scale of a block
  bool enableHints = true;  // hint markers allowed (the hint setting clears it)
  bool enableLaser = true;  // rich placing and removing effects allowed (the effects setting clears it)
  sb::GameObjectRef lastPiece;  // the object tapped last for placing
  sb::Color edgeHilight{0.55f, 0.85f, 1.0f, 0.9f};  // the screen edge's glow at a diamond
  int laserDelay = 2;                                // frames before a removed block bursts
  sb::GameObjectRef hiLight;                         // a point light, copied for flashes
  std::vector<sb::Handle<sb::Image>> fadeAtStart;    // interface images eased to half alpha at start, full at victory
  std::vector<sb::Handle<sb::Text>> fadeAtStartText; // interface texts named with them (kept at full alpha)
  sb::GameObjectRef screenEdge;                      // full-screen image of the edge glow
  bool sunShafts = true;                             // cleared for the scene when the frame rate is too low
  sb::GameObjectRef blockHint;                       // the marker put around a hinted block
  sb::GameObjectRef wrongGhost;                      // the picture of a wrong block that shakes its head and goes

  // A piece arrives: drop-in with a beam and a blue glow (plain: it rises half a unit and grows in).
  void ShootingSpawner(sb::GameObject* block);
  // A removable piece is taken away: it bursts into cubes (plain: it shrinks away); it is destroyed.
  void ShootingEraser(sb::GameObject* block);
  // destroy: a green glow and the block shrinks away and is destroyed. Otherwise: a red flash and squeeze, the
  // block stays and answers taps again afterwards.
  void BlockShrinker(bool destroy, sb::GameObject* block);
  // A wrong piece on a cell: a red light flashes on the cell, and a red picture of the block shakes its head
  // there and shrinks away.
  void IncorrectGridClick(sb::GameObject* grid);
  // The cell dips and rises back to where it was.
  void BounceGrid(sb::GameObject* trans, float amount);
  // The hint on a cell (its "Inner" marker) or a block (a marker around it), until PieceInfo.highlighted clears.
  void HighlightBlock(sb::GameObject* block);
  // A light flash at the item: blue when correct, red when not; larger and cyan at a combo diamond.
  void HighlightItem(sb::GameObject* item, bool correct, bool hint);
  // The screen edge glows once (effects on), and is left as it was before.
  void EdgeGlow();
  // The light shafts swell and fade (effects on, and only while the frame rate allows).
  void SunShafts();
  // An image fades out (to alpha 0) or in (to 1) over `frames` frames.
  void FadeImage(sb::Image* img, int frames, bool fadeOut);
  // The images of fadeAtStart ease to the alpha `targetA` (after half a second when it is below 1).
  void AdjustStartUpTransparency(float targetA);

  void Start() override;
  bool WantsUpdate() const override { return false; }

  // The routines, for the effects that build on one another.
  sb::Routine Emission(bool destroy, sb::GameObjectRef block, int frames);
  sb::Routine ReturnMaterial(sb::GameObjectRef block);
  sb::Routine AppearBlock(sb::GameObjectRef block);
  sb::Routine DisappearBlock(sb::GameObjectRef block);
  sb::Routine DroppedBlockAnimation(sb::GameObjectRef block, int n);
  sb::Routine ExplodeBlock(sb::GameObjectRef block);
  sb::Routine ClearGridHint(sb::GameObjectRef cell);
  sb::Routine ClearBlockHint(sb::GameObjectRef block);
  sb::Routine DiminishBlockHint(sb::GameObjectRef marker);

 private:
  sb::Routine Spawn(sb::GameObjectRef block);
  sb::Routine EraseBeam(sb::GameObjectRef block);
  sb::Routine Shrink(bool destroy, sb::GameObjectRef block);
  sb::Routine IncorrectFlash(sb::GameObjectRef grid);
  sb::Routine WrongGhost(sb::GameObjectRef grid);
  sb::Routine Bounce(sb::GameObjectRef trans, float amount);
  sb::Routine Flash(sb::GameObjectRef item, bool correct);
  sb::Routine Glow();
  sb::Routine Shafts();
  sb::Routine Fade(sb::Handle<sb::Image> img, int frames, bool fadeOut);
  sb::Routine Transparency(float targetA);
  sb::GameObject* MakeLight(sb::Vector3 at, sb::Transform* parent);
  bool edgeGlowing_ = false;
};
