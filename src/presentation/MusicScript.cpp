#include "presentation/MusicScript.hpp"

#include "art/Music.hpp"
#include "core/Data.hpp"
#include "presentation/SFX.hpp"

#if __has_include("playerselect/Ref.hpp")
#include "playerselect/Ref.hpp"
#define SB_HAS_REF 1
#endif

namespace {

constexpr int kStartTries = 10;
constexpr float kStartRetrySeconds = 0.5f;
constexpr int kFadeOutFrames = 60;
constexpr int kFadeInFrames = 120;
// Work on the loop each frame until it is made: small enough that no frame is late for it.
constexpr double kRenderSecondsPerFrame = 0.002;

sb::Handle<MusicScript>& Singleton() {
  static sb::Handle<MusicScript> one;
  return one;
}

}  // namespace

MusicScript* MusicScript::Instance() { return Singleton().get(); }

sb::GameObject* MusicScript::CreateMusicObject() {
  sb::GameObject* o = sb::GameObject::Create("Music");
  o->tag = "Music";
  auto* src = o->AddComponent<sb::AudioSource>();
  src->loop = true;
  o->AddComponent<MusicScript>();
  return o;
}

void MusicScript::Awake() { sb::DontDestroyOnLoad(gameObject()); }

void MusicScript::Start() {
  MusicScript* one = Instance();
  if (one && one != this) {
    // A music already plays from an earlier scene: it stays the one music, this scene's gives way.
    one->Register();
    one->FollowSetting();
    sb::Destroy(gameObject());
    return;
  }
  Singleton() = this;
  source = GetComponent<sb::AudioSource>();
  if (!source) source = gameObject()->AddComponent<sb::AudioSource>();
  source->loop = true;
  source->volume = volume;
  if (clip) source->clip = clip;
  Register();
  FollowSetting();
}

void MusicScript::OnDestroy() {
  if (Instance() == this) Singleton() = nullptr;
}

void MusicScript::Register() {
  // The scene's hubs name the one music, whichever object the scene made for itself.
  Data::music = this;
#ifdef SB_HAS_REF
  if constexpr (requires { Ref::music = this; }) Ref::music = this;
#endif
}

sb::Routine MusicScript::MakeLoop() {
  making_ = true;
  art::MusicRenderer renderer;
  // Nothing of it on the first frame: the game shows itself first.
  co_await sb::WaitForEndOfFrame{};
  while (!renderer.Step(kRenderSecondsPerFrame)) co_await sb::WaitForEndOfFrame{};
  clip = renderer.Clip();
  if (source && !source->clip) source->clip = clip;
  making_ = false;
}

void MusicScript::FollowSetting() {
  if (sfx::MusicOn())
    StartMusic();
  else if (source && !fading_)
    source->Stop();
}

void MusicScript::StartMusic() {
  // A fade in progress resumes the music itself when its pause ends.
  if (!source || fading_ || source->isPlaying() || starting_) return;
  // The loop is made the first time the music is wanted: with the music off it costs nothing.
  if (!clip && !source->clip && !making_) StartRoutine(MakeLoop());
  starting_ = StartRoutine(TryStart());
}

sb::Routine MusicScript::TryStart() {
  for (int i = 0; i < kStartTries; ++i) {
    if (!source) co_return;
    if (source->clip) {
      if (!source->isPlaying()) source->Play();
      co_return;
    }
    co_await sb::WaitForSeconds{kStartRetrySeconds};
  }
  // No clip after five seconds: the game goes on without music.
}

void MusicScript::ToggleMusic(bool activate) {
  if (!source) return;
  if (activate) {
    StartMusic();
  } else {
    source->Stop();
  }
}

void MusicScript::FadeMusicFor(float time) {
  if (!source || fading_ || !source->isPlaying()) return;
  StartRoutine(Fade(time));
}

sb::Routine MusicScript::Fade(float time) {
  fading_ = true;
  const float v = source->volume;
  for (int i = 1; i <= kFadeOutFrames; ++i) {
    if (!source) co_return;
    source->volume = v - v * static_cast<float>(i) / kFadeOutFrames;
    co_await sb::WaitForEndOfFrame{};
  }
  if (!source) co_return;
  source->Pause();
  co_await sb::WaitForSeconds{time};
  if (!source) co_return;
  // The music comes back only while its setting is on; otherwise it stays stopped, at its own volume.
  if (!sfx::MusicOn()) {
    source->Stop();
    source->volume = v;
    fading_ = false;
    co_return;
  }
  if (source->isPaused())
    source->UnPause();
  else if (!source->isPlaying())
    source->Play();
  for (int i = 1; i <= kFadeInFrames; ++i) {
    if (!source) co_return;
    source->volume = v * static_cast<float>(i) / kFadeInFrames;
    co_await sb::WaitForEndOfFrame{};
  }
  fading_ = false;
}
