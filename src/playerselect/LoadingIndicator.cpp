/*
 * Writes the loading text for the current language, then puts the object last among its siblings
 * and activates it.
 */
#include "playerselect/LoadingIndicator.hpp"

#include "playerselect/Languages.hpp"

void LoadingIndicator::SwapLanguage(int lang) {
  if (sb::Text* t = txt.get()) t->text = text[lang >= 0 && lang < 4 ? static_cast<size_t>(lang) : 0];
}

void LoadingIndicator::Show() {
  SwapLanguage(lang::Language());
  gameObject()->transform().SetAsLastSibling();
  gameObject()->SetActive(true);
}
