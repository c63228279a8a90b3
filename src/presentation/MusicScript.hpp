// The background music: one object tagged "Music" that lives from the first scene to the end of the program.
// Its calm loop is made by the synthesiser in small steps, after the first frame and only once the music is
// wanted, and it loops for as long as the music setting is on. Each scene has its own music object for the case that it is the first scene to load;
// when one already plays, the new one gives way: the first object stays the one music (the singleton), later
// ones destroy themselves without registering, and the scene's hubs are pointed at the singleton.
#pragma once

#include "platform/Platform.hpp"

class MusicScript : public sb::Behaviour<MusicScript> {
 public:
  sb::Handle<sb::AudioSource> source;     // the audio source on this object, taken at start
  std::shared_ptr<sb::AudioClip> clip;    // the loop (made after the first frame when the scene gives none)
  float volume = 0.35f;                   // the music's own volume: it sits well under the sound effects

  // The one music of the program, or null before the first music object has started.
  static MusicScript* Instance();
  // Makes a scene's music object ("Music", tagged "Music", with its source and this component).
  static sb::GameObject* CreateMusicObject();

  // Plays the loop when the source is not playing: tries up to 10 times, 0.5 s apart, until it has a clip.
  void StartMusic();
  // Plays (true) or stops (false).
  void ToggleMusic(bool activate);
  // Fades out over 60 frames, pauses for `time` seconds, then (with the music setting still on) resumes and
  // fades back in over 120 frames. Nothing when the music is not playing.
  void FadeMusicFor(float time);
  // Starts or stops the music by the music setting (at every scene start and after the setting changes).
  void FollowSetting();
  bool fading() const { return fading_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine MakeLoop();
  sb::Routine TryStart();
  sb::Routine Fade(float time);
  void Register();
  sb::RoutineHandle starting_;
  bool fading_ = false;
  bool making_ = false;  // the loop is being made
};
