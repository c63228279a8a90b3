// The reference hub of the player-selection scene: the scene set-up gives it the scene's main objects, and
// when the scene starts it fills the class-wide fields through which every component of the scene finds the
// others (the building scene has `Data` for the same purpose).
#pragma once

#include "platform/Platform.hpp"

class PlayerInfo;
class GameSettings;
class FindPlayers;
class TouchControlPlayerSelect;
class SoundsPlayerSelect;

class Ref : public sb::Behaviour<Ref> {
 public:
  // Given by the scene set-up.
  sb::GameObjectRef Canvas;
  sb::GameObjectRef soundsMaster;  // carries the scene's sound player
  sb::GameObjectRef FeedbackPanel;
  sb::GameObjectRef LoadingIndicator;
  sb::GameObjectRef MainCamera;
  sb::GameObjectRef Canvas3D;
  sb::GameObjectRef gameManager;  // the scene's own "GameManager" object, with the fresh record

  // Scene-wide, filled by Preparations at every start of the scene.
  static inline sb::GameObjectRef scriptObject;
  static inline sb::GameObjectRef playerOptions;
  static inline sb::GameObjectRef canvas;
  static inline sb::Handle<SoundsPlayerSelect> sounds;
  static inline sb::GameObjectRef manager;
  static inline sb::Handle<PlayerInfo> pI;
  static inline sb::Handle<sb::Component> music;  // set by the music component itself
  static inline sb::GameObjectRef feedbackPanel;
  static inline sb::GameObjectRef loadingIndicator;
  static inline sb::GameObjectRef cam;
  static inline sb::GameObjectRef canvas3D;
  static inline sb::Handle<GameSettings> settings;
  static inline sb::GameObjectRef reviewGamePanel;
  static inline sb::Handle<sb::Component> safeArea;  // set by the safe-area component itself

  // The record's object calls this when it is made (here: this hub's Awake does, with the object the scene set-up
  // names, so the record need not know the scene's hub). Fills the fields above and leaves practice mode.
  void Preparations(sb::GameObject* gameManagerObject);

  // The scene's components that others call most.
  static FindPlayers* findPlayers();
  static TouchControlPlayerSelect* touchControl();
  // Plays the scene's select sound (a soft click; the sound player keeps quiet while the sounds are off).
  static void PlaySelect();

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
};
