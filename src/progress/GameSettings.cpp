#include "progress/GameSettings.hpp"

void GameSettings::GetSettings() {}

void GameSettings::ApplySettings() {}

void GameSettings::WriteSettings() {}
