// The background music: a calm, cheerful loop of sixteen bars in C major, written as notes (a soft pad, a
// round bass, a harp-like arpeggio in the second half and a bell melody) and rendered by the synthesiser.
//
// Rendering the whole loop takes a noticeable moment, so it is done in small steps, a few notes at a time, over
// the frames after the first one: start-up never waits for it. The finished loop is kept for the run, so a
// second music object (or a second scene) takes it at once.
//
//   art::MusicRenderer r;
//   while (!r.Step(0.002)) co_await sb::WaitForEndOfFrame{};   // about 2 ms of work a frame
//   source->clip = r.Clip();
#pragma once

#include <memory>
#include <vector>

#include "art/Synth.hpp"
#include "platform/audio/Audio.hpp"

namespace art {

// The loop's notes, in seconds from its start; LoopSeconds() long (notes that ring past the end come back at
// the start, so the loop joins without a seam).
std::vector<synth::Note> MusicScore();
float MusicLoopSeconds();
// The loop's peak: quiet enough to sit well under the sound effects at the music source's volume.
constexpr float kMusicPeak = 0.5f;

class MusicRenderer {
 public:
  MusicRenderer();
  // Renders notes for about `seconds` of the caller's time (at least one note); true once the loop is done.
  bool Step(double seconds);
  bool Done() const { return clip_ != nullptr; }
  // The finished clip ("music"), or null while it is being made.
  std::shared_ptr<sb::AudioClip> Clip() const { return clip_; }
  // The clip of an earlier renderer in this run, if one has finished.
  static std::shared_ptr<sb::AudioClip> Finished();

 private:
  struct Group {
    synth::Note note;           // at 0 s
    std::vector<float> starts;  // every place it sounds, in seconds
  };
  static bool SameSound(const synth::Note& a, const synth::Note& b);
  std::vector<Group> groups_;
  size_t next_ = 0;
  synth::Buffer buffer_;
  std::shared_ptr<sb::AudioClip> clip_;
};

}  // namespace art
