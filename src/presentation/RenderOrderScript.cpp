/*
 * Copies the configured layer and order to the renderer, if any.
 */
#include "presentation/RenderOrderScript.hpp"

void RenderOrderScript::Start() {
  if (auto* r = GetComponent<sb::Renderer>()) {
    r->sortingLayerName = layerName;
    r->sortingOrder = sortingOrder;
  }
}
