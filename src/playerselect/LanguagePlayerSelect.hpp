// The player-selection scene's texts that follow the language (on the scene's object tagged "ScriptObject"). Each
// text object is paired with its role, so a missing or extra object never shifts the others; things that are not
// texts (a flag picture) follow through `followers`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.hpp"

class LanguagePlayerSelect : public sb::Behaviour<LanguagePlayerSelect> {
 public:
  struct Entry {
    std::string role;
    sb::Handle<sb::Text> text;
  };
  // The scene's text objects and their roles (the scene set-up fills it through Add).
  std::vector<Entry> text;
  // Called with the language after the texts are swapped.
  std::vector<std::function<void(int language)>> followers;
  // The review prompt's own swap, while the prompt is shown.
  std::function<void(int language)> reviewPanelSwap;

  void Add(const std::string& role, sb::Text* t);
  // Swaps the scene's texts and, when the review prompt is up, its texts too.
  void ChangleLanguage(int language);
  // The texts of the language (0 and values out of range: English).
  void SwapToLanguage(int language);

  bool WantsUpdate() const override { return false; }
};
