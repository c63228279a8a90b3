/*
 * Looks up interface elements by name through a depth-first walk below each root canvas, and turns
 * presses and drags into harness input at an element's screen centre. The helpers that take a name
 * act on the first entry FindAll returns. Press and Drag search active objects only, while Find
 * and ReadText settle for an inactive one when no active one matches.
 */
#include "platform/ui/UiTesting.hpp"

#include "platform/ui/UiInternal.hpp"

namespace sb::UiTesting {

namespace {
void Gather(GameObject* go, std::string_view name, bool includeInactive, std::vector<GameObject*>& active,
            std::vector<GameObject*>& inactive) {
  // A destroyed object ends the walk for its whole branch, so nothing below it is reported.
  if (go->IsDestroyed()) return;
  // The object is listed before its children are visited, which keeps parents ahead of what they
  // contain.
  if (go->name == name) (go->activeInHierarchy() ? active : inactive).push_back(go);
  for (GameObject* child : go->transform().children()) Gather(child, name, includeInactive, active, inactive);
}

// Every root canvas of the current world, the inactive ones too.
std::vector<GameObject*> CanvasRoots() {
  std::vector<GameObject*> out;
  if (World* w = World::current())
    for (const auto& obj : w->objects())
      if (!obj->IsDestroyed() && obj->GetComponent<Canvas>() && ui_detail::IsRootCanvas(obj.get()))
        out.push_back(obj.get());
  return out;
}
}  // namespace

std::vector<GameObject*> FindAll(std::string_view name, bool includeInactive) {
  std::vector<GameObject*> active, inactive;
  for (GameObject* root : CanvasRoots()) Gather(root, name, includeInactive, active, inactive);
  if (includeInactive) active.insert(active.end(), inactive.begin(), inactive.end());
  return active;
}

GameObject* Find(std::string_view name) {
  auto all = FindAll(name, true);
  return all.empty() ? nullptr : all.front();
}

Rect ScreenRectOf(GameObject* element) {
  auto* rt = element ? element->GetComponent<RectTransform>() : nullptr;
  return rt ? rt->GetScreenRect() : Rect{};
}

Vector2 CenterOf(GameObject* element) {
  const Rect r = ScreenRectOf(element);
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

GameObject* FrontElementAt(Vector2 p) { return Ui::Raycast(p); }

bool Press(Harness& h, GameObject* element) {
  if (!element || element->IsDestroyed() || !element->activeInHierarchy()) return false;
  auto* rt = element->GetComponent<RectTransform>();
  if (!rt) return false;
  const Vector2 c = CenterOf(element);
  // The raycast comes before the tap, because the tap's frames may change, hide or destroy what
  // lies there.
  GameObject* front = Ui::Raycast(c);
  const bool reaches = front && front->transform().IsChildOf(&element->transform());
  h.TapScreen(c);
  return reaches;
}

bool Press(Harness& h, std::string_view name) {
  auto all = FindAll(name, false);
  return !all.empty() && Press(h, all.front());
}

bool Drag(Harness& h, std::string_view name, Vector2 by, int frames) {
  auto all = FindAll(name, false);
  if (all.empty()) return false;
  const Vector2 c = CenterOf(all.front());
  // The end point is relative: from a centre of (200, 100), a `by` of (50, 0) ends at (250, 100).
  // True says only that the drag was sent.
  h.Drag(c, c + by, frames);
  return true;
}

std::string ReadText(GameObject* element) {
  if (!element) return {};
  if (auto* f = element->GetComponent<InputField>()) return f->text;
  if (auto* t = element->GetComponent<Text>()) return t->text;
  if (auto* t = element->GetComponentInChildren<Text>(true)) return t->text;
  return {};
}

std::string ReadText(std::string_view name) { return ReadText(Find(name)); }

}  // namespace sb::UiTesting
