/*
 * Compares the current language with the last one applied each frame, and rewrites the texts only
 * when they differ.
 */
#include "playerselect/PlayerSelectTexts.hpp"

#include "playerselect/PickerTexts.hpp"

void PlayerSelectTexts::Apply(int language) {
  for (auto& [text, role] : texts)
    if (sb::Text* t = text.get()) t->text = picker::TextIn(role, language);
  shown_ = language;
}

void PlayerSelectTexts::Update() {
  const int language = picker::Language();
  if (language != shown_) Apply(language);
}
