#include "core/LayerChangeFunctions.hpp"

void LayerChangeFunctions::OnLayerChange() {}
