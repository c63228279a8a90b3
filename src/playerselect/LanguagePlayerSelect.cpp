/*
 * Keeps the scene's texts in step with the language: each registered text is looked up by its role
 * again on a swap, and entries whose handle yields nothing are skipped.
 */
#include "playerselect/LanguagePlayerSelect.hpp"

#include "playerselect/Languages.hpp"

void LanguagePlayerSelect::Add(const std::string& role, sb::Text* t) {
  if (!t) return;
  text.push_back({role, t});
  t->text = lang::Text(role);
}

void LanguagePlayerSelect::ChangleLanguage(int language) {
  SwapToLanguage(language);
  if (reviewPanelSwap) reviewPanelSwap(language);
}

void LanguagePlayerSelect::SwapToLanguage(int language) {
  for (Entry& e : text)
    if (sb::Text* t = e.text.get()) t->text = lang::TextIn(e.role, language);
  for (auto& f : followers)
    if (f) f(language);
}
