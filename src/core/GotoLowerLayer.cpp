#include "core/GotoLowerLayer.hpp"

void GotoLowerLayer::GoToLowerLayer() {}
