#include "presentation/SoundsPlayerSelect.hpp"

#include <string>

#include "art/Clips.hpp"
#include "presentation/SFX.hpp"

namespace {
constexpr float kVolume = 0.3f;
}

void SoundsPlayerSelect::Start() {
  Prepare();
  soundsEnabled = sfx::SoundsOn();
}

void SoundsPlayerSelect::Prepare() {
  if (!SFX) {
    SFX = GetComponent<sb::AudioSource>();
    if (!SFX) SFX = gameObject()->AddComponent<sb::AudioSource>();
  }
  if (select.empty()) select = art::PlayerSelectClips();
}

void SoundsPlayerSelect::Select(int sound) {
  // The setting as it stands now, so a toggle in the settings panel is heard (or not) at once.
  if (!soundsEnabled || !sfx::SoundsOn()) return;
  Prepare();  // a button pressed before the first frame still sounds
  SFX->volume = kVolume;
  if (sound >= 0 && sound <= 3) SFX->pitch = basePitch;
  if (sound < 0 || sound >= static_cast<int>(select.size()) || !select[static_cast<size_t>(sound)]) {
    sb::Debug::Log("SoundsPlayerSelect: no clip " + std::to_string(sound) + "; nothing plays.");
    return;
  }
  SFX->clip = select[static_cast<size_t>(sound)];
  SFX->Play();
}
