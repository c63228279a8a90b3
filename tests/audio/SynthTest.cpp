// The synthesiser and what it makes: every clip is short, soft, never clipped, and starts and ends in silence
// (no click); the music loop joins without a seam and sits well under the sound effects.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "art/Clips.hpp"
#include "art/Music.hpp"
#include "art/Synth.hpp"

namespace {

using namespace art;

constexpr float kLongestClip = 2.1f;  // seconds: the flight is the longest sound

std::vector<std::shared_ptr<sb::AudioClip>> AllClips() {
  const SoundClips& c = BuildSceneClips();
  std::vector<std::shared_ptr<sb::AudioClip>> all;
  for (const ClipList* l : {&c.success, &c.fail, &c.neutral, &c.stars, &c.destination, &c.spaceFlight,
                            &c.levelComplete, &c.select, &c.store, &c.achievements, &PlayerSelectClips()})
    for (const auto& clip : *l) all.push_back(clip);
  return all;
}

TEST(Synth, EveryClipIsShortSoftAndStartsAndEndsInSilence) {
  std::set<std::string> names;
  for (const auto& clip : AllClips()) {
    ASSERT_TRUE(clip);
    names.insert(clip->name);
    const std::vector<float>& s = clip->data();
    ASSERT_FALSE(s.empty()) << clip->name;
    EXPECT_EQ(clip->frequency(), synth::kRate);
    EXPECT_LE(clip->length(), kLongestClip) << clip->name;
    bool finite = true;
    for (float v : s) finite = finite && std::isfinite(v);
    EXPECT_TRUE(finite) << clip->name;
    // Well under full scale, and still clearly heard.
    EXPECT_LE(synth::Peak(s), kClipPeak + 1e-6f) << clip->name;
    EXPECT_GT(synth::Peak(s), 0.2f) << clip->name;
    EXPECT_LT(std::abs(s.front()), 0.01f) << clip->name;
    EXPECT_LT(std::abs(s.back()), 0.01f) << clip->name;
  }
  // Each kind of sound has its own clip.
  for (const char* n : {"success", "success_sparkle", "pop", "rise_block", "wrong_piece", "level_failed", "neutral",
                        "star0", "star1", "star2", "model_vanish", "path_step", "destination_reached", "flight",
                        "whoosh_up", "whoosh_down", "layer_fall", "level_complete", "select", "bought",
                        "cannot_afford", "chose_owned", "extra_diamonds", "medal", "select_soft", "graph_open",
                        "graph_close"})
    EXPECT_TRUE(names.count(n)) << n;
}

TEST(Synth, TheClipsAreMadeOncePerRun) {
  EXPECT_EQ(BuildSceneClips().success[0].get(), BuildSceneClips().success[0].get());
  EXPECT_EQ(BuildSceneClips().success[0].get(), BuildSceneClips().success[6].get());
}

TEST(Synth, EnvelopeRisesHoldsAndEndsAtItsRelease) {
  const synth::Envelope e{0.01f, 0.1f, 0.5f, 0.2f};
  struct Case {
    float t, level;
  } cases[] = {{-0.1f, 0}, {0, 0}, {0.01f, 1}, {0.11f, 0.5f}, {0.3f, 0.5f}, {0.5f, 0.5f}, {0.6f, 0.125f},
               {0.7f, 0}, {5, 0}};
  for (const Case& c : cases) EXPECT_NEAR(synth::EnvelopeAt(e, 0.5f, c.t), c.level, 1e-3f) << c.t;
}

TEST(Synth, ANoteRenderedInPiecesSoundsAsOneRenderedWhole) {
  synth::Note n;
  n.wave = synth::Wave::Noise;
  n.start = 0.01f;
  n.length = 0.1f;
  n.cutoff = 500;
  n.cutoffEnd = 3000;
  synth::Buffer whole(0.2f), pieces(0.2f);
  whole.Add(n);
  for (int from = 0; from < pieces.size(); from += 700) pieces.AddRange(n, from, from + 700);
  ASSERT_EQ(whole.size(), pieces.size());
  for (int i = 0; i < whole.size(); ++i) ASSERT_FLOAT_EQ(whole.samples()[i], pieces.samples()[i]) << i;
}

TEST(Synth, FinishNeverLetsThePeakPassItsLimit) {
  synth::Buffer b(0.3f);
  // Three loud notes on top of each other would sum far above full scale.
  for (int k = 0; k < 3; ++k) b.Add({.wave = synth::Wave::Warm, .freq = 220, .length = 0.2f, .amp = 0.9f});
  EXPECT_GT(synth::Peak(b.samples()), 1);
  b.Finish(0.6f);
  EXPECT_NEAR(synth::Peak(b.samples()), 0.6f, 1e-5f);
  EXPECT_EQ(b.samples().back(), 0);
}

TEST(Music, TheLoopIsCalmJoinsWithoutASeamAndSitsUnderTheEffects) {
  MusicRenderer r;
  int steps = 0;
  while (!r.Step(0.001)) ++steps;
  // Made in small pieces: many steps, never all at once.
  EXPECT_GT(steps, 5);
  auto music = r.Clip();
  ASSERT_TRUE(music);
  EXPECT_EQ(music->name, "music");
  EXPECT_NEAR(music->length(), MusicLoopSeconds(), 0.01f);
  EXPECT_GT(MusicLoopSeconds(), 25);
  const std::vector<float>& s = music->data();
  EXPECT_LE(synth::Peak(s), kMusicPeak + 1e-6f);
  // The end runs into the start: the last sample and the first are close.
  EXPECT_LT(std::abs(s.back() - s.front()), 0.05f);
  // Music at its volume (0.35) against a right block at its source's volume (0.6): at least 6 dB quieter.
  const float musicRms = synth::Rms(s) * 0.35f;
  const float chimeRms = synth::Rms(BuildSceneClips().success[0]->data()) * 0.6f;
  EXPECT_GT(20 * std::log10(chimeRms / musicRms), 6.0f);
  // A second renderer takes the finished loop at once.
  MusicRenderer again;
  EXPECT_TRUE(again.Done());
  EXPECT_EQ(again.Clip().get(), music.get());
}

}  // namespace
