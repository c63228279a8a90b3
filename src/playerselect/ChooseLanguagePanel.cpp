/*
 * Steps a language number, counted from 1, round a ring and redraws the flag, name and heading
 * from lists indexed by that number less one. The arrows change only the language in use and the
 * scene's texts. Going on writes the choice through the settings when there are any, then destroys
 * the cover and the panel.
 */
#include "playerselect/ChooseLanguagePanel.hpp"

#include <algorithm>

#include "core/Data.hpp"
#include "playerselect/LanguagePlayerSelect.hpp"
#include "playerselect/Languages.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/GameSettings.hpp"

void ChooseLanguagePanel::Awake() {
  if (languageTexts.empty())
    for (int l = 1; l <= lang::Count(); ++l) languageTexts.push_back(lang::TextIn("language.name", l));
  if (labelTexts.empty())
    for (int l = 1; l <= lang::Count(); ++l) labelTexts.push_back(lang::TextIn("language.choose", l));
}

int ChooseLanguagePanel::LanguageCount() const {
  // With 5 flags, 4 names, 4 headings and a languageCount of 3 the result is 3. It never drops
  // below 1, so the clamp in Show has a valid range.
  size_t n = std::min({flags.size(), languageTexts.size(), labelTexts.size()});
  if (const GameSettings* s = settings.get()) n = std::min(n, static_cast<size_t>(std::max(1, s->languageCount)));
  return std::max(1, static_cast<int>(n));
}

void ChooseLanguagePanel::Show() {
  const int n = LanguageCount();
  chosenLanguage = std::clamp(chosenLanguage, 1, n);
  const size_t i = static_cast<size_t>(chosenLanguage) - 1;
  // A list can still be empty while the count is 1, hence the index check for each.
  if (flagImg && i < flags.size()) flagImg->sprite = flags[i];
  if (langText && i < languageTexts.size()) langText->text = languageTexts[i];
  if (label && i < labelTexts.size()) label->text = labelTexts[i];
}

void ChooseLanguagePanel::PlaySelect() {
  if (GameSettings* s = settings.get())
    s->PlaySelectSound();
  else if (auto* sounds = Data::sounds.get())
    sounds->Select(0);
}

void ChooseLanguagePanel::PressButtonLeft() {
  PlaySelect();
  // Wraps at the end: with 3 languages, left from 1 shows 3.
  chosenLanguage = chosenLanguage <= 1 ? LanguageCount() : chosenLanguage - 1;
  Show();
  // The scene reads in the language shown straight away; the settings store it only on going on.
  lang::SetLanguage(chosenLanguage);
  if (auto* t = sceneTexts.get()) t->ChangleLanguage(chosenLanguage);
}

void ChooseLanguagePanel::PressButtonRight() {
  PlaySelect();
  chosenLanguage = chosenLanguage >= LanguageCount() ? 1 : chosenLanguage + 1;
  Show();
  lang::SetLanguage(chosenLanguage);
  if (auto* t = sceneTexts.get()) t->ChangleLanguage(chosenLanguage);
}

void ChooseLanguagePanel::PressProceedButton() {
  PlaySelect();
  if (GameSettings* s = settings.get()) {
    s->SetLanguage(chosenLanguage);
    s->WriteSettings();
  } else {
    lang::SetLanguage(chosenLanguage);
  }
  if (auto* t = sceneTexts.get()) t->ChangleLanguage(chosenLanguage);
  if (removeWithPanel) sb::Destroy(removeWithPanel.get());
  sb::Destroy(gameObject());
}
