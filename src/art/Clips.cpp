#include "art/Clips.hpp"

#include <initializer_list>
#include <string>

#include "art/Synth.hpp"

namespace art {

namespace {

using synth::Envelope;
using synth::Midi;
using synth::Note;
using synth::Wave;

// A struck note that rings away: no sustain.
constexpr Envelope kStruck{0.004f, 0.25f, 0.0f, 0.05f};
// A short round note that holds a little.
constexpr Envelope kSoft{0.008f, 0.08f, 0.6f, 0.09f};
// A slow swell, for breaths and whooshes.
constexpr Envelope kSwell{0.12f, 0.2f, 0.7f, 0.25f};

std::shared_ptr<sb::AudioClip> Make(const char* name, float seconds, std::initializer_list<Note> notes,
                                    float peak = kClipPeak) {
  synth::Buffer b(seconds);
  for (const Note& n : notes) b.Add(n);
  b.Finish(peak);
  return sb::AudioClip::Create(name, b.Take(), synth::kRate);
}

// A note by its number (60 = middle C), starting `at` seconds in.
Note N(Wave w, float number, float at, float length, float amp, Envelope env = kStruck) {
  Note n;
  n.wave = w;
  n.freq = Midi(number);
  n.start = at;
  n.length = length;
  n.amp = amp;
  n.env = env;
  return n;
}

Note Glide(Wave w, float fromHz, float toHz, float at, float length, float amp, Envelope env = kSoft) {
  Note n;
  n.wave = w;
  n.freq = fromHz;
  n.freqEnd = toHz;
  n.start = at;
  n.length = length;
  n.amp = amp;
  n.env = env;
  return n;
}

Note Breath(float at, float length, float amp, float cutFrom, float cutTo, uint32_t seed) {
  Note n;
  n.wave = Wave::Noise;
  n.start = at;
  n.length = length;
  n.amp = amp;
  n.env = kSwell;
  n.cutoff = cutFrom;
  n.cutoffEnd = cutTo;
  n.seed = seed;
  return n;
}

SoundClips MakeBuildSceneClips() {
  SoundClips c;
  // A right block: a quick rising pair, plucked then bell-like (G5, C6).
  auto chime = Make("success", 0.42f,
                    {N(Wave::Pluck, 79, 0, 0.08f, 0.5f), N(Wave::Bell, 84, 0.07f, 0.3f, 0.55f)});
  // A soft bubble, for a block taken away.
  auto pop = Make("pop", 0.16f, {Glide(Wave::Sine, 320, 760, 0, 0.07f, 0.6f, {0.004f, 0.05f, 0.3f, 0.05f})});
  // The block rising from a tapped cell: a short upward glide.
  auto rise = Make("rise_block", 0.22f, {Glide(Wave::Triangle, 392, 587, 0, 0.13f, 0.5f)});
  // A glint over the chime: two high bell notes (C7, G7), quiet.
  auto sparkle = Make("success_sparkle", 0.3f,
                      {N(Wave::Bell, 96, 0, 0.15f, 0.4f), N(Wave::Bell, 103, 0.05f, 0.18f, 0.3f)}, 0.45f);
  c.success = {chime, pop, chime, rise, chime, chime, chime, sparkle};

  // A wrong block: a soft, low "uh-oh" (E4 down to C4), round and warm, never a buzz.
  auto wrong = Make("wrong_piece", 0.5f,
                    {N(Wave::Warm, 64, 0, 0.12f, 0.5f, kSoft), N(Wave::Warm, 60, 0.16f, 0.2f, 0.5f, kSoft)});
  // The level ends on the last mistake: three gentle steps down that settle on a warm chord (try again).
  auto failed = Make("level_failed", 1.3f,
                     {N(Wave::Warm, 67, 0, 0.18f, 0.45f, kSoft), N(Wave::Warm, 64, 0.24f, 0.18f, 0.45f, kSoft),
                      N(Wave::Warm, 60, 0.48f, 0.55f, 0.4f, {0.01f, 0.2f, 0.6f, 0.25f}),
                      N(Wave::Warm, 55, 0.48f, 0.55f, 0.25f, {0.01f, 0.2f, 0.6f, 0.25f})});
  c.fail = {wrong, failed};

  // A tap that cannot place: a small wooden knock.
  c.neutral = {Make("neutral", 0.09f, {N(Wave::Triangle, 81, 0, 0.04f, 0.5f, {0.002f, 0.04f, 0.0f, 0.03f})})};

  // Stars: bells rising from star to star (E6, G6, C7), each with a quiet echo an octave up.
  auto star = [](const char* name, float number) {
    return Make(name, 0.55f, {N(Wave::Bell, number, 0, 0.4f, 0.5f), N(Wave::Sine, number + 12, 0.09f, 0.3f, 0.15f)});
  };
  c.stars = {star("star0", 88), star("star1", 91), star("star2", 96)};

  // The world path: the model melting away (a falling run of bells), a new step (a small rising pair), and a
  // destination reached (a bright little fanfare).
  auto vanish = Make("model_vanish", 0.75f,
                     {N(Wave::Bell, 96, 0, 0.2f, 0.4f), N(Wave::Bell, 91, 0.1f, 0.2f, 0.4f),
                      N(Wave::Bell, 88, 0.2f, 0.2f, 0.4f), N(Wave::Bell, 84, 0.3f, 0.35f, 0.45f)});
  auto step = Make("path_step", 0.4f, {N(Wave::Pluck, 74, 0, 0.1f, 0.5f), N(Wave::Pluck, 81, 0.09f, 0.25f, 0.5f)});
  auto reached =
      Make("destination_reached", 1.1f,
           {N(Wave::Pluck, 72, 0, 0.1f, 0.45f), N(Wave::Pluck, 76, 0.1f, 0.1f, 0.45f),
            N(Wave::Pluck, 79, 0.2f, 0.1f, 0.45f), N(Wave::Warm, 84, 0.3f, 0.5f, 0.4f, {0.01f, 0.2f, 0.7f, 0.3f}),
            N(Wave::Bell, 88, 0.3f, 0.6f, 0.3f)});
  c.destination = {vanish, step, step, reached};

  // Flight: a soft breath of air that swells and fades, with a low hum under it; and two whooshes.
  auto flight = Make("flight", 2.0f,
                     {Breath(0, 1.7f, 0.9f, 300, 1400, 7),
                      Glide(Wave::Sine, 110, 150, 0, 1.7f, 0.15f, {0.3f, 0.3f, 0.8f, 0.25f})});
  auto whooshUp = Make("whoosh_up", 0.6f, {Breath(0, 0.4f, 0.9f, 250, 2400, 11)});
  auto whooshDown = Make("whoosh_down", 0.7f, {Breath(0, 0.45f, 0.9f, 2400, 250, 13)});
  c.spaceFlight = {flight, whooshUp, whooshDown};

  // The model checked complete: a rising arpeggio (C5 E5 G5) that lands on a bell chord.
  auto complete = Make("level_complete", 1.2f,
                       {N(Wave::Pluck, 72, 0, 0.1f, 0.45f), N(Wave::Pluck, 76, 0.1f, 0.1f, 0.45f),
                        N(Wave::Pluck, 79, 0.2f, 0.1f, 0.45f), N(Wave::Bell, 84, 0.3f, 0.7f, 0.45f),
                        N(Wave::Bell, 88, 0.32f, 0.7f, 0.3f), N(Wave::Bell, 91, 0.34f, 0.7f, 0.25f)});
  // A layer falling away at the end: a soft slide down and a gentle bump.
  auto fall = Make("layer_fall", 0.42f,
                   {Glide(Wave::Triangle, 660, 440, 0, 0.2f, 0.45f), N(Wave::Sine, 45, 0.2f, 0.12f, 0.4f)});
  c.levelComplete = {complete, complete, complete, fall, complete};

  // A button: a soft, quick pop upwards.
  c.select = {Make("select", 0.08f, {Glide(Wave::Sine, 900, 1300, 0, 0.03f, 0.5f, {0.003f, 0.03f, 0.2f, 0.03f})})};

  // The shop: bought (a happy run of bells), not enough diamonds (two soft low bumps, the same note), an owned
  // style chosen (one round pluck), extra diamonds (a sparkling run up).
  auto bought = Make("bought", 0.7f,
                     {N(Wave::Bell, 84, 0, 0.15f, 0.45f), N(Wave::Bell, 88, 0.08f, 0.15f, 0.45f),
                      N(Wave::Bell, 91, 0.16f, 0.4f, 0.45f)});
  auto cannot = Make("cannot_afford", 0.4f,
                     {N(Wave::Triangle, 57, 0, 0.08f, 0.5f, kSoft), N(Wave::Triangle, 57, 0.16f, 0.1f, 0.5f, kSoft)});
  auto owned = Make("chose_owned", 0.35f, {N(Wave::Pluck, 76, 0, 0.25f, 0.5f)});
  auto diamonds = Make("extra_diamonds", 0.8f,
                       {N(Wave::Bell, 84, 0, 0.1f, 0.35f), N(Wave::Bell, 86, 0.07f, 0.1f, 0.35f),
                        N(Wave::Bell, 88, 0.14f, 0.1f, 0.35f), N(Wave::Bell, 91, 0.21f, 0.1f, 0.35f),
                        N(Wave::Bell, 93, 0.28f, 0.1f, 0.35f), N(Wave::Bell, 96, 0.35f, 0.35f, 0.4f)});
  c.store = {bought, cannot, owned, diamonds};

  // A medal: a bell chord (G5 B5 D6) that shimmers.
  c.achievements = {Make("medal", 0.9f,
                         {N(Wave::Bell, 79, 0, 0.6f, 0.35f), N(Wave::Bell, 83, 0.03f, 0.6f, 0.3f),
                          N(Wave::Bell, 86, 0.06f, 0.6f, 0.3f), N(Wave::Sine, 98, 0.12f, 0.4f, 0.1f)})};
  return c;
}

ClipList MakePlayerSelectClips() {
  const Envelope click{0.003f, 0.03f, 0.2f, 0.03f};
  return {Make("select", 0.08f, {Glide(Wave::Sine, 900, 1300, 0, 0.03f, 0.5f, click)}),
          Make("select_soft", 0.08f, {Glide(Wave::Sine, 600, 800, 0, 0.03f, 0.5f, click)}),
          Make("graph_open", 0.3f, {Glide(Wave::Bell, 660, 1320, 0, 0.15f, 0.5f)}),
          Make("graph_close", 0.3f, {Glide(Wave::Bell, 1320, 660, 0, 0.15f, 0.5f)})};
}

}  // namespace

const SoundClips& BuildSceneClips() {
  static const SoundClips clips = MakeBuildSceneClips();
  return clips;
}

const ClipList& PlayerSelectClips() {
  static const ClipList clips = MakePlayerSelectClips();
  return clips;
}

}  // namespace art
