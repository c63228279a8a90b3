#include "core/GotoLowerLayer.hpp"

#include "core/Data.hpp"
#include "core/LayerChangeFunctions.hpp"
#include "scoring/VictoryCheck.hpp"

void GotoLowerLayer::GoToLowerLayer() {
  // After a win or a fail the layers stay as they are.
  if (Data::levelComplete || VictoryCheck::LevelFailed()) return;
  if (Data::currentLayer <= 1) return;
  Data::currentLayer -= 1;
  if (auto* layers = GetComponent<LayerChangeFunctions>()) layers->OnLayerChange();
}
