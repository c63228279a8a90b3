#include "core/Clear_Button.hpp"

namespace {
constexpr int kBuildScene = 1;
}

void Clear_Button::ClearItems() { sb::SceneManager::LoadScene(kBuildScene); }
