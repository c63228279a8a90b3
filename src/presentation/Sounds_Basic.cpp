#include "presentation/Sounds_Basic.hpp"

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/Data.hpp"
#include "presentation/Effects.hpp"

namespace {

constexpr int kRate = 22050;
constexpr float kKeep = -1;  // the source keeps its own volume
constexpr float kMadeSourceVolume = 0.6f;

// A soft note: a sine with a little octave above, a quick rise and a gentle fall, optionally gliding.
void AddNote(std::vector<float>& out, float from, float to, float seconds, float amp) {
  const int n = static_cast<int>(seconds * kRate);
  const int attack = kRate / 125;  // 8 ms: no click
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float f = from + (to - from) * t;
    phase += 2.0 * 3.14159265358979 * f / kRate;
    const float env = (i < attack ? static_cast<float>(i) / attack : 1.0f) * std::exp(-4.0f * t);
    out.push_back(amp * env * static_cast<float>(std::sin(phase) + 0.25 * std::sin(2 * phase)));
  }
}

struct Note {
  float from, to, seconds;
};

std::shared_ptr<sb::AudioClip> Make(const char* name, std::initializer_list<Note> notes, float amp) {
  std::vector<float> s;
  for (const Note& n : notes) AddNote(s, n.from, n.to, n.seconds, amp);
  return sb::AudioClip::Create(name, std::move(s), kRate);
}

std::shared_ptr<sb::AudioClip> At(const Sounds_Basic::ClipList& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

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

  if (clips_Success.empty()) {
    auto chime = Make("success", {{880, 880, 0.09f}, {1318.5f, 1318.5f, 0.2f}}, 0.22f);
    auto sparkle = Make("success_sparkle", {{1760, 1760, 0.16f}}, 0.12f);
    auto rise = Make("rise_block", {{392, 587, 0.14f}}, 0.2f);
    clips_Success = {chime, sparkle, chime, rise, chime, chime, chime, sparkle};
  }
  if (clips_Fail.empty())
    clips_Fail = {Make("wrong_piece", {{330, 220, 0.24f}}, 0.22f),
                  Make("level_failed", {{392, 392, 0.2f}, {330, 330, 0.2f}, {262, 247, 0.4f}}, 0.22f)};
  if (clips_Neutral.empty()) clips_Neutral = {Make("neutral", {{600, 560, 0.07f}}, 0.15f)};
  if (stars.empty())
    stars = {Make("star0", {{1318.5f, 1318.5f, 0.3f}}, 0.18f), Make("star1", {{1568, 1568, 0.3f}}, 0.18f),
             Make("star2", {{2093, 2093, 0.4f}}, 0.18f)};
  if (levelComplete.empty()) {
    auto done = Make(
        "level_complete",
        {{523.25f, 523.25f, 0.11f}, {659.25f, 659.25f, 0.11f}, {783.99f, 783.99f, 0.11f}, {1046.5f, 1046.5f, 0.45f}},
        0.2f);
    auto fall = Make("layer_fall", {{660, 440, 0.18f}}, 0.18f);
    levelComplete = {done, done, done, fall, done};
  }
  if (select.empty()) select = {Make("select", {{1000, 1000, 0.05f}}, 0.14f)};
}

void Sounds_Basic::Success() {
  if (!sounds) return;
  const bool rich = Data::effects && Data::effects->enableLaser;
  if (!rich) {
    Play(SFX.get(), At(clips_Success, 0), kKeep, pitch);
    return;
  }
  const bool decon = Data::removePiecesMode;
  Play(SFX.get(), At(clips_Success, 6), kKeep, pitch * (decon ? 0.9f : 1.2f));
  Play(SFX2.get(), At(clips_Success, decon ? 1 : 7), decon ? 0.15f : 0.25f, pitch * (decon ? 1.2f : 1.6f));
}

void Sounds_Basic::Failure(bool levelFailure) {
  if (!sounds) return;
  if (levelFailure)
    Play(SFX.get(), At(clips_Fail, 1), kKeep, pitch);
  else
    Play(SFX2.get(), At(clips_Fail, 0), 0.4f, pitch * 0.8f);
}

void Sounds_Basic::Neutral() {
  if (sounds) Play(SFX3.get(), At(clips_Neutral, 0), 0.3f, pitch * 0.5f);
}

void Sounds_Basic::Select(int sound) {
  if (sounds) Play(SFX.get(), At(select, sound), kKeep, pitch);
}

void Sounds_Basic::RiseBlock(float volume, float risePitch) {
  if (sounds) Play(SFX2.get(), At(clips_Success, 3), volume, risePitch);
}

void Sounds_Basic::Musical(int sound) {
  if (sounds) Play(SFX.get(), At(levelComplete, sound), 0.3f, pitch);
}

void Sounds_Basic::LevelComplete() {
  if (sounds) Play(SFX.get(), At(levelComplete, 4), kKeep, pitch);
}

void Sounds_Basic::Stars(int star, float starPitch) {
  if (!sounds) return;
  const float p = pitch * starPitch;
  Play(SFX4.get(), At(stars, star), p < 1 ? 0.15f : 0.3f, p);
}
