#include "core/GotoUpperLayer.hpp"

void GotoUpperLayer::ButtonAddLayer() {}
