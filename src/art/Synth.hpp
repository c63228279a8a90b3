// The game's small synthesiser: soft oscillators, envelopes and a gentle low-pass filter that turn written notes
// into mono samples. Every sound and the music are made with it. Plain C++, deterministic on every machine.
//
//   synth::Buffer b(0.4f);                                  // 0.4 s of silence
//   b.Add({.wave = synth::Wave::Bell, .freq = 1046.5f, .start = 0, .length = 0.3f, .amp = 0.5f});
//   b.Finish(0.6f);                                         // fade the tail, and a peak no higher than 0.6
//   auto clip = sb::AudioClip::Create("chime", b.Take(), synth::kRate);
#pragma once

#include <cstdint>
#include <vector>

namespace art::synth {

constexpr int kRate = 22050;  // samples per second: plenty for soft sounds, half the memory of CD rate

enum class Wave {
  Sine,      // pure and round
  Triangle,  // a little woodier than a sine (odd harmonics falling fast)
  Warm,      // a sine with a soft octave and twelfth: a gentle organ-like tone
  Bell,      // a sine with a quickly fading inharmonic partial: glassy, like a small bell
  Pluck,     // bright at the start, round at the end: a soft harp or marimba
  Noise,     // breath: white noise, always used through the filter
};

// Attack, decay and release in seconds; sustain as a share of the peak. The note's length includes its decay
// and sustain; the release follows after the length.
struct Envelope {
  float attack = 0.006f;  // never shorter than a few milliseconds: no clicks
  float decay = 0.12f;
  float sustain = 0.5f;
  float release = 0.08f;
};

struct Note {
  Wave wave = Wave::Sine;
  float freq = 440;       // Hz at the start
  float freqEnd = 0;      // Hz at the end of the length (0: the same as freq): a glide
  float start = 0;        // seconds into the buffer
  float length = 0.2f;    // seconds before the release
  float amp = 0.5f;       // peak of the envelope
  Envelope env{};
  float vibrato = 0;      // depth in semitones (a slow 5 Hz wobble)
  float cutoff = 0;       // Hz of a one-pole low-pass on this note (0: none); with a glide it moves to cutoffEnd
  float cutoffEnd = 0;
  uint32_t seed = 1;      // for Noise
};

// The loudness of an envelope at `t` seconds after the note's start (0 before, 0 after the release).
float EnvelopeAt(const Envelope& e, float length, float t);
// A note's length with its release.
inline float Duration(const Note& n) { return n.length + n.env.release; }
// A note's frequency for a MIDI-style number (69 = A 440 Hz).
float Midi(float number);

class Buffer {
 public:
  explicit Buffer(float seconds);
  // Adds a note into the buffer (the part of it past the end is dropped).
  void Add(const Note& n);
  // Adds the part of a note that falls in samples [from, to) (the music is rendered in such pieces).
  void AddRange(const Note& n, int from, int to);
  // A gentle one-pole low-pass over the whole buffer.
  void LowPass(float cutoffHz);
  // Ends the sound softly: a short fade at the end, and the peak scaled down to `peak` if it is above it.
  void Finish(float peak);
  std::vector<float> Take() { return std::move(s_); }
  const std::vector<float>& samples() const { return s_; }
  float* data() { return s_.data(); }
  int size() const { return static_cast<int>(s_.size()); }

 private:
  template <Wave W>
  void Render(const Note& n, int begin, int first, int end);
  std::vector<float> s_;
};

// The largest absolute sample.
float Peak(const std::vector<float>& s);
// Root mean square over the samples.
float Rms(const std::vector<float>& s);

}  // namespace art::synth
