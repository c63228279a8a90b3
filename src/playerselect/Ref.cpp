/*
 * Fills the scene-wide references from the objects given to this hub, then looks up components
 * through them on request. Awake runs Preparations, so the static lookups give null before it and
 * again once OnDestroy has cleared scriptObject.
 */
#include "playerselect/Ref.hpp"

#include "playerselect/FindPlayers.hpp"
#include "playerselect/TouchControlPlayerSelect.hpp"
#include "presentation/SoundsPlayerSelect.hpp"
#include "progress/GameSettings.hpp"
#include "progress/PlayerInfo.hpp"

void Ref::Awake() { Preparations(gameManager.get()); }

void Ref::OnDestroy() {
  // The scene's objects go with it; nothing of it may be reached from the next scene.
  if (scriptObject.get() == gameObject()) {
    // Cleared only while it still points at this object, so a newer hub that has already
    // registered itself is left alone.
    scriptObject.Reset();
    pI.Reset();
  }
}

void Ref::Preparations(sb::GameObject* gameManagerObject) {
  scriptObject.Reset(gameObject());
  canvas.Reset(Canvas.get());
  // Emptied before the search, so a canvas without such a child leaves no panel from an earlier
  // scene.
  playerOptions.Reset();
  if (sb::GameObject* c = Canvas.get())
    for (sb::GameObject* child : c->transform().children())
      if (!child->IsDestroyed() && child->name.rfind("PlayerOptions", 0) == 0) {
        playerOptions.Reset(child);
        break;
      }
  sounds.Reset(soundsMaster ? soundsMaster->GetComponent<SoundsPlayerSelect>() : nullptr);
  manager.Reset(gameManagerObject);
  pI.Reset(gameManagerObject ? gameManagerObject->GetComponent<PlayerInfo>() : nullptr);
  feedbackPanel.Reset(FeedbackPanel.get());
  loadingIndicator.Reset(LoadingIndicator.get());
  cam.Reset(MainCamera.get());
  canvas3D.Reset(Canvas3D.get());
  settings.Reset(GetComponent<GameSettings>());
  // Stays empty until the review panel registers itself in its own Start.
  reviewGamePanel.Reset();
  if (PlayerInfo* info = pI.get()) info->customMode = false;
}

FindPlayers* Ref::findPlayers() { return scriptObject ? scriptObject->GetComponent<FindPlayers>() : nullptr; }

TouchControlPlayerSelect* Ref::touchControl() {
  return scriptObject ? scriptObject->GetComponent<TouchControlPlayerSelect>() : nullptr;
}

void Ref::PlaySelect() {
  if (SoundsPlayerSelect* s = sounds.get()) s->Select(0);
}
