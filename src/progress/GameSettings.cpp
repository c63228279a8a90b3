/*
 * Holds ten whole numbers in memory, loads them from a text file, mends what cannot be used and
 * pushes them into the running scene. GetSettings fills the array and ApplySettings hands it on,
 * so applying before reading would apply the defaults. A toggle plays its sound, flips one entry,
 * writes the file and applies the whole array again. File errors are logged and not passed on, so
 * the game goes on with the values in memory.
 */
#include "progress/GameSettings.hpp"

#include <charconv>
#include <exception>
#include <string_view>
#include <vector>

#include "core/Data.hpp"
#include "playerselect/Languages.hpp"
#include "presentation/Effects.hpp"
#include "presentation/MusicScript.hpp"
#include "presentation/Sounds_Basic.hpp"

namespace {

constexpr const char* kGetError = "Error on module GameSettings, GetSettings. Error; ";
constexpr const char* kWriteError = "Error on module Gamesettings, WriteSettings. Error: ";
constexpr const char* kApplyError = "Error on module GameSettings, ApplySettings. Error: ";

// The settings that are switches: anything but 0 or 1 there is taken back to the default.
constexpr size_t kSwitches[] = {GameSettings::kSounds, GameSettings::kHints, GameSettings::kEffects,
                                GameSettings::kMusic, GameSettings::kFeedback};

// The handle lives inside the function, so it is made at first use and does not depend on the
// order in which globals are set up.
sb::Handle<GameSettings>& ActiveHandle() {
  static sb::Handle<GameSettings> active;
  return active;
}

std::string_view TrimLine(std::string_view s) {
  // These three bytes are the UTF-8 byte order mark; left in place, they would make the first line
  // unreadable as a number.
  if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A whole decimal number and nothing else (a leading '+' or '-' allowed), within an int.
bool ParseWhole(std::string_view s, int& value) {
  // from_chars accepts a minus sign but not a plus, so a leading plus is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, value);
  // Both tests are needed: "12a" reads as 12 but stops before the end, while a number too large
  // for an int sets the error code.
  return ec == std::errc{} && p == end;
}

// Makes a damaged line fit for the log: control characters become question marks and anything past
// 20 bytes is cut and marked with dots.
std::string Shown(std::string_view line) {
  constexpr size_t kMax = 20;
  std::string out;
  for (char c : line.substr(0, kMax)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
  if (line.size() > kMax) out += "...";
  return out;
}

sb::GameObject* FindMusic() {
  if (sb::GameObject* m = sb::GameObject::FindWithTag("Music")) return m;
  return sb::GameObject::Find("Music");
}

}  // namespace

GameSettings* GameSettings::Active() { return ActiveHandle().get(); }

std::string GameSettings::FilePath() const { return sb::Application::persistentDataPath() + fileName; }

void GameSettings::GetSettings() {
  ActiveHandle() = this;
  // The defaults go in first, so each entry that the reading below does not reach already has a
  // usable value.
  settings = kDefaults;
  std::vector<std::string> repaired;  // what the file had wrong, for the log
  bool rewrite = false;
  try {
    const std::string path = FilePath();
    if (!sb::File::Exists(path)) {
      WriteSettings();
    } else {
      const std::string text = sb::File::ReadAllText(path);
      // TrimLine removes a carriage return from a line's end, so such a file still reads; the raw
      // text is searched only to have it written again with clean line ends.
      if (text.find('\r') != std::string::npos) {
        repaired.push_back("CRLF line ends");
        rewrite = true;
      }
      const std::vector<std::string> lines = sb::File::ReadAllLines(path);
      size_t read = 0;
      for (; read < lines.size(); ++read) {
        if (read >= settings.size()) {
          // Only ten settings exist: the reading ends here and keeps what it has.
          sb::Debug::LogWarning(std::string(kGetError) + "the file has " + std::to_string(lines.size()) +
                                " lines, only " + std::to_string(settings.size()) + " are read");
          repaired.push_back("lines past the tenth removed");
          rewrite = true;
          break;
        }
        int value = 0;
        if (!ParseWhole(TrimLine(lines[read]), value)) {
          sb::Debug::LogWarning(std::string(kGetError) + "line " + std::to_string(read + 1) +
                                " is not a whole number (\"" + Shown(lines[read]) + "\")");
          repaired.push_back("line " + std::to_string(read + 1) + " and after set to the defaults");
          rewrite = true;
          break;
        }
        settings[read] = value;
      }
      // A short file (an older version's, or an empty one) is completed with the defaults of the missing entries.
      if (!rewrite && read < settings.size()) {
        repaired.push_back(read == 0 ? "empty file filled with the defaults"
                                     : "lines " + std::to_string(read + 1) + " to " + std::to_string(settings.size()) +
                                           " added with the defaults");
        rewrite = true;
      }
    }
  } catch (const std::exception& e) {
    sb::Debug::LogWarning(std::string(kGetError) + e.what());
  }

  // Values the game could not use: a language that does not exist reads as not chosen yet, so the choice panel
  // asks again; a switch that is neither on nor off takes its default; the review counter never runs below zero.
  const int languages = std::min(languageCount, lang::Count());
  // 0 means not chosen and is allowed, as is the count itself, since languages are numbered from
  // 1. With languageCount at 3, a stored 4 goes back to 0.
  if (settings[kLanguage] < 0 || settings[kLanguage] > languages) {
    repaired.push_back("language " + std::to_string(settings[kLanguage]) + " set to not chosen");
    settings[kLanguage] = 0;
    rewrite = true;
  }
  for (size_t i : kSwitches)
    if (settings[i] != 0 && settings[i] != 1) {
      repaired.push_back("line " + std::to_string(i + 1) + " (" + std::to_string(settings[i]) + ") set to " +
                         std::to_string(kDefaults[i]));
      settings[i] = kDefaults[i];
      rewrite = true;
    }
  if (settings[kReviewCounter] < 0) {
    repaired.push_back("review counter set to 0");
    settings[kReviewCounter] = 0;
    rewrite = true;
  }
  // The repairs are gathered and written once, after the range checks, so the file gets the
  // corrected values.
  if (rewrite) {
    std::string what;
    for (const std::string& r : repaired) what += (what.empty() ? "" : "; ") + r;
    sb::Debug::Log("Settings.dat repaired: " + what + ".");
    WriteSettings();
  }
  lang::SetLanguage(settings[kLanguage]);
}

void GameSettings::WriteSettings() {
  try {
    std::vector<std::string> lines;
    lines.reserve(settings.size());
    for (int v : settings) lines.push_back(std::to_string(v));
    sb::File::WriteAllLines(FilePath(), lines);
  } catch (const std::exception& e) {
    sb::Debug::LogWarning(std::string(kWriteError) + e.what());
  }
}

void GameSettings::ApplySettings() {
  try {
    lang::SetLanguage(settings[kLanguage]);
    // The building scene: sound effects, hint markers and the rich effects.
    Sounds_Basic* sounds = GetComponent<Sounds_Basic>();
    // A component on the same object comes first; the one registered in Data is the fallback. With
    // neither, this step is skipped.
    if (!sounds) sounds = Data::sounds.get();
    if (sounds) sounds->sounds = SoundsOn();
    Effects* effects = GetComponent<Effects>();
    if (!effects) effects = Data::effects.get();
    if (effects) {
      effects->enableHints = HintsOn();
      effects->enableLaser = EffectsOn();
    }
    // The settings panel: each check mark shows its setting, the feedback button follows its own.
    EnableToggleImage(soundsToggle.get(), SoundsOn());
    EnableToggleImage(hintToggle.get(), HintsOn());
    EnableToggleImage(laserToggle.get(), EffectsOn());
    EnableToggleImage(musicToggle.get(), MusicOn());
    EnableToggleImage(feedbackToggle.get(), FeedbackButtonOn());
    if (feedbackButton) feedbackButton->SetActive(FeedbackButtonOn());
    // Music where the scene has it: started when on (it starts itself too when it comes later).
    if (settingsPanel && MusicOn())
      if (sb::GameObject* music = FindMusic())
        if (auto* m = music->GetComponent<MusicScript>()) m->StartMusic();
    // Called last, so the listener finds the check marks and the feedback button already up to
    // date.
    if (onApplied) onApplied();
  } catch (const std::exception& e) {
    sb::Debug::LogWarning(std::string(kApplyError) + e.what());
  }
}

void GameSettings::SetLanguage(int language) {
  settings[kLanguage] = language;
  lang::SetLanguage(language);
}

// The counter is raised before the test. With the limits 6, 14 and 100, the prompt shows for
// counts 7 to 13, and at 100 the counting and the writing stop.
bool GameSettings::ViewReviewButton() {
  if (settings[kReviewCounter] >= reviewLimits[2]) return false;
  ++settings[kReviewCounter];
  WriteSettings();
  return reviewLimits[0] < settings[kReviewCounter] && settings[kReviewCounter] < reviewLimits[1];
}

// Puts the counter at the last limit, where ViewReviewButton returns false at once, so the prompt
// does not come back.
void GameSettings::ReviewGiven() {
  settings[kReviewCounter] = reviewLimits[2];
  WriteSettings();
}

void GameSettings::PlaySelectSound() {
  if (!SoundsOn()) return;
  // The scene's own sound takes the place of the building scene's; the two are not played
  // together.
  if (selectSound) {
    selectSound();
    return;
  }
  if (auto* s = Data::sounds.get()) s->Select(0);
}

void GameSettings::ActivatePanel() {
  PlaySelectSound();
  if (!settingsPanel) return;
  const bool open = !settingsPanel->activeSelf();
  settingsPanel->SetActive(open);
  // The graph button hides while the panel is open. On closing it returns only if anyPlayers says
  // so, or if no such function was set.
  if (dataButton) dataButton->SetActive(!open && (!anyPlayers || anyPlayers()));
  if (customModeButton) customModeButton->SetActive(!open);
}

void GameSettings::ClosePanel() {
  PlaySelectSound();
  if (settingsPanel) settingsPanel->SetActive(false);
  if (dataButton) dataButton->SetActive(!anyPlayers || anyPlayers());
  if (customModeButton) customModeButton->SetActive(true);
}

// Any value other than 1 becomes 1, so the result is a valid switch whatever was there before.
void GameSettings::Flip(size_t index) { settings[index] = settings[index] == 1 ? 0 : 1; }

// The file is written before the scene is touched, so the choice is kept even if applying it
// fails.
void GameSettings::AfterToggle() {
  WriteSettings();
  ApplySettings();
}

void GameSettings::ToggleSounds() {
  // Played before the flip, so the press that turns the sounds off is still heard.
  PlaySelectSound();
  const bool wasOn = SoundsOn();
  Flip(kSounds);
  AfterToggle();
  if (!wasOn) PlaySelectSound();  // the sound coming back on is heard at once
}

void GameSettings::ToggleMusic() {
  PlaySelectSound();
  Flip(kMusic);
  AfterToggle();
  // ApplySettings can start the music but does not stop it, so switching off is done here.
  if (!MusicOn())
    if (sb::GameObject* music = FindMusic())
      if (auto* source = music->GetComponent<sb::AudioSource>()) source->Stop();
}

void GameSettings::ToggleLaser() {
  PlaySelectSound();
  Flip(kEffects);
  AfterToggle();
}

void GameSettings::ToggleHints() {
  PlaySelectSound();
  Flip(kHints);
  AfterToggle();
}

void GameSettings::ToggleFeedback() {
  PlaySelectSound();
  Flip(kFeedback);
  AfterToggle();
}

void GameSettings::ChangeLanguage(int language) {
  PlaySelectSound();
  SetLanguage(language);
  // The new language is already set when the scene is told, so texts it fetches now come out in
  // that language.
  if (onLanguageChanged) onLanguageChanged(language);
  WriteSettings();
}

void GameSettings::LanguageLeft() {
  // The count is kept at 1 or more, so the result is a real language number. With three languages,
  // left goes from 2 to 1, and from 1 or from 0 (not chosen) to 3.
  const int count = std::max(1, std::min(languageCount, lang::Count()));
  const int now = settings[kLanguage];
  ChangeLanguage(now <= 1 || now > count ? count : now - 1);
}

void GameSettings::LanguageRight() {
  const int count = std::max(1, std::min(languageCount, lang::Count()));
  const int now = settings[kLanguage];
  // With three languages, right goes from 0 to 1, from 2 to 3, and from 3 round to 1.
  ChangeLanguage(now >= count || now < 0 ? 1 : now + 1);
}

void GameSettings::EnableToggleImage(sb::GameObject* trans, bool enable) {
  if (!trans) return;
  sb::GameObject* first = nullptr;
  for (sb::GameObject* c : trans->transform().children())
    if (!c->IsDestroyed()) {
      first = c;
      break;
    }
  if (!first) return;
  for (sb::GameObject* c : first->transform().children()) {
    if (c->IsDestroyed() || !c->name.starts_with("Background")) continue;
    sb::GameObject* mark = nullptr;
    for (sb::GameObject* m : c->transform().children())
      if (!m->IsDestroyed()) {
        mark = m;
        break;
      }
    // Only the first living child named "Background..." counts; if it has no mark, later ones are
    // not tried.
    if (!mark) return;
    if (auto* img = mark->GetComponent<sb::Image>()) img->SetEnabled(enable);
    return;
  }
}

void GameSettings::Start() {
  // The toggles wobble gently while the panel stands (only where the toggles exist).
  if (soundsToggle || hintToggle || musicToggle || laserToggle) StartRoutine(Wobble());
}

// Turns the marks one after another by a shared step, a frame apart, so each mark moves every
// fourth frame. The routine has no end of its own and stops once a mark cannot be found.
sb::Routine GameSettings::Wobble() {
  // The check marks of sounds, hints, music and effects, in that order, one a frame.
  auto markOf = [](sb::GameObject* toggle) -> sb::GameObject* {
    if (!toggle) return nullptr;
    for (sb::GameObject* c : toggle->transform().children()) {
      if (c->IsDestroyed()) continue;
      for (sb::GameObject* b : c->transform().children()) {
        if (b->IsDestroyed() || !b->name.starts_with("Background")) continue;
        for (sb::GameObject* m : b->transform().children())
          if (!m->IsDestroyed()) return m;
        return nullptr;
      }
      return nullptr;
    }
    return nullptr;
  };
  sb::GameObjectRef toggles[4] = {soundsToggle, hintToggle, musicToggle, laserToggle};
  auto first = [&]() { return markOf(toggles[0].get()); };
  auto speed = [&]() {
    sb::GameObject* m = first();
    // The step depends on how far the first mark is already turned: 0.5 at z = 0, zero at z =
    // 0.0625 and negative beyond that, which turns the marks back.
    return m ? 0.5f - 8 * m->transform().localRotation().z : 0.5f;
  };
  float v = speed();
  for (;;) {
    for (auto& t : toggles) {
      // The mark is looked up again at each turn, because it may have been destroyed during the
      // wait for the next frame.
      sb::GameObject* m = markOf(t.get());
      // One missing mark ends the movement for all four, including those still present.
      if (!m) co_return;
      m->transform().Rotate(sb::Vector3{0, 0, 1}, v);
      co_await sb::WaitForNextFrame{};
    }
    // Taken anew only after a full round, so the four marks get the same step and stay aligned.
    v = speed();
  }
}
