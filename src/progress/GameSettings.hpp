// The settings shared by all players ("Settings.dat" in the writable data folder): sounds, music, visual effects,
// hints, the feedback button, the language and the review counter. Read, completed and applied at the start of
// both scenes; written whole (atomically) after every change.
//
// The file is ten lines, one whole number each, in the order of `settings`. A damaged file never stops the game:
// a file with more than ten lines, a line that is not a whole number, CRLF line ends, an empty file, a language out
// of range or a toggle that is neither 0 nor 1 are read as far as they make sense, the rest takes the defaults,
// the log says what was repaired and the file is written again at once in its sound form.
//
// For the sound and music players: `GameSettings::Active()` is the settings of the running scene (null before the
// scene's settings are read), and `SoundsOn()`, `MusicOn()`, `EffectsOn()`, `HintsOn()` say what they may do.
// The building scene applies sounds to `Sounds_Basic.sounds` and hints and effects to `Effects` itself.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/Platform.hpp"

class GameSettings : public sb::Behaviour<GameSettings> {
 public:
  // Indices into `settings`.
  static constexpr size_t kSounds = 3, kLanguage = 4, kHints = 5, kEffects = 6, kMusic = 7, kReviewCounter = 8,
                          kFeedback = 9;
  static constexpr std::array<int, 10> kDefaults{1, 1, 1, 1, 0, 1, 1, 1, 0, 1};

  std::string fileName = "/Settings.dat";
  std::array<int, 10> settings = kDefaults;
  int languageCount = 3;
  std::array<int, 3> reviewLimits{6, 14, 100};

  // The settings panel's parts (the player-selection scene's set-up gives them; the building scene has none).
  sb::GameObjectRef musicToggle, soundsToggle, hintToggle, laserToggle, feedbackToggle;
  sb::GameObjectRef feedbackButton, settingsPanel, dataButton, customModeButton;
  sb::GameObjectRef soundImage, settingsTexts, languageImage, languageButton;
  // Whether the progress graph button may show (some player exists); the scene sets it.
  std::function<bool()> anyPlayers;
  // Called after the language changed by the arrows, so the scene swaps its texts at once.
  std::function<void(int language)> onLanguageChanged;
  // Called after every ApplySettings, so a panel can show the toggles' state.
  std::function<void()> onApplied;
  // The scene's select sound (the player-selection scene's sound player sets it); without it the building scene's
  // sounds play it.
  std::function<void()> selectSound;

  // Loads the file into `settings`, creating, completing or repairing it.
  void GetSettings();
  // Applies `settings` to the scene: sounds, hints, effects, music, the check marks, the feedback button.
  void ApplySettings();
  // Writes the ten values, one a line, replacing the file whole.
  void WriteSettings();

  int ReturnLanguage() const { return settings[kLanguage]; }
  void SetLanguage(int language);

  // Counts one load of the player-selection scene and says whether the review prompt is to be shown.
  bool ViewReviewButton();
  void ReviewGiven();

  // The settings panel's buttons.
  void ActivatePanel();
  void ClosePanel();
  void ToggleSounds();
  void ToggleMusic();
  void ToggleLaser();
  void ToggleHints();
  void ToggleFeedback();
  void LanguageLeft();
  void LanguageRight();
  void ViewSettings(bool view) { (void)view; }
  // Shows or hides a toggle's check mark: the picture of the first child of `trans`'s first child whose name
  // begins "Background".
  static void EnableToggleImage(sb::GameObject* trans, bool enable);

  bool SoundsOn() const { return settings[kSounds] == 1; }
  bool MusicOn() const { return settings[kMusic] == 1; }
  bool EffectsOn() const { return settings[kEffects] == 1; }
  bool HintsOn() const { return settings[kHints] == 1; }
  bool FeedbackButtonOn() const { return settings[kFeedback] == 1; }

  // The select sound of a press on a settings or language button, when sounds are on.
  void PlaySelectSound();

  // The settings of the running scene, once read.
  static GameSettings* Active();
  std::string FilePath() const;

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  void Flip(size_t index);
  void AfterToggle();
  void ChangeLanguage(int language);
  sb::Routine Wobble();
};
