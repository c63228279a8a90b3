// Sound: clips made from sample buffers, sources that play them on scene objects, one-shots at a place, and
// the listener.
//
//   auto click = AudioClip::Create("click", samples, 44100);   // mono float samples in -1..1
//   auto* sfx = obj->AddComponent<AudioSource>();
//   sfx->clip = click; sfx->volume = 0.3f; sfx->pitch = 1.2f; sfx->Play();
//   AudioSource::PlayClipAtPoint(chime, camera->transform().position(), 0.2f);
//
// With a window the sound goes to the device through OpenAL (opened the first time something plays). With no
// sound device, or headless, the game runs silent and the same calls behave the same: isPlaying stays true for
// the clip's length / pitch in game time, so code that waits for a sound to end still goes on. Everything that
// plays is recorded for tests (audio/AudioTesting.hpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Object.hpp"

namespace sb {

namespace audio_detail {
class Device;
}

// A sound: mono samples at a sample rate. Shared by every source that plays it.
class AudioClip {
 public:
  // Throws std::invalid_argument when the sample rate is not positive. Samples are clamped to -1..1 when played.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int sampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  std::string name;
  float length() const;  // seconds
  int frequency() const { return rate_; }
  int samples() const { return static_cast<int>(count_); }
  int channels() const { return 1; }
  // The samples, until a sound device has taken its own copy (the first time the clip plays in a window): then
  // empty, and the clip's length and sample count stay as they were.
  const std::vector<float>& data() const { return data_; }

 private:
  friend class audio_detail::Device;
  AudioClip(std::string n, std::vector<float> samples, int rate);
  std::vector<float> data_;
  size_t count_ = 0;
  int rate_ = 44100;
  unsigned buffer_ = 0;  // the device's copy, made the first time it plays on a device
  std::shared_ptr<audio_detail::Device> device_;
};

// Plays clips on its object. Volume, pitch and mute set while playing take effect from the next frame; a new
// clip plays from the next Play.
class AudioSource : public Behaviour<AudioSource> {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1 (played clamped to that range)
  float pitch = 1.0f;   // speed and height; played clamped to 0..3 (0 holds the sound still)
  bool loop = false;
  bool mute = false;          // plays on in silence
  bool playOnAwake = false;   // play whenever the component is enabled
  float spatialBlend = 0.0f;  // 0: the same everywhere; from 0.5 on: placed at the object, fainter far away

  // Plays the clip from the start (cutting what this source was playing).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // The clip is playing (not paused, not ended). One-shots do not count.
  bool isPlaying() const;
  bool isPaused() const { return state_.paused; }
  float time() const;  // seconds into the clip

  // Plays another clip once over whatever plays, at this source's volume times `volumeScale`.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  // Plays a clip once at a place in the world, on its own.
  static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1.0f);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // What is playing: not copied into instantiated templates (a copy starts silent).
  struct State {
    bool playing = false, paused = false;
    double position = 0;   // seconds into the clip
    double lastClock = 0;  // unscaled time of the last advance
    std::shared_ptr<AudioClip> playingClip;
    int voice = -1;            // index in the device's pool
    uint64_t voiceSerial = 0;  // which use of that voice is ours (voices are reused)
    uint64_t owner = 0;        // tags this source's voices
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }
  };
  void Advance() const;
  void StopVoices();
  uint64_t ownerId() const;
  mutable State state_;
};

// Where the player hears from (the main camera carries it). Only spatial sounds depend on it.
class AudioListener : public Behaviour<AudioListener> {
 public:
  void Update() override;
};

}  // namespace sb
