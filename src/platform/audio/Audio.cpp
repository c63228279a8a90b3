// Clips, sources and the listener over OpenAL, with a silent path (headless, or no sound device) that keeps
// the same timing, and the recorder that tests read.
#include "platform/audio/Audio.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef SB_WEB
#include <AL/efx.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/Backend.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioTesting.hpp"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace sb {

namespace {
float HeardVolume(float volume, bool mute) { return mute ? 0.0f : Mathf::Clamp01(std::isnan(volume) ? 0.0f : volume); }
float PlayedPitch(float pitch) { return std::isnan(pitch) ? 1.0f : Mathf::Clamp(pitch, 0.0f, 3.0f); }
// Left-handed world (z away from the camera) to OpenAL's right-handed space.
void ToAl(Vector3 v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}
}  // namespace

// ---------------------------------------------------------------- the device

namespace audio_detail {

class Device {
 public:
  struct Voice {
    ALuint source = 0;
    std::shared_ptr<AudioClip> clip;
    uint64_t owner = 0;
    bool oneShot = false;
    uint64_t serial = 0;
  };
  struct Ticket {
    int index = -1;
    uint64_t serial = 0;
  };
  struct Params {
    float gain = 1, pitch = 1;
    bool loop = false, spatial = false;
    Vector3 position{0, 0, 0};
  };

  // The open device, opening it the first time something plays in a window; null when running silent.
  static std::shared_ptr<Device> Get(bool open = true) {
    // At exit the voices let go of their clips first (clips keep the device open while they hold its buffers).
    struct Holder {
      std::shared_ptr<Device> device;
      ~Holder() {
        if (device)
          for (auto& v : device->voices_) device->Release(v);
      }
    };
    static Holder holder;
    std::shared_ptr<Device>& instance = holder.device;
    if (tried_ || !open) return instance;
    World* w = World::current();
    const bool headless = !w || (w->backend() ? w->backend()->headless() : w->config().headless);
    if (headless) return nullptr;
    tried_ = true;
    instance = Open();
    if (!instance) Debug::LogWarning("No sound device found: the game plays silently.");
    for (auto& w : Made())
      if (auto clip = w.lock()) ForgetUnheard(*clip);
    Made().clear();
    Made().shrink_to_fit();
    return instance;
  }

  // A window that found no sound device plays silently for the rest of the run (the device is looked for
  // once): a clip it was asked to play will never be heard, so its samples are let go (its length stays).
  static void ForgetUnheard(AudioClip& clip) {
    if (!tried_ || Get(false)) return;
    clip.data_.clear();
    clip.data_.shrink_to_fit();
  }

  // Clips made before the device was looked for, so that a window that finds none can let all of them go.
  static void Remember(const std::shared_ptr<AudioClip>& clip) {
    if (tried_) {
      ForgetUnheard(*clip);
      return;
    }
    auto& list = Made();
    if (list.size() >= 2 * madeLive_ + 16) {
      std::erase_if(list, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
      madeLive_ = list.size();
    }
    list.push_back(clip);
  }

  ~Device() {
    for (auto& v : voices_) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
    voices_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  Ticket Start(const std::shared_ptr<AudioClip>& clip, uint64_t owner, bool oneShot, const Params& p) {
    const ALuint buffer = BufferOf(*clip);
    if (!buffer) return {};
    const int index = FreeVoice();
    if (index < 0) return {};
    Voice& v = voices_[static_cast<size_t>(index)];
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    v.clip = clip;
    v.owner = owner;
    v.oneShot = oneShot;
    v.serial = ++serial_;
    Apply(v, p);
    alSourceRewind(v.source);
    alSourcePlay(v.source);
    return {index, v.serial};
  }

  void Set(Ticket t, const Params& p) {
    if (Voice* v = Find(t)) Apply(*v, p);
  }
  void Stop(Ticket t) {
    if (Voice* v = Find(t)) Release(*v);
  }
  void Pause(Ticket t) {
    if (Voice* v = Find(t)) alSourcePause(v->source);
  }
  void Resume(Ticket t) {
    if (Voice* v = Find(t)) {
      ALint state = 0;
      alGetSourcei(v->source, AL_SOURCE_STATE, &state);
      if (state == AL_PAUSED) alSourcePlay(v->source);
    }
  }
  void StopOwner(uint64_t owner, bool oneShotsOnly) {
    for (auto& v : voices_)
      if (v.owner == owner && (!oneShotsOnly || v.oneShot)) Release(v);
  }
  void PauseOwner(uint64_t owner, bool pause) {
    for (auto& v : voices_)
      if (v.owner == owner && v.oneShot) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (pause && state == AL_PLAYING) alSourcePause(v.source);
        if (!pause && state == AL_PAUSED) alSourcePlay(v.source);
      }
  }

  void SetListener(Vector3 position, Vector3 forward, Vector3 up) {
    float p[3], f[3], u[3];
    ToAl(position, p);
    ToAl(forward, f);
    ToAl(up, u);
    const float orientation[6] = {f[0], f[1], f[2], u[0], u[1], u[2]};
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void DeleteBuffer(unsigned buffer) {
    // No voice still holds it: voices keep their clip alive while they use it.
    const ALuint b = buffer;
    alDeleteBuffers(1, &b);
  }

 private:
  static constexpr int kVoices = 32;
  static inline bool tried_ = false;  // whether a window has looked for a device yet
  static inline size_t madeLive_ = 0;
  static std::vector<std::weak_ptr<AudioClip>>& Made() {
    static std::vector<std::weak_ptr<AudioClip>> made;
    return made;
  }

  // The sound libraries below OpenAL print their own complaints while they look for a device; with none to
  // be found the game says so in one line of its own, so standard error is quiet while they look.
  static ALCdevice* OpenQuietly() {
#if defined(__unix__) || defined(__APPLE__)
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, 2);
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (saved >= 0 && null >= 0) dup2(saved, 2);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return dev;
#else
    return alcOpenDevice(nullptr);
#endif
  }

  static std::shared_ptr<Device> Open() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* dev = OpenQuietly();
    if (!dev) return nullptr;
    // Only the voices the game plays, and no effect sends (it uses none): the sound library keeps mixing
    // state for every voice and send it is asked for, some megabytes at its defaults.
    // (The browser's sound library refuses attributes it does not know, and has no sends to ask about.)
#ifdef SB_WEB
    const ALCint attributes[] = {ALC_MONO_SOURCES, kVoices, ALC_STEREO_SOURCES, 0, 0};
#else
    const ALCint attributes[] = {ALC_MONO_SOURCES, kVoices, ALC_STEREO_SOURCES, 0, ALC_MAX_AUXILIARY_SENDS, 0, 0};
#endif
    ALCcontext* ctx = alcCreateContext(dev, attributes);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
      if (ctx) alcDestroyContext(ctx);
      alcCloseDevice(dev);
      return nullptr;
    }
    auto d = std::shared_ptr<Device>(new Device(dev, ctx));
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (int i = 0; i < kVoices; ++i) {
      ALuint s = 0;
      alGetError();
      alGenSources(1, &s);
      if (alGetError() != AL_NO_ERROR) break;
      alSourcef(s, AL_REFERENCE_DISTANCE, 1.0f);
      alSourcef(s, AL_MAX_DISTANCE, 500.0f);
      d->voices_.push_back(Voice{s, nullptr, 0, false, 0});
    }
    if (d->voices_.empty()) return nullptr;
    return d;
  }

  Device(ALCdevice* dev, ALCcontext* ctx) : device_(dev), context_(ctx) {}

  ALuint BufferOf(AudioClip& clip) {
    if (clip.buffer_) return clip.buffer_;
    if (clip.data_.empty()) return 0;
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    // The 16-bit samples are written over the float ones, front to back (each lands in bytes whose float has
    // been read already), so a long clip such as the music needs no second copy on its way to the device.
    const size_t n = clip.data_.size();
    auto* bytes = reinterpret_cast<unsigned char*>(clip.data_.data());
    for (size_t i = 0; i < n; ++i) {
      float f = 0;
      std::memcpy(&f, bytes + i * sizeof(float), sizeof f);
      const float s = std::isnan(f) ? 0.0f : Mathf::Clamp(f, -1.0f, 1.0f);
      const auto pcm = static_cast<int16_t>(std::lround(s * 32767.0f));
      std::memcpy(bytes + i * sizeof(int16_t), &pcm, sizeof pcm);
    }
    alBufferData(b, AL_FORMAT_MONO16, bytes, static_cast<ALsizei>(n * sizeof(int16_t)), clip.rate_);
    const bool stored = alGetError() == AL_NO_ERROR;
    // The device keeps its own copy from now on: the clip's samples are let go (its length stays).
    clip.data_.clear();
    clip.data_.shrink_to_fit();
    if (!stored) {
      alDeleteBuffers(1, &b);
      Debug::LogWarning("The sound \"" + clip.name + "\" could not be given to the sound device; it stays silent.");
      return 0;
    }
    clip.buffer_ = b;
    clip.device_ = Get(false);
    return b;
  }

  bool Busy(const Voice& v) const {
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  // A voice that is not sounding; with none free, the oldest one-shot gives way (then the oldest of all).
  int FreeVoice() {
    int oldestShot = -1, oldest = -1;
    for (size_t i = 0; i < voices_.size(); ++i) {
      Voice& v = voices_[i];
      if (!Busy(v)) {
        Release(v);
        return static_cast<int>(i);
      }
      if (v.oneShot && (oldestShot < 0 || v.serial < voices_[static_cast<size_t>(oldestShot)].serial))
        oldestShot = static_cast<int>(i);
      if (oldest < 0 || v.serial < voices_[static_cast<size_t>(oldest)].serial) oldest = static_cast<int>(i);
    }
    const int pick = oldestShot >= 0 ? oldestShot : oldest;
    if (pick >= 0) Release(voices_[static_cast<size_t>(pick)]);
    return pick;
  }

  void Release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.clip.reset();
    v.owner = 0;
    v.serial = ++serial_;  // tickets for the old use no longer match
  }

  Voice* Find(Ticket t) {
    if (t.index < 0 || t.index >= static_cast<int>(voices_.size())) return nullptr;
    Voice& v = voices_[static_cast<size_t>(t.index)];
    return v.serial == t.serial ? &v : nullptr;
  }

  static void Apply(Voice& v, const Params& p) {
    alSourcef(v.source, AL_GAIN, p.gain);
    alSourcef(v.source, AL_PITCH, std::max(0.001f, p.pitch));  // the device takes no pitch of 0
    alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSourcei(v.source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    float pos[3] = {0, 0, 0};
    if (p.spatial) ToAl(p.position, pos);
    alSourcefv(v.source, AL_POSITION, pos);
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::vector<Voice> voices_;
  uint64_t serial_ = 0;
};

}  // namespace audio_detail

using audio_detail::Device;

// ---------------------------------------------------------------- clips

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
  if (sampleRate <= 0)
    throw std::invalid_argument("Audio clip \"" + name + "\" needs a positive sample rate, not " +
                                std::to_string(sampleRate));
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), std::move(samples), sampleRate));
  audio_detail::Device::Remember(clip);
  return clip;
}

AudioClip::AudioClip(std::string n, std::vector<float> samples, int rate)
    : name(std::move(n)), data_(std::move(samples)), count_(data_.size()), rate_(rate) {}

AudioClip::~AudioClip() {
  if (buffer_ && device_) device_->DeleteBuffer(buffer_);
}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(count_) / rate_); }

// ---------------------------------------------------------------- sources

namespace {
AudioTesting::Played Entry(AudioTesting::Kind kind, const AudioClip* clip, const Component* source, float volume,
                           float pitch, bool loop) {
  AudioTesting::Played p;
  p.kind = kind;
  p.clip = clip ? clip->name : std::string();
  p.source = source ? source->name() : std::string();
  p.volume = volume;
  p.pitch = pitch;
  p.loop = loop;
  p.time = Time::time();
  p.frame = Time::frameCount();
  return p;
}

Device::Ticket TicketOf(int index, uint64_t serial) { return {index, serial}; }
}  // namespace

uint64_t AudioSource::ownerId() const {
  static uint64_t next = 0;
  if (!state_.owner) state_.owner = ++next;
  return state_.owner;
}

void AudioSource::Advance() const {
  const double now = Time::unscaledTime();
  const double dt = std::max(0.0, now - state_.lastClock);
  state_.lastClock = now;
  if (!state_.playing || state_.paused || !state_.playingClip) return;
  state_.position += dt * PlayedPitch(pitch);
  const double len = state_.playingClip->length();
  if (state_.position + 1e-4 >= len) {
    if (loop && len > 0) {
      state_.position = std::fmod(state_.position, len);
    } else {
      state_.playing = false;
      state_.position = 0;
    }
  }
}

bool AudioSource::isPlaying() const {
  Advance();
  return state_.playing && !state_.paused;
}

float AudioSource::time() const {
  Advance();
  return static_cast<float>(state_.position);
}

void AudioSource::Play() {
  Advance();
  if (auto dev = Device::Get(false)) dev->Stop(TicketOf(state_.voice, state_.voiceSerial));
  state_.voice = -1;
  state_.playing = false;
  state_.paused = false;
  state_.position = 0;
  state_.playingClip = clip;
  if (!clip) return;
  const float v = HeardVolume(volume, mute), p = PlayedPitch(pitch);
  AudioTesting::Record(Entry(AudioTesting::Kind::Play, clip.get(), this, v, p, loop));
  if (clip->length() <= 0) return;  // nothing to hear: it has ended already
  state_.playing = true;
  state_.lastClock = Time::unscaledTime();
  if (auto dev = Device::Get()) {
    const auto t = dev->Start(clip, ownerId(), false, {v, p, loop, spatialBlend >= 0.5f, transform().position()});
    state_.voice = t.index;
    state_.voiceSerial = t.serial;
  } else {
    Device::ForgetUnheard(*clip);
  }
}

void AudioSource::StopVoices() {
  if (auto dev = Device::Get(false)) {
    dev->Stop(TicketOf(state_.voice, state_.voiceSerial));
    if (state_.owner) dev->StopOwner(state_.owner, true);
  }
  state_.voice = -1;
}

void AudioSource::Stop() {
  Advance();
  const bool was = state_.playing;
  state_.playing = false;
  state_.paused = false;
  state_.position = 0;
  StopVoices();
  if (was)
    AudioTesting::Record(Entry(AudioTesting::Kind::Stop, state_.playingClip.get(), this, HeardVolume(volume, mute),
                               PlayedPitch(pitch), loop));
}

void AudioSource::Pause() {
  Advance();
  if (!state_.playing || state_.paused) return;
  state_.paused = true;
  if (auto dev = Device::Get(false)) {
    dev->Pause(TicketOf(state_.voice, state_.voiceSerial));
    if (state_.owner) dev->PauseOwner(state_.owner, true);
  }
  AudioTesting::Record(Entry(AudioTesting::Kind::Pause, state_.playingClip.get(), this, HeardVolume(volume, mute),
                             PlayedPitch(pitch), loop));
}

void AudioSource::UnPause() {
  if (!state_.paused) return;
  state_.paused = false;
  state_.lastClock = Time::unscaledTime();
  if (auto dev = Device::Get(false)) {
    dev->Resume(TicketOf(state_.voice, state_.voiceSerial));
    if (state_.owner) dev->PauseOwner(state_.owner, false);
  }
  AudioTesting::Record(Entry(AudioTesting::Kind::UnPause, state_.playingClip.get(), this, HeardVolume(volume, mute),
                             PlayedPitch(pitch), loop));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  const float v = Mathf::Clamp01(HeardVolume(volume, mute) * std::max(0.0f, volumeScale)), p = PlayedPitch(pitch);
  AudioTesting::Record(Entry(AudioTesting::Kind::OneShot, oneShot.get(), this, v, p, false));
  if (oneShot->length() <= 0) return;
  if (auto dev = Device::Get())
    dev->Start(oneShot, ownerId(), true, {v, p, false, spatialBlend >= 0.5f, transform().position()});
  else
    Device::ForgetUnheard(*oneShot);
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
  if (!clip) return;
  const float v = HeardVolume(volume, false);
  auto e = Entry(AudioTesting::Kind::AtPoint, clip.get(), nullptr, v, 1.0f, false);
  e.position = position;
  AudioTesting::Record(e);
  if (clip->length() <= 0) return;
  if (auto dev = Device::Get())
    dev->Start(clip, 0, true, {v, 1.0f, false, true, position});
  else
    Device::ForgetUnheard(*clip);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  Advance();
  auto dev = Device::Get(false);
  if (!dev || state_.voice < 0) return;
  const auto t = TicketOf(state_.voice, state_.voiceSerial);
  if (!state_.playing) {
    dev->Stop(t);
    state_.voice = -1;
    return;
  }
  dev->Set(t, {HeardVolume(volume, mute), PlayedPitch(pitch), loop, spatialBlend >= 0.5f, transform().position()});
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  state_.playing = false;
  StopVoices();
}

void AudioListener::Update() {
  if (auto dev = Device::Get(false)) dev->SetListener(transform().position(), transform().forward(), transform().up());
}

// ---------------------------------------------------------------- the recorder

namespace AudioTesting {

namespace {
std::vector<Played>& Entries() {
  static std::vector<Played> entries;
  return entries;
}
constexpr size_t kKeep = 4096;
}  // namespace

void Record(Played p) {
  auto& e = Entries();
  if (e.size() >= kKeep) e.erase(e.begin(), e.begin() + kKeep / 8);
  e.push_back(std::move(p));
}

const std::vector<Played>& Log() { return Entries(); }
void Clear() { Entries().clear(); }

std::vector<Played> Of(std::string_view clip, Kind kind) {
  std::vector<Played> out;
  for (const auto& p : Entries())
    if (p.kind == kind && p.clip == clip) out.push_back(p);
  return out;
}

int Count(std::string_view clip, Kind kind) { return static_cast<int>(Of(clip, kind).size()); }

const Played* Last(std::string_view clip, Kind kind) {
  const auto& e = Entries();
  for (auto it = e.rbegin(); it != e.rend(); ++it)
    if (it->kind == kind && it->clip == clip) return &*it;
  return nullptr;
}

}  // namespace AudioTesting

}  // namespace sb
