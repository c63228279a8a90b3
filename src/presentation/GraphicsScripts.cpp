/*
 * Controls how the building grid is shown, scaled and blended. Showing and hiding go by child name
 * under the two models held in Data, while the animation finds its objects by tag and resizes them
 * once per frame in a coroutine. The scale remembered in fullScale_ links one run to the next.
 */
#include "presentation/GraphicsScripts.hpp"

#include "core/Data.hpp"

namespace {

// Searches the whole subtree, going on below a match too; root itself is never tested.
void SetChildrenActive(sb::GameObject* root, const std::string& name, bool active) {
  if (!root) return;
  for (sb::GameObject* c : root->transform().children()) {
    if (c->IsDestroyed()) continue;
    if (c->name == name) c->SetActive(active);
    SetChildrenActive(c, name, active);
  }
}

}  // namespace

void GraphicsScripts::Start() {
  if (gridMaterial) {
    sb::Color c = gridMaterial->color();
    c.a = 1;
    gridMaterial->SetColor(c);
  }
}

void GraphicsScripts::GridSetActive(bool active) {
  SetChildrenActive(Data::infoModel.get(), "Grid", active);
  SetChildrenActive(Data::model.get(), "Layer1", active);
}

void GraphicsScripts::DisappearGrid(int dir) { StartRoutine(DisappearGridRoutine(dir)); }

sb::Routine GraphicsScripts::DisappearGridRoutine(int dir) {
  if (dir > 0) GridSetActive(true);
  const std::vector<sb::GameObject*> layers = sb::GameObject::FindGameObjectsWithTag("Layer");
  const std::vector<sb::GameObject*> pieces = sb::GameObject::FindGameObjectsWithTag("GridPiece");
  // With no layer there is nothing to size by: nothing to grow or shrink.
  if (!layers.empty()) {
    const float now = layers.front()->transform().localScale().x;
    // Shrunk away, the grid grows back to the scale it had before, never to nothing.
    if (now > 0) fullScale_ = now;
    const float Z = fullScale_ > 0 ? fullScale_ : 1.0f;
    // Held as references and tested each frame, since an object may be destroyed while the routine
    // waits.
    std::vector<sb::GameObjectRef> layerRefs(layers.begin(), layers.end()), pieceRefs(pieces.begin(), pieces.end());
    for (int i = 1; i <= kGrowFrames; ++i) {
      // With Z = 0.9, growing runs 0.06, 0.12 up to 0.9; shrinking runs 0.84, 0.78 down to 0.
      const float a = dir > 0 ? Z * static_cast<float>(i) / kGrowFrames : Z - Z * static_cast<float>(i) / kGrowFrames;
      for (auto& l : layerRefs)
        if (l) l->transform().SetLocalScale({a, 1, a});
      const float p = Data::symmetryMode ? a : a / 2;
      for (auto& g : pieceRefs)
        if (g) g->transform().SetLocalScale({p, 1, p});
      co_await sb::WaitForNextFrame{};
    }
  }
  // Hidden only after the last step, so the shrinking stays visible.
  if (dir < 0) GridSetActive(false);
}

// Only _Mode and the source blend depend on mode.
void GraphicsScripts::SwapRenderingMode(int mode) {
  if (!gridMaterial) return;
  gridMaterial->SetFloat("_Mode", static_cast<float>(mode));
  gridMaterial->SetInt("_SrcBlend", mode != 0 ? 5 : 1);
  gridMaterial->SetInt("_DstBlend", 10);
  gridMaterial->SetInt("_ZWrite", 0);
  gridMaterial->DisableKeyword("_ALPHATEST_ON");
  gridMaterial->DisableKeyword("_ALPHABLEND_ON");
  gridMaterial->EnableKeyword("_ALPHAPREMULTIPLY_ON");
  gridMaterial->SetRenderQueue(3000);
}
