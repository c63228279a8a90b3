// A developer's tool, only in debug builds: a small button at (0.375 W, 0.125 H), 0.125 W x 0.125 H, labelled
// with the current quality level's name; a press sets the quality level to `index` and then flips `index`
// between 0 and 1. A child's game (a release build) never shows it.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class ChangeQualitySettings : public sb::Behaviour<ChangeQualitySettings> {
 public:
  int index = 0;

#ifdef NDEBUG
  static constexpr bool kShown = false;
#else
  static constexpr bool kShown = true;
#endif

  static std::string LevelName(int level);
  void Start() override;
  bool WantsUpdate() const override { return false; }
  void Press();  // what the button does

 private:
  sb::Handle<sb::Text> label_;
};
