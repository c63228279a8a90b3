// The language choice at the very first start: over a cover that takes every tap (nothing behind it can be
// pressed), a card with the heading "Choose language:", a big flag with the language's name below it, an arrow
// on each side and a green button to go on. Buttons, by object name: "ChooseLanguageLeft", "ChooseLanguageRight",
// "ChooseLanguageProceed"; the whole is "LanguageChoice".
#pragma once

namespace sb {
class GameObject;
}
class GameSettings;
class LanguagePlayerSelect;

namespace scenes {

// Builds the panel as the last (front) element of the canvas, showing English first; returns its root.
sb::GameObject* BuildLanguagePanel(sb::GameObject* canvas, GameSettings* settings, LanguagePlayerSelect* texts);

}  // namespace scenes
