// The loading indicator: a text shown in front of everything while the next scene loads.
#pragma once

#include <array>
#include <string>

#include "platform/Platform.hpp"

class LoadingIndicator : public sb::Behaviour<LoadingIndicator> {
 public:
  sb::Handle<sb::Text> txt;
  // By language value: 0 not chosen yet, 1 English, 2 Spanish, 3 Finnish.
  std::array<std::string, 4> text{"Loading...", "Loading...", "Cargando...", "Lataa..."};

  // Shows the text of that language (a value out of range shows the first).
  void SwapLanguage(int lang);
  // Brings the indicator to the front and shows it.
  void Show();
  bool WantsUpdate() const override { return false; }
};
