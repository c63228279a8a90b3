/*
 * Rescales a canvas when the layout height changes: Apply works out the ratio and Scale carries it
 * down the tree of children, passing over whatever Excluded picks out.
 */
#include "presentation/ScaleWithScreen.hpp"

#include <cmath>

bool ScaleWithScreen::Excluded(sb::GameObject* o) const {
  for (const auto& e : exclude)
    if (e.get() == o) return true;
  for (sb::Component* c : o->GetComponents<sb::Component>())
    if (dynamic_cast<const presentation::LaysItselfOut*>(c) && c != this) return true;
  return false;
}

void ScaleWithScreen::Scale(sb::GameObject* o, float f) {
  for (sb::GameObject* c : o->transform().children()) {
    if (c->IsDestroyed() || Excluded(c)) continue;
    if (auto* rt = c->GetComponent<sb::RectTransform>()) {
      // Each from where it stands now, so an element moved since the last layout keeps its place in the ratio.
      const sb::Vector2 at = rt->anchoredPosition();
      rt->sizeDelta = rt->sizeDelta * f;
      rt->SetAnchoredPosition(at * f);
    }
    if (auto* t = c->GetComponent<sb::Text>()) t->fontSize = std::max(1, static_cast<int>(std::lround(t->fontSize * f)));
    Scale(c, f);
  }
}

void ScaleWithScreen::Apply() {
  const float L = presentation::LayoutHeight();
  // The first call only records the height, as 0 gives no ratio. Later, going from 720 to 1080
  // scales by 1.5.
  if (height_ > 0 && L != height_) Scale(gameObject(), L / height_);
  height_ = L;
}
