#include "core/ObjectClick.hpp"

#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "core/ObjectPlacer.hpp"
#include "core/ObjectRemover.hpp"
#include "scoring/VictoryCheck.hpp"

void ObjectClick::OnMouseUpAsButton() {
  if (auto* cam = Data::touchScreenCamera.get())
    if (cam->hasRotated) return;
  // A failed level takes no more taps, even once a drag has given the camera back.
  if (Data::levelComplete || VictoryCheck::LevelFailed() || sb::Input::touchCount() > 1) return;
  sb::GameObject* so = Data::scriptObject.get();
  if (!so) return;
  sb::GameObject* block = gameObject();
  if (!Data::editorMode)
    if (auto* placer = so->GetComponent<ObjectPlacer>()) placer->Procedure(block, {0, 1, 0});
  if (auto* remover = so->GetComponent<ObjectRemover>()) remover->Remove(block);
}
