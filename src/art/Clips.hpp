// The game's sound effects, made by the synthesiser once per run and shared by every scene. Each is short and
// soft, its peak well under full scale, so that two layered at once never clip.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/Audio.hpp"

namespace art {

using ClipList = std::vector<std::shared_ptr<sb::AudioClip>>;

// The building scene's lists, by the index each operation of the sound player uses.
struct SoundClips {
  ClipList success;        // 0 and 6 "success" (a right block), 1 "pop" (a block taken away), 3 "rise_block",
                           // 7 "success_sparkle" (laid over the right block's chime)
  ClipList fail;           // 0 "wrong_piece", 1 "level_failed"
  ClipList neutral;        // 0 "neutral"
  ClipList stars;          // "star0" .. "star2"
  ClipList destination;    // 0 "model_vanish", 2 "path_step", 3 "destination_reached"
  ClipList spaceFlight;    // 0 "flight", 1 "whoosh_up", 2 "whoosh_down"
  ClipList levelComplete;  // 3 "layer_fall", 4 "level_complete"
  ClipList select;         // 0 "select"
  ClipList store;          // 0 "bought", 1 "cannot_afford", 2 "chose_owned", 3 "extra_diamonds"
  ClipList achievements;   // 0 "medal"
};

// Made the first time it is asked for (a few milliseconds), then kept for the run.
const SoundClips& BuildSceneClips();
// The player-selection scene's clicks: 0 "select", 1 "select_soft", 2 "graph_open", 3 "graph_close".
const ClipList& PlayerSelectClips();

// The highest peak any clip may have: about -4.4 dB under full scale.
constexpr float kClipPeak = 0.6f;

}  // namespace art
