#include "core/Clear_Button.hpp"

#include "core/Data.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {
constexpr int kBuildScene = 1;
}

void Clear_Button::ClearItems() {
  // Once the level is won or failed its panel leads on (the next level, the journey to the next world); a
  // fresh start from here would pass all that by.
  if (Data::levelComplete || VictoryCheck::LevelFailed()) return;
  sb::SceneManager::LoadScene(kBuildScene);
}

void Clear_Button::Update() {
  if (button && button->activeSelf() && (Data::levelComplete || VictoryCheck::LevelFailed()))
    button->SetActive(false);
}
