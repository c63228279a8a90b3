// The sound effects of the building scene (Data.sounds): one operation per kind of sound, each choosing a
// source, a clip, a volume and a pitch. Five sources sit under the main camera ("SFX_", "SFX2" ... "SFX5").
// Clips the scene does not give are the synthesised ones of art/Clips. A clip index beyond its list plays
// nothing and writes one log line; with `sounds` off every operation returns without a sound.
#pragma once

#include <memory>
#include <vector>

#include "platform/Platform.hpp"

class Sounds_Basic : public sb::Behaviour<Sounds_Basic> {
 public:
  using ClipList = std::vector<std::shared_ptr<sb::AudioClip>>;
  ClipList clips_Success;  // 0 right piece, 1 removed in deconstruction, 3 the rising block, 6 and 7 right piece
                           // (effects on)
  ClipList clips_Fail;     // 0 wrong piece, 1 level failed
  ClipList clips_Neutral;  // 0 neutral tap
  ClipList stars;          // by star 0..2
  ClipList destination;    // world path: 0 the model vanishing, 2 a new step, 3 a destination reached
  ClipList spaceFlight;    // 0 flight, 1 and 2 level-complete whooshes
  ClipList levelComplete;  // 3 layer fall, 4 level complete
  ClipList select;         // 0 button click
  ClipList store;          // 0 bought, 1 cannot afford, 2 owned item chosen, 3 extra diamonds
  ClipList achievements;   // 0 medal pressed
  bool sounds = true;      // sound effects on
  float pitch = 1;         // base pitch
  sb::Handle<sb::AudioSource> SFX, SFX2, SFX3, SFX4, SFX5;

  // Finds the five sources under the main camera (made there when the scene has none), fills the clip lists
  // the scene left empty, and reads the sound setting.
  void GetRefs();
  void Success();
  void Failure(bool levelFailure);
  void Neutral();
  void Select(int sound);
  void Shop(int sound);
  void RiseBlock(float volume, float pitch);
  void Musical(int sound);
  void LevelComplete();
  void Stars(int star, float pitch);
  void Achievements(int sound);
  void ReachDestination(int sound);
  void Effects(int sound);
  // The flight sound on SFX3 for `time` seconds at `pitch`, fading in its second half and then away.
  void FlyShip(float time, float pitch);
  // As FlyShip, with the pitch rising from `startPitch`.
  void FlySweep(float time, float startPitch);

  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine Fly(float time, float pitch, bool sweep);
};
