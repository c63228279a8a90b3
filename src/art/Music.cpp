#include "art/Music.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace art {

namespace {

using synth::Envelope;
using synth::Midi;
using synth::Note;
using synth::Wave;

constexpr float kBeatsPerMinute = 112;
constexpr float kBeat = 60.0f / kBeatsPerMinute;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 16;

// The chords, one a bar, as note numbers from the bass up:
// C Am F G | C Am Dm G | F G Em Am | Dm G C C.
struct Chord {
  int root;           // the bass note (octave 2)
  int tones[3];       // the pad's three notes (octave 3 and 4)
};
constexpr Chord kChords[kBars] = {
    {36, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},
    {36, {60, 64, 67}}, {45, {57, 60, 64}}, {38, {57, 62, 65}}, {43, {55, 59, 62}},
    {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {55, 59, 64}}, {45, {57, 60, 64}},
    {38, {57, 62, 65}}, {43, {55, 59, 62}}, {36, {60, 64, 67}}, {36, {55, 60, 64}},
};

// The melody, bar by bar: (note number, beats); 0 is a rest.
struct Step {
  int note;
  float beats;
};
const std::vector<std::vector<Step>> kMelody = {
    {{76, 1}, {79, 1}, {84, 2}},           {{81, 1}, {79, 1}, {76, 2}},
    {{77, 1}, {81, 1}, {84, 1}, {81, 1}},  {{79, 3}, {0, 1}},
    {{76, 1}, {79, 1}, {84, 1}, {86, 1}},  {{88, 2}, {84, 2}},
    {{86, 1}, {84, 1}, {81, 1}, {77, 1}},  {{79, 2}, {83, 2}},
    {{81, 1}, {84, 1}, {81, 1}, {77, 1}},  {{79, 1}, {83, 1}, {86, 2}},
    {{88, 1}, {86, 1}, {83, 2}},           {{84, 1}, {81, 1}, {76, 2}},
    {{77, 1}, {81, 1}, {86, 2}},           {{86, 1}, {83, 1}, {79, 2}},
    {{76, 1}, {79, 1}, {84, 2}},           {{84, 3}, {0, 1}},
};

constexpr Envelope kPad{0.35f, 0.5f, 0.75f, 0.7f};
constexpr Envelope kBass{0.01f, 0.3f, 0.45f, 0.15f};
constexpr Envelope kHarp{0.004f, 0.35f, 0.0f, 0.1f};
constexpr Envelope kBell{0.006f, 0.5f, 0.25f, 0.35f};

Note Make(Wave w, int number, float at, float length, float amp, Envelope env, float cutoff = 0) {
  Note n;
  n.wave = w;
  n.freq = Midi(static_cast<float>(number));
  n.start = at;
  n.length = length;
  n.amp = amp;
  n.env = env;
  n.cutoff = cutoff;
  return n;
}

std::shared_ptr<sb::AudioClip>& FinishedClip() {
  static std::shared_ptr<sb::AudioClip> clip;
  return clip;
}

}  // namespace

float MusicLoopSeconds() { return kBars * kBeatsPerBar * kBeat; }

std::vector<Note> MusicScore() {
  std::vector<Note> notes;
  const float bar = kBeatsPerBar * kBeat;
  for (int b = 0; b < kBars; ++b) {
    const float at = b * bar;
    const Chord& c = kChords[b];
    // The pad: the chord held through the bar, softened.
    for (int t : c.tones) notes.push_back(Make(Wave::Warm, t, at, bar - 0.1f, 0.07f, kPad, 1400));
    // The bass on the first and third beats, the third a fifth up.
    notes.push_back(Make(Wave::Triangle, c.root, at, kBeat * 1.5f, 0.2f, kBass));
    notes.push_back(Make(Wave::Triangle, c.root + 7, at + 2 * kBeat, kBeat * 1.5f, 0.16f, kBass));
    // From the ninth bar a harp walks up and down the chord in eighths.
    if (b >= 8) {
      const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
      for (int e = 0; e < 8; ++e)
        notes.push_back(Make(Wave::Pluck, c.tones[order[e]] + 12, at + e * kBeat / 2, kBeat * 0.4f, 0.06f, kHarp));
    }
    // The melody.
    float beat = 0;
    for (const Step& s : kMelody[static_cast<size_t>(b)]) {
      if (s.note > 0) notes.push_back(Make(Wave::Bell, s.note, at + beat * kBeat, s.beats * kBeat * 0.85f, 0.13f, kBell));
      beat += s.beats;
    }
  }
  return notes;
}

MusicRenderer::MusicRenderer() : buffer_(FinishedClip() ? 0.0f : MusicLoopSeconds()) {
  if (auto done = FinishedClip()) {
    clip_ = done;
    return;
  }
  // The same note comes back many times (a chord held again, the bass on its roots): each different note is
  // rendered once and laid in at every place it sounds.
  for (const Note& n : MusicScore()) {
    auto same = [&n](const Group& g) { return SameSound(g.note, n); };
    auto it = std::find_if(groups_.begin(), groups_.end(), same);
    if (it == groups_.end()) {
      groups_.push_back({n, {}});
      groups_.back().note.start = 0;
      it = groups_.end() - 1;
    }
    it->starts.push_back(n.start);
  }
}

bool MusicRenderer::SameSound(const Note& a, const Note& b) {
  return a.wave == b.wave && a.freq == b.freq && a.freqEnd == b.freqEnd && a.length == b.length && a.amp == b.amp &&
         a.env.attack == b.env.attack && a.env.decay == b.env.decay && a.env.sustain == b.env.sustain &&
         a.env.release == b.env.release && a.vibrato == b.vibrato && a.cutoff == b.cutoff &&
         a.cutoffEnd == b.cutoffEnd && a.seed == b.seed;
}

bool MusicRenderer::Step(double seconds) {
  if (clip_) return true;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  const int loop = buffer_.size();
  float* out = buffer_.data();
  do {
    if (next_ >= groups_.size()) break;
    const Group& g = groups_[next_++];
    synth::Buffer one(synth::Duration(g.note));
    one.Add(g.note);
    for (float start : g.starts) {
      // To the nearest sample; what rings past the loop's end sounds again at its start.
      const int at = static_cast<int>(std::lround(start * synth::kRate));
      for (int i = 0; i < one.size(); ++i) out[(at + i) % loop] += one.samples()[static_cast<size_t>(i)];
    }
  } while (Clock::now() < until);
  if (next_ < groups_.size()) return false;
  // Scaled only down, and without the end fade of a single sound: the loop's end joins its start.
  const float peak = synth::Peak(buffer_.samples());
  if (peak > kMusicPeak)
    for (int i = 0; i < buffer_.size(); ++i) out[i] *= kMusicPeak / peak;
  clip_ = sb::AudioClip::Create("music", buffer_.Take(), synth::kRate);
  FinishedClip() = clip_;
  groups_.clear();
  groups_.shrink_to_fit();
  return true;
}

std::shared_ptr<sb::AudioClip> MusicRenderer::Finished() { return FinishedClip(); }

}  // namespace art
