#include "presentation/MusicScript.hpp"

void MusicScript::StartMusic() {}
