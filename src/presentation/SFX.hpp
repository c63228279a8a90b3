// The sound and effect settings as the presentation reads them: sounds, music, visual effects and hints, each
// on or off: the running scene's GameSettings once it has read them, otherwise "Settings.dat" itself (a missing
// file, a missing line or a line that is not a number reads as on, as the settings' defaults are).
#pragma once

namespace sfx {

// The settings' indices.
constexpr int kSounds = 3;
constexpr int kHints = 5;
constexpr int kEffects = 6;
constexpr int kMusic = 7;

// The value at `index` (1 when it cannot be read).
int Setting(int index);
inline bool SoundsOn() { return Setting(kSounds) != 0; }
inline bool HintsOn() { return Setting(kHints) != 0; }
inline bool EffectsOn() { return Setting(kEffects) != 0; }
inline bool MusicOn() { return Setting(kMusic) != 0; }

}  // namespace sfx
