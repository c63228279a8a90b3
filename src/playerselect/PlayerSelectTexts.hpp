// The player-selection scene's own texts follow the language: each text is set from its role whenever the
// scene's language is not the one shown (at the start, and at once when it changes).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.hpp"

class PlayerSelectTexts : public sb::Behaviour<PlayerSelectTexts> {
 public:
  std::vector<std::pair<sb::Handle<sb::Text>, std::string>> texts;  // each text and its role

  void Add(sb::Text* text, const std::string& role) { texts.emplace_back(sb::Handle<sb::Text>(text), role); }
  void Apply(int language);
  void Update() override;

 private:
  int shown_ = -1;
};
