#include "scoring/UIScript.hpp"

void UIScript::AdjustCombo(int dir) {
  (void)dir;
}

void UIScript::SetMistakes() {}

void UIScript::SetComboText(const std::string& line) {
  (void)line;
}
