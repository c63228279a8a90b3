// Sound on the headless backend: what plays is recorded, and sources keep the timing of real playback.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Harness.hpp"
#include "platform/Log.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioTesting.hpp"

using namespace sb;
namespace AT = sb::AudioTesting;

namespace {

// A clip of `seconds` of silence at 1000 samples a second.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
  // The sample count is the length times 1000, cut to a whole number, so 0.25 s becomes 250
  // samples and length() gives 0.25 s back.
  return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.0f), 1000);
}

struct AudioSourceTest : ::testing::Test {
  Harness h;
  AudioSource* sfx = nullptr;
  void SetUp() override {
    // The record of plays is reached without any object, so it is emptied before each test; counts
    // such as the three "star" plays rely on that.
    AT::Clear();
    sfx = GameObject::Create("SFX_1")->AddComponent<AudioSource>();
    h.Step();
  }
  // Frames until the source stops playing (at most `limit`).
  int FramesUntilQuiet(AudioSource* s, int limit = 600) {
    // Returns 0 for a source that is already quiet. The limit keeps a looping source from hanging
    // the test: the count then comes back as 600.
    int n = 0;
    while (s->isPlaying() && n < limit) {
      h.Step();
      ++n;
    }
    return n;
  }
};

TEST_F(AudioSourceTest, PlayRecordsTheClipVolumeAndPitchAndLastsLengthOverPitch) {
  struct Case {
    float seconds, pitch;
    int frames;  // at 60 frames a second
  };
  // The expected frames are seconds / pitch * 60: 0.5 / 2 * 60 = 15, and 1.0 / 0.5 * 60 = 120.
  for (const Case c : {Case{0.5f, 1.0f, 30}, Case{0.5f, 2.0f, 15}, Case{1.0f, 0.5f, 120}}) {
    sfx->clip = Clip("star", c.seconds);
    sfx->volume = 0.3f;
    sfx->pitch = c.pitch;
    // No frame is stepped between this reading and Play, so the recorded time must equal it.
    const float t0 = Time::time();
    sfx->Play();
    EXPECT_TRUE(sfx->isPlaying());
    const AT::Played* p = AT::Last("star");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->source, "SFX_1");
    EXPECT_FLOAT_EQ(p->volume, 0.3f);
    EXPECT_FLOAT_EQ(p->pitch, c.pitch);
    EXPECT_FLOAT_EQ(p->time, t0);
    EXPECT_EQ(FramesUntilQuiet(sfx), c.frames) << c.seconds << " s at pitch " << c.pitch;
  }
  EXPECT_EQ(AT::Count("star"), 3);
}

TEST_F(AudioSourceTest, ASecondPlayCutsTheFirstAndALoopPlaysOn) {
  sfx->clip = Clip("click", 0.5f);
  sfx->Play();
  // 20 of the 30 frames are used up here. Had the second Play carried on from the first, only 10
  // would be left to count below.
  h.Step(20);
  sfx->clip = Clip("fail", 0.5f);
  sfx->Play();  // starts from the beginning: the full length again
  EXPECT_EQ(FramesUntilQuiet(sfx), 30);

  sfx->clip = Clip("music", 0.25f);
  sfx->loop = true;
  sfx->Play();
  // One round of the clip lasts 0.25 * 60 = 15 frames, so 100 frames take the loop past its end
  // six times.
  h.Step(100);
  EXPECT_TRUE(sfx->isPlaying());
  EXPECT_TRUE(AT::Last("music")->loop);
}

TEST_F(AudioSourceTest, StopPauseAndUnPause) {
  sfx->clip = Clip("flight", 1.0f);
  sfx->Play();
  h.Step(30);
  sfx->Pause();
  EXPECT_FALSE(sfx->isPlaying());
  EXPECT_TRUE(sfx->isPaused());
  // The wait is longer than the whole clip of 60 frames. With 30 played before the pause, exactly
  // 30 must remain after it.
  h.Step(200);  // paused time does not count
  sfx->UnPause();
  EXPECT_TRUE(sfx->isPlaying());
  EXPECT_EQ(FramesUntilQuiet(sfx), 30);

  // The clip has just run out by itself, which leaves no Stop in the record: the list below goes
  // straight from UnPause to this Play.
  sfx->Play();
  h.Step();
  sfx->Stop();
  EXPECT_FALSE(sfx->isPlaying());
  sfx->Stop();  // stopping a quiet source is nothing to record
  const std::vector<AT::Kind> kinds = [] {
    std::vector<AT::Kind> k;
    for (const auto& p : AT::Log()) k.push_back(p.kind);
    return k;
  }();
  EXPECT_EQ(kinds, (std::vector<AT::Kind>{AT::Kind::Play, AT::Kind::Pause, AT::Kind::UnPause, AT::Kind::Play,
                                          AT::Kind::Stop}));
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheSourceAndPlayClipAtPointStandsAlone) {
  sfx->clip = Clip("music", 2.0f);
  sfx->volume = 0.5f;
  sfx->Play();
  sfx->PlayOneShot(Clip("gem", 0.1f), 0.4f);
  EXPECT_TRUE(sfx->isPlaying());  // the one-shot did not cut the music
  const AT::Played* shot = AT::Last("gem", AT::Kind::OneShot);
  ASSERT_NE(shot, nullptr);
  // A one-shot's own volume is multiplied by its source's: 0.4 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(shot->volume, 0.2f);

  AudioSource::PlayClipAtPoint(Clip("diamonds", 0.3f), {1, 2, -10}, 0.2f);
  const AT::Played* at = AT::Last("diamonds", AT::Kind::AtPoint);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->position, Vector3(1, 2, -10));
  // No source takes part here, so the 0.2 is recorded as given and not halved by the volume of
  // sfx.
  EXPECT_FLOAT_EQ(at->volume, 0.2f);
  EXPECT_EQ(at->source, "");
}

TEST_F(AudioSourceTest, WhatIsHeardIsClampedMutedOrNothingAtAll) {
  sfx->clip = Clip("ship", 0.5f);
  sfx->volume = -0.1f;  // the flight sound at the click's volume minus 0.2
  sfx->Play();
  EXPECT_FLOAT_EQ(AT::Last("ship")->volume, 0.0f);
  EXPECT_TRUE(sfx->isPlaying());  // silent, but it runs its course
  sfx->volume = 1.5f;
  sfx->pitch = 9;
  sfx->Play();
  EXPECT_FLOAT_EQ(AT::Last("ship")->volume, 1.0f);
  EXPECT_FLOAT_EQ(AT::Last("ship")->pitch, 3.0f);
  sfx->mute = true;
  sfx->volume = 0.3f;
  sfx->Play();
  EXPECT_FLOAT_EQ(AT::Last("ship")->volume, 0.0f);

  // The size is taken after the plays above, so any entry added by the three calls without a clip
  // would show.
  const size_t before = AT::Log().size();
  sfx->clip = nullptr;
  sfx->Play();
  sfx->PlayOneShot(nullptr);
  AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0});
  // The last "ship" play has had no frame in which to run out, so it is the play without a clip
  // that leaves the source quiet, and it does so without recording a Stop.
  EXPECT_FALSE(sfx->isPlaying());
  EXPECT_EQ(AT::Log().size(), before);

  // With no samples the length is 0 / 44100 = 0 s, so the source is quiet straight after Play,
  // before any frame.
  sfx->clip = AudioClip::Create("empty", {}, 44100);
  sfx->Play();
  EXPECT_FALSE(sfx->isPlaying());
}

TEST_F(AudioSourceTest, SourcesFollowTheirObjectsAndCopiesStartSilent) {
  auto* music = GameObject::Create("Music");
  auto* src = music->AddComponent<AudioSource>();
  src->clip = Clip("theme", 5.0f);
  src->loop = true;
  src->Play();
  // The copy is taken while the original is playing: it keeps the settings and points to the same
  // clip, but not the playing state.
  auto* copy = Instantiate(music)->GetComponent<AudioSource>();
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_EQ(copy->clip, src->clip);

  music->SetActive(false);  // a hidden object falls silent
  EXPECT_FALSE(src->isPlaying());
  // Set while the object is hidden, so only the activation on the next line can start the sound.
  src->playOnAwake = true;
  music->SetActive(true);  // and plays again on its own when it should
  EXPECT_TRUE(src->isPlaying());
}

TEST(AudioClip, LengthIsSamplesOverRateAndARateMustBePositive) {
  EXPECT_FLOAT_EQ(AudioClip::Create("a", std::vector<float>(22050), 44100)->length(), 0.5f);
  EXPECT_THROW(AudioClip::Create("broken", std::vector<float>(10), 0), std::invalid_argument);
}

TEST(AudioHeadless, HeadlessNeverLooksForASoundDevice) {
  Harness h;
  auto* s = GameObject::Create("SFX")->AddComponent<AudioSource>();
  s->clip = Clip("click", 0.1f);
  s->Play();
  // The clip lasts 6 frames, so 10 frames cover the play from start to end before the log is
  // searched.
  h.Step(10);
  EXPECT_FALSE(LogRing::ContainsSubstring("sound device"));
}

}  // namespace
