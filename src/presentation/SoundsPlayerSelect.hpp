// The click sounds of the player-selection scene (Ref.sounds): put it on an object of that scene; it takes the
// audio source on the same object at start (adding one when there is none) and the synthesised clicks when the
// scene gives no list. Nearly every button plays 0; the progress graph's buttons play 2 (open) and 3 (close).
//
//   auto* sounds = scriptObject->AddComponent<SoundsPlayerSelect>();
//   button->onClick.AddListener([s = sb::Handle<SoundsPlayerSelect>(sounds)] { if (s) s->Select(0); });
#pragma once

#include <memory>
#include <vector>

#include "platform/Platform.hpp"

class SoundsPlayerSelect : public sb::Behaviour<SoundsPlayerSelect> {
 public:
  std::vector<std::shared_ptr<sb::AudioClip>> select;
  bool soundsEnabled = true;  // the sound setting; the settings switch it
  sb::Handle<sb::AudioSource> SFX;
  float basePitch = 1;

  void Start() override;
  // While sounds are enabled: the volume 0.3, for 0..3 the pitch basePitch, and the clip `sound` if the list
  // has it (an index beyond the list writes one log line and plays nothing).
  void Select(int sound);

  bool WantsUpdate() const override { return false; }

 private:
  void Prepare();
};
