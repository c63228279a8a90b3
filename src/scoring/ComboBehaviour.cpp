#include "scoring/ComboBehaviour.hpp"

void ComboBehaviour::GetDiamond() {}

void ComboBehaviour::AdjustCounter() {}
