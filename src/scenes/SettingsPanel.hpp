// The settings panel of the player-selection scene and the language choice at the first start.
//
// The panel: a card over a soft veil with the heading, five rows a child or an adult taps (sounds, music, hints,
// visual effects, the feedback button), each with its picture, its name and a check box, and below them the
// language: two arrows round the flag and the language's name. A round gear button opens it and a cross closes it.
// Buttons, by object name: "SettingsButton", "SettingsCloseButton", "SoundsToggle", "MusicToggle", "HintsToggle",
// "EffectsToggle", "FeedbackToggle", "SettingsLanguageLeft", "SettingsLanguageRight".
#pragma once

namespace sb {
class GameObject;
}
class GameSettings;
class LanguagePlayerSelect;

namespace scenes {

struct SettingsPanelParts {
  sb::GameObject* button = nullptr;  // the gear, at the bottom left corner (a scene may move it)
  sb::GameObject* panel = nullptr;   // hidden until the gear is pressed
};

// Builds the gear button and the panel (hidden) on the canvas, gives `settings` its toggles and panel, and
// registers the panel's texts with `texts` so they follow the language. Call once the scene's settings are read.
SettingsPanelParts BuildSettingsPanel(sb::GameObject* canvas, GameSettings* settings, LanguagePlayerSelect* texts);

// Everything the player-selection scene needs of the settings and the languages, once its canvas and its object
// tagged "ScriptObject" stand: adds GameSettings and LanguagePlayerSelect there if missing and reads the settings
// (unless they were read already in this scene), builds the settings panel, puts the scene's texts in the stored
// language and, at the first start (no language stored yet), shows the language choice in front of everything.
SettingsPanelParts SetUpSettingsAndLanguages(sb::GameObject* canvas, sb::GameObject* scriptObject);

}  // namespace scenes
