// The sound effects of the building scene (Data.sounds): one operation per kind of sound, each choosing a
// source, a clip, a volume and a pitch. Five sources sit under the main camera ("SFX_", "SFX2" ... "SFX5").
// Clips the scene does not give are made here: short, soft synthesised sounds.
#pragma once

#include <memory>
#include <vector>

#include "platform/Platform.hpp"

class Sounds_Basic : public sb::Behaviour<Sounds_Basic> {
 public:
  using ClipList = std::vector<std::shared_ptr<sb::AudioClip>>;
  ClipList clips_Success;  // 0 right piece, 1 and 7 its layer, 3 the rising block, 6 right piece (effects on)
  ClipList clips_Fail;     // 0 wrong piece, 1 level failed
  ClipList clips_Neutral;  // 0 neutral tap
  ClipList stars;          // by star 0..2
  ClipList levelComplete;  // 3 layer fall, 4 level complete
  ClipList select;         // 0 button click
  bool sounds = true;      // sound effects on
  float pitch = 1;         // base pitch
  sb::Handle<sb::AudioSource> SFX, SFX2, SFX3, SFX4, SFX5;

  // Finds the five sources under the main camera (made there when the scene has none) and fills the clip lists
  // the scene left empty.
  void GetRefs();
  void Success();
  void Failure(bool levelFailure);
  void Neutral();
  void Select(int sound);
  void RiseBlock(float volume, float pitch);
  void Musical(int sound);
  void LevelComplete();
  void Stars(int star, float pitch);

  bool WantsUpdate() const override { return false; }
};
