/*
 * A tap goes first to the placer on the script object, whatever the mode. Only in the removal mode
 * does the handler carry on to the sound and the bounce, and it stops short of them if the camera
 * reports a rotation or the level is over.
 */
#include "core/GridClick.hpp"

#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "core/ObjectPlacer.hpp"
#include "presentation/Effects.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

constexpr float kBounceAmount = 0.25f;
constexpr float kBounceVolume = 0.3f;
constexpr float kBouncePitch = 1.2f;

}  // namespace

void GridClick::OnMouseUpAsButton() {
  sb::GameObject* so = Data::scriptObject.get();
  if (auto* placer = so ? so->GetComponent<ObjectPlacer>() : nullptr) placer->Procedure(gameObject(), {0, 0, 0});
  if (!Data::removePiecesMode) return;
  if (auto* cam = Data::touchScreenCamera.get())
    if (cam->hasRotated) return;
  // Once the level is over the grid stays still.
  if (Data::levelComplete || VictoryCheck::LevelFailed()) return;
  if (auto* s = Data::sounds.get()) s->RiseBlock(kBounceVolume, kBouncePitch);
  if (auto* e = Data::effects.get()) e->BounceGrid(gameObject(), kBounceAmount);
}
