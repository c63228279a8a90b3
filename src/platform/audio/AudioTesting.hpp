// What played, for tests: every Play, one-shot, stop and pause, with the clip's name, volume, pitch and game time.
// Recorded with and without a sound device (the last 4096 entries).
//
//   AudioTesting::Clear();
//   h.TapObject(cell);
//   EXPECT_EQ(AudioTesting::Count("success"), 1);
//   EXPECT_FLOAT_EQ(AudioTesting::Last("success")->pitch, 1.2f);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"

namespace sb::AudioTesting {

enum class Kind { Play, OneShot, AtPoint, Stop, Pause, UnPause };

struct Played {
  Kind kind = Kind::Play;
  std::string clip;    // the clip's name ("" for a stop or pause of a source without a clip)
  std::string source;  // name of the source's object ("" for PlayClipAtPoint)
  float volume = 1;    // as heard: clamped to 0..1, 0 when muted; a one-shot's includes its volume scale
  float pitch = 1;
  bool loop = false;
  Vector3 position{0, 0, 0};  // PlayClipAtPoint only
  float time = 0;             // Time::time() when it happened
  int frame = 0;
};

const std::vector<Played>& Log();
void Clear();
// Entries of one kind (Play by default) of the clip with this name.
std::vector<Played> Of(std::string_view clip, Kind kind = Kind::Play);
int Count(std::string_view clip, Kind kind = Kind::Play);
// The last entry of that kind for the clip, or null.
const Played* Last(std::string_view clip, Kind kind = Kind::Play);

// Recording (the audio code calls it).
void Record(Played p);

}  // namespace sb::AudioTesting
