/*
 * Plays the game's sound effects through five audio sources under the main camera. GetRefs finds
 * or creates those sources, fills the empty clip lists and reads the sound setting; without a
 * source, Play does nothing. The play methods look a clip up with At and hand it to Play, where a
 * new sound takes the place of whatever that source was playing. The two flight sounds share one
 * routine, which shapes pitch and volume frame by frame.
 */
#include "presentation/Sounds_Basic.hpp"

#include <string>
#include <string_view>

#include "art/Clips.hpp"
#include "core/Data.hpp"
#include "presentation/Effects.hpp"
#include "presentation/SFX.hpp"

namespace {

// Negative, so it can't be mistaken for a real volume.
constexpr float kKeep = -1;  // the source keeps its own volume
constexpr float kMadeSourceVolume = 0.6f;
// The flight's volumes: fixed, so that what played last on SFX never makes the flight silent or loud.
constexpr float kFlyShipVolume = kMadeSourceVolume - 0.2f;
constexpr float kFlySweepVolume = kMadeSourceVolume - 0.1f;
constexpr float kFlightSilent = 0.01f;  // below this the flight's tail stops

// An index outside the list or an empty slot gives null and a log line; Play accepts the null and
// leaves the source untouched.
std::shared_ptr<sb::AudioClip> At(const Sounds_Basic::ClipList& list, int i, const char* listName) {
  if (i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<size_t>(i)])
    return list[static_cast<size_t>(i)];
  sb::Debug::Log(std::string("Sounds_Basic: no clip ") + std::to_string(i) + " in " + listName + "; nothing plays.");
  return nullptr;
}

// With kKeep the source stays at the volume its last sound left: after Musical sets SFX to 0.3, a
// Select on SFX also plays at 0.3.
void Play(sb::AudioSource* src, const std::shared_ptr<sb::AudioClip>& clip, float volume, float pitch) {
  if (!src || !clip) return;
  src->clip = clip;
  if (volume != kKeep) src->volume = volume;
  src->pitch = pitch;
  src->Play();
}

}  // namespace

void Sounds_Basic::GetRefs() {
  sb::GameObject* cam = Data::mainCamera.get();
  if (cam) {
    for (sb::GameObject* c : cam->transform().children()) {
      if (c->IsDestroyed()) continue;
      auto* src = c->GetComponent<sb::AudioSource>();
      if (!src) continue;
      const std::string_view n = c->name;
      // The underscore keeps this test from matching "SFX2" to "SFX5". The sources made below have
      // names that pass these tests, so a later call finds them again.
      if (n.starts_with("SFX_")) SFX = src;
      if (n.starts_with("SFX2")) SFX2 = src;
      if (n.starts_with("SFX3")) SFX3 = src;
      if (n.starts_with("SFX4")) SFX4 = src;
      if (n.starts_with("SFX5")) SFX5 = src;
    }
    // A scene without the sources still sounds.
    auto make = [cam](const char* name) {
      auto* src = sb::GameObject::Create(name, &cam->transform())->AddComponent<sb::AudioSource>();
      src->volume = kMadeSourceVolume;
      return src;
    };
    if (!SFX) SFX = make("SFX_1");
    if (!SFX2) SFX2 = make("SFX2");
    if (!SFX3) SFX3 = make("SFX3");
    if (!SFX4) SFX4 = make("SFX4");
    if (!SFX5) SFX5 = make("SFX5");
  }

  const art::SoundClips& made = art::BuildSceneClips();
  auto fill = [](ClipList& list, const art::ClipList& from) {
    // Only an empty list is filled, so clips the scene supplies take precedence.
    if (list.empty()) list = from;
  };
  fill(clips_Success, made.success);
  fill(clips_Fail, made.fail);
  fill(clips_Neutral, made.neutral);
  fill(stars, made.stars);
  fill(destination, made.destination);
  fill(spaceFlight, made.spaceFlight);
  fill(levelComplete, made.levelComplete);
  fill(select, made.select);
  fill(store, made.store);
  fill(achievements, made.achievements);
  // The play methods test this copy, not the setting itself.
  sounds = sfx::SoundsOn();
}

void Sounds_Basic::Success() {
  if (!sounds) return;
  // With the laser effect enabled, success is two clips layered on SFX and SFX2, so neither cuts
  // the other off. At pitch 1 they play at 1.2 and 1.6, or at 0.9 and 1.2 when pieces are being
  // removed.
  const bool rich = Data::effects && Data::effects->enableLaser;
  if (!rich) {
    Play(SFX.get(), At(clips_Success, 0, "clips_Success"), kKeep, pitch);
    return;
  }
  const bool decon = Data::removePiecesMode;
  Play(SFX.get(), At(clips_Success, 6, "clips_Success"), kKeep, pitch * (decon ? 0.9f : 1.2f));
  Play(SFX2.get(), At(clips_Success, decon ? 1 : 7, "clips_Success"), decon ? 0.15f : 0.25f,
       pitch * (decon ? 1.2f : 1.6f));
}

void Sounds_Basic::Failure(bool levelFailure) {
  if (!sounds) return;
  if (levelFailure)
    Play(SFX.get(), At(clips_Fail, 1, "clips_Fail"), kKeep, pitch);
  else
    Play(SFX2.get(), At(clips_Fail, 0, "clips_Fail"), 0.4f, pitch * 0.8f);
}

void Sounds_Basic::Neutral() {
  if (sounds) Play(SFX3.get(), At(clips_Neutral, 0, "clips_Neutral"), 0.3f, pitch * 0.5f);
}

void Sounds_Basic::Select(int sound) {
  if (sounds) Play(SFX.get(), At(select, sound, "select"), kKeep, pitch);
}

void Sounds_Basic::Shop(int sound) {
  if (sounds) Play(SFX2.get(), At(store, sound, "store"), 0.35f, pitch);
}

void Sounds_Basic::RiseBlock(float volume, float risePitch) {
  if (sounds) Play(SFX2.get(), At(clips_Success, 3, "clips_Success"), volume, risePitch);
}

void Sounds_Basic::Musical(int sound) {
  if (sounds) Play(SFX.get(), At(levelComplete, sound, "levelComplete"), 0.3f, pitch);
}

void Sounds_Basic::LevelComplete() {
  if (sounds) Play(SFX.get(), At(levelComplete, 4, "levelComplete"), kKeep, pitch);
}

void Sounds_Basic::Stars(int star, float starPitch) {
  if (!sounds) return;
  const float p = pitch * starPitch;
  // Lowered stars are also quieter: at pitch 1, a starPitch of 0.9 plays at 0.15, and 1 plays at
  // 0.3.
  Play(SFX4.get(), At(stars, star, "stars"), p < 1 ? 0.15f : 0.3f, p);
}

void Sounds_Basic::Achievements(int sound) {
  if (sounds) Play(SFX4.get(), At(achievements, sound, "achievements"), 0.3f, pitch);
}

void Sounds_Basic::ReachDestination(int sound) {
  if (sounds) Play(SFX5.get(), At(destination, sound, "destination"), 0.3f, pitch);
}

void Sounds_Basic::Effects(int sound) {
  if (!sounds) return;
  switch (sound) {
    case 0:
      Play(SFX.get(), At(spaceFlight, 1, "spaceFlight"), 0.3f, pitch * 2);
      break;
    case 1:
      Play(SFX2.get(), At(destination, 0, "destination"), 0.3f, pitch * 1.2f);
      break;
    case 2:
      Play(SFX2.get(), At(select, 0, "select"), 0.3f, pitch * 1.5f);
      break;
    case 3:
      Play(SFX.get(), At(spaceFlight, 2, "spaceFlight"), 0.3f, pitch * 0.5f);
      break;
    case 5:
      // Played at the camera's position rather than through the five sources, so it interrupts
      // none of them and ignores pitch.
      if (auto clip = At(store, 3, "store")) {
        sb::GameObject* cam = Data::mainCamera.get();
        sb::AudioSource::PlayClipAtPoint(clip, cam ? cam->transform().position() : sb::Vector3{0, 0, 0}, 0.2f);
      }
      break;
    default:
      break;
  }
}

void Sounds_Basic::FlyShip(float time, float flyPitch) {
  if (sounds) StartRoutine(Fly(time, flyPitch, false));
}

void Sounds_Basic::FlySweep(float time, float startPitch) {
  if (sounds) StartRoutine(Fly(time, startPitch, true));
}

// Runs on SFX3, which Neutral also uses. The volume holds for the first half, falls in a straight
// line in the second, then dies away by a constant factor per frame.
sb::Routine Sounds_Basic::Fly(float time, float flyPitch, bool sweep) {
  sb::Handle<sb::AudioSource> src = SFX3;
  auto clip = At(spaceFlight, 0, "spaceFlight");
  if (!src || !clip) co_return;
  const float before = src->volume;
  const float v = sweep ? kFlySweepVolume : kFlyShipVolume;
  Play(src.get(), clip, v, flyPitch);
  // Counted in frames at 60 to the second: a time of 2 gives 120 steps, and other frame rates
  // stretch or shorten it.
  const int n = static_cast<int>(time * 60);
  // Still ours: another sound started on SFX meanwhile (a neutral tap) is left alone.
  auto ours = [&] { return src && src->clip == clip && src->isPlaying(); };
  for (int i = 0; i < n; ++i) {
    if (!ours()) co_return;
    if (sweep && i <= n / 2) src->pitch += 0.01f;
    // Each step takes 1/n of the volume for only about half the steps, so roughly half is left:
    // with n = 120, 0.4 falls to about 0.2.
    if (i > n / 2) src->volume = std::max(0.0f, src->volume - v / static_cast<float>(n));
    co_await sb::WaitForEndOfFrame{};
  }
  while (ours()) {
    // From 0.2, a factor of 0.9 takes about 29 frames to pass below the silent limit; multiplying
    // alone would not reach zero.
    src->volume *= sweep ? 0.95f : 0.9f;
    if (sweep) src->pitch += 0.01f;
    if (src->volume < kFlightSilent) {
      src->Stop();
      break;
    }
    co_await sb::WaitForEndOfFrame{};
  }
  // Restored so that later kKeep sounds don't inherit the faded volume, but not if another clip
  // has taken the source and set its own.
  if (src && src->clip == clip) src->volume = before;
}
