#include "playerselect/TouchControlPlayerSelect.hpp"

#include <algorithm>
#include <cmath>

#include "playerselect/FindPlayers.hpp"
#include "playerselect/PassPlayerName.hpp"
#include "playerselect/PlayerOptions.hpp"
#include "playerselect/PlayerPickerBehaviour.hpp"
#include "playerselect/Ref.hpp"

namespace {

constexpr int kPlayerSelectScene = 0;
constexpr float kDragStart = 3;            // canvas units a press travels before the list follows it
constexpr float kRollingStop = 1;          // the drum stops at this speed or below (units per frame)
constexpr float kSlowDivider = 20;         // each frame the drum loses a twentieth of its speed ...
constexpr float kSlowLeast = 0.3f;         // ... and at least this much
constexpr float kCaughtSpeed = 3;          // a press on a drum rolling faster than this catches it
constexpr float kFewEntriesMargin = 0.2f;  // with few entries they wrap this far (of the height) beyond an edge
constexpr float kEdgeScale = 1.05f;        // entries at the edges are this much wider ...
constexpr float kEdgeIn = 0.9f;            // ... and stand this much further in
constexpr float kEdgeMargin = 0.004f;      // of the screen width, kept between an entry and the screen's edge
constexpr float kGlideShare = 0.25f;       // the wheel and the keys roll this share of what is left each frame
constexpr float kGlideLeast = 0.5f;        // units a frame, at least
constexpr float kWheelStep = 0.1f;         // "Mouse ScrollWheel" per wheel step
const sb::Color kRingColour{1.0f, 0.95f, 0.70f, 0.95f};  // the title's starlight yellow
constexpr float kRingWidth = 0.008f;                     // of the screen height

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

float TouchControlPlayerSelect::PixelsPerUnit() { return static_cast<float>(sb::Screen::height()) / kUnitsHigh; }

void TouchControlPlayerSelect::FollowScreen() {
  // The scene is laid out for the screen it starts on; when the window changes size (a resize, F11, a phone
  // turned) the scene starts again for the new shape, as soon as no card is open, so nothing typed is lost.
  const int w = sb::Screen::width(), h = sb::Screen::height();
  if (screenW_ == 0) screenW_ = w, screenH_ = h;
  if ((w == screenW_ && h == screenH_) || starting || PanelOpen()) return;
  screenW_ = w, screenH_ = h;
  starting = true;
  sb::SceneManager::LoadScene(kPlayerSelectScene);
}

void TouchControlPlayerSelect::Start() {
  screenW_ = sb::Screen::width();
  screenH_ = sb::Screen::height();
  if (Ref::cam) cam.Reset(Ref::cam->GetComponent<sb::Camera>());
  if (!canvas) canvas.Reset(Ref::canvas3D.get());
}

bool TouchControlPlayerSelect::PanelOpen() const {
  for (const sb::GameObjectRef& p : blockingPanels)
    if (p && p->activeInHierarchy()) return true;
  return false;
}

bool TouchControlPlayerSelect::CatchRolling() {
  const bool rolling = (routines > 0 && std::fabs(curSpeed) > kCaughtSpeed) || std::fabs(glide_) > kCaughtSpeed;
  if (rolling) curSpeed = glide_ = 0;
  return rolling;
}

bool TouchControlPlayerSelect::ReadPointer(bool& down, bool& pressed, bool& released, sb::Vector2& position) {
  down = pressed = released = false;
  if (sb::Input::touchCount() > 0 || primaryFinger_ >= 0) {
    // The first finger down leads; others are ignored until it lifts.
    const sb::Touch* lead = nullptr;
    sb::Touch t;
    for (int i = 0; i < sb::Input::touchCount(); ++i) {
      t = sb::Input::GetTouch(i);
      if (t.fingerId == primaryFinger_) {
        lead = &t;
        break;
      }
    }
    if (!lead && primaryFinger_ >= 0) {  // lost without an end: it lifted
      primaryFinger_ = -1;
      released = true;
      return true;
    }
    if (!lead)
      for (int i = 0; i < sb::Input::touchCount(); ++i) {
        t = sb::Input::GetTouch(i);
        if (t.phase == sb::TouchPhase::Began) {
          lead = &t;
          primaryFinger_ = t.fingerId;
          pressed = true;
          break;
        }
      }
    if (!lead) return false;
    position = lead->position;
    if (lead->phase == sb::TouchPhase::Ended || lead->phase == sb::TouchPhase::Canceled) {
      released = true;
      primaryFinger_ = -1;
    } else {
      down = true;
    }
    return true;
  }
  position = sb::Input::mousePosition();
  down = sb::Input::GetMouseButton(0);
  pressed = sb::Input::GetMouseButtonDown(0);
  released = sb::Input::GetMouseButtonUp(0);
  return true;
}

void TouchControlPlayerSelect::Update() {
  hasMoved = false;
  FollowScreen();
  Keys();
  bool down = false, pressed = false, released = false;
  sb::Vector2 p{0, 0};
  ReadPointer(down, pressed, released, p);
  const float W = static_cast<float>(sb::Screen::width());
  const float H = static_cast<float>(sb::Screen::height());

  if (graphShown) {
    // The graph's player tags follow a drag in the left quarter of the screen.
    if (released) isMoving = false;
    if (isMoving && down) {
      curSpeed = (p.y - mouseOrigin.y) / H * speed;
      mouseOrigin = {p.x, p.y, 0};
      if (p.x < W / 4 && canvas) {
        for (sb::GameObject* tag : canvas->transform().children()) {
          if (tag->IsDestroyed() || tag->name.rfind("pTag", 0) != 0) continue;
          tag->transform().Translate({0, curSpeed * PixelsPerUnit(), 0});
          GraphPickersFlow(tag->GetComponent<sb::RectTransform>());
        }
        StartInertia();
      }
    }
    if (pressed) {
      isMoving = true;
      mouseOrigin = {p.x, p.y, 0};
    }
    return;
  }

  if (!controlEnabled || starting || PanelOpen()) {
    isMoving = false;
    curSpeed = glide_ = 0;
    if (ring_) ring_->SetActive(false);
    return;
  }
  if (released) isMoving = false;
  if (isMoving && down) {
    curSpeed = (p.y - mouseOrigin.y) / H * speed;
    mouseOrigin = {p.x, p.y, 0};
    // The list follows the pointer once it has travelled a little from the press, so a still finger taps and a
    // slow, careful drag still rolls the drum.
    if (!dragging_ && std::fabs(p.y - pressY_) / H * speed > kDragStart) dragging_ = true;
    if (dragging_ && curSpeed != 0) {
      hasMoved = true;
      glide_ = 0;
      MoveList(curSpeed);
      StartInertia();
    }
  }
  if (pressed && (p.x < W / 2 || byPassLimits)) {
    isMoving = true;
    dragging_ = false;
    pressY_ = p.y;
    mouseOrigin = {p.x, p.y, 0};
  }
  if (released) dragging_ = false;

  if (std::fabs(glide_) > 0.01f) {
    float d = glide_ * kGlideShare;
    if (std::fabs(d) < kGlideLeast) d = Sign(glide_) * std::min(kGlideLeast, std::fabs(glide_));
    glide_ -= d;
    MoveList(d);
  }
  // A finger or the mouse takes over from the keys: the ring goes.
  if (pressed) keyFocus_ = false;
  ShowKeyFocus();
}

void TouchControlPlayerSelect::Keys() {
  // While a name is typed, the keys are letters; the back key puts the keyboard away (the card stays).
  if (sb::InputField* f = sb::Ui::focusedInputField()) {
    if (sb::Input::GetKeyDown(sb::KeyCode::Escape)) f->DeactivateInputField();
    return;
  }
  if (sb::Input::GetKeyDown(sb::KeyCode::Escape)) {
    // The back key closes what is in front first; only the plain list closes the game, on a phone.
    if (PanelOpen()) {
      if (sb::GameObject* f = sb::GameObject::FindWithTag("InputField"))
        if (auto* pass = f->GetComponent<PassPlayerName>(); pass && pass->IsOpen()) {
          pass->Cancel();
          return;
        }
      if (Ref::scriptObject)
        if (auto* options = Ref::scriptObject->GetComponent<PlayerOptions>()) options->Back();
      return;
    }
    if (sb::Application::platform() == sb::RuntimePlatform::Android) sb::Application::Quit();
    return;
  }
  if (!controlEnabled || starting || PanelOpen() || graphShown) return;
  const float wheel = sb::Input::GetAxis("Mouse ScrollWheel");
  // Turning the wheel away, or the up key, shows the entries above: the list moves down.
  if (wheel != 0) RollBy(-wheel / kWheelStep);
  if (sb::Input::GetKeyDown(sb::KeyCode::UpArrow) || sb::Input::GetKeyDown(sb::KeyCode::W)) {
    RollBy(-1);
    keyFocus_ = true;
  }
  if (sb::Input::GetKeyDown(sb::KeyCode::DownArrow) || sb::Input::GetKeyDown(sb::KeyCode::S)) {
    RollBy(1);
    keyFocus_ = true;
  }
  // Return or the space bar starts the entry in the middle, the one the ring shows.
  if (keyFocus_ && (sb::Input::GetKeyDown(sb::KeyCode::Return) || sb::Input::GetKeyDown(sb::KeyCode::Space)))
    if (sb::GameObject* e = MiddleEntry())
      if (auto* b = e->GetComponent<PlayerPickerBehaviour>()) b->KeyTap();
}

sb::GameObject* TouchControlPlayerSelect::MiddleEntry() const {
  const float middle = static_cast<float>(sb::Screen::height()) / 2;
  sb::GameObject* best = nullptr;
  float bestDistance = 0;
  for (const auto& r : pRect) {
    if (!r || !r->gameObject()->activeInHierarchy()) continue;
    const float d = std::fabs(r->transform().position().y - middle);
    if (!best || d < bestDistance) best = r->gameObject(), bestDistance = d;
  }
  return best;
}

void TouchControlPlayerSelect::ShowKeyFocus() {
  sb::GameObject* e = keyFocus_ && !starting ? MiddleEntry() : nullptr;
  if (!e) {
    if (ring_) ring_->SetActive(false);
    return;
  }
  if (!ring_ && pickers && pickers->transform().parent()) {
    // A soft white ring behind the entry, on the list's own canvas.
    sb::GameObject* ring = sb::CreateUiObject("KeyFocusRing", pickers->transform().parent());
    ring->transform().SetAsFirstSibling();
    auto* img = ring->AddComponent<sb::Image>();
    img->color = kRingColour;
    img->raycastTarget = false;
    auto* rt = ring->GetComponent<sb::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    ring_.Reset(ring);
  }
  if (!ring_) return;
  ring_->SetActive(true);
  const sb::Rect r = e->GetComponent<sb::RectTransform>()->GetScreenRect();
  const float pad = kRingWidth * static_cast<float>(sb::Screen::height());
  auto* rt = ring_->GetComponent<sb::RectTransform>();
  rt->sizeDelta = {r.width + 2 * pad, r.height + 2 * pad};
  rt->SetAnchoredPosition({r.x + r.width / 2, r.y + r.height / 2});
  ring_->GetComponent<sb::Image>()->cornerRadius = (r.height + 2 * pad) / 2;
}

void TouchControlPlayerSelect::RollBy(float entries) {
  if (!pickersGathered) Gather();
  float stepPx = std::fabs(pRectDelta.y);
  if (stepPx <= 0) stepPx = limitPerPicker * static_cast<float>(sb::Screen::width());
  glide_ += entries * stepPx / PixelsPerUnit();
}

void TouchControlPlayerSelect::MoveList(float units) {
  if (!pickers) return;
  pickers->transform().Translate({0, units * PixelsPerUnit(), 0});
  PickerCurvature();
}

void TouchControlPlayerSelect::StartInertia() {
  if (routines == 0) StartRoutine(Inertia());
}

sb::Routine TouchControlPlayerSelect::Inertia() {
  ++routines;
  if (routines > 1) {
    --routines;
    co_return;
  }
  const bool graph = graphShown;
  for (;;) {
    co_await sb::WaitForNextFrame{};
    // While the pointer still holds the list, the list follows it; the drum rolls on once it is let go.
    if (isMoving && !graph) continue;
    if (std::fabs(curSpeed) <= kRollingStop) {
      --routines;
      co_return;
    }
    curSpeed -= Sign(curSpeed) * std::max(std::fabs(curSpeed) / kSlowDivider, kSlowLeast);
    if (graph) {
      if (!canvas) continue;
      for (sb::GameObject* tag : canvas->transform().children()) {
        if (tag->IsDestroyed() || tag->name.rfind("pTag", 0) != 0) continue;
        tag->transform().Translate({0, curSpeed * PixelsPerUnit(), 0});
        GraphPickersFlow(tag->GetComponent<sb::RectTransform>());
      }
    } else {
      MoveList(curSpeed);
    }
  }
}

void TouchControlPlayerSelect::Gather() {
  pRect.clear();
  img.clear();
  if (pickers)
    for (sb::GameObject* c : pickers->transform().children()) {
      if (c->IsDestroyed()) continue;
      pRect.emplace_back(c->GetComponent<sb::RectTransform>());
      img.emplace_back(c->GetComponent<sb::Image>());
    }
  const float W = static_cast<float>(sb::Screen::width());
  // With a single entry there is no second one to measure the step from: the list's own step.
  if (pRect.size() >= 2 && pRect[0] && pRect[1])
    pRectDelta = sb::Vector2(pRect[0]->transform().position() - pRect[1]->transform().position());
  else
    pRectDelta = {0, limitPerPicker * W};
  if (!pRect.empty() && pRect[0]) xPos = pRect[0]->anchoredPosition().x;
  if (Ref::cam) cam.Reset(Ref::cam->GetComponent<sb::Camera>());
  pickersGathered = true;
}

void TouchControlPlayerSelect::PickerCurvature() {
  if (!pickersGathered) Gather();
  const float H = static_cast<float>(sb::Screen::height());
  const int n = static_cast<int>(pRect.size());
  if (n == 0 || H <= 0) return;
  // The drum's round: the whole list, or a little more than the screen when the list is shorter. An entry that
  // leaves it at one end comes back at the other, one round away, so the entries keep their spacing and none
  // jumps back and forth.
  const float step = std::fabs(pRectDelta.y);
  const float round = std::max(static_cast<float>(n) * step, (1 + 2 * kFewEntriesMargin) * H);
  const float top = H / 2 + round / 2;
  const float bottom = top - round;
  for (const auto& r : pRect) {
    if (!r) continue;
    sb::Transform& t = r->transform();
    float y = t.position().y;
    if (y > top) {
      t.Translate({0, -round, 0});
      y -= round;
    } else if (y < bottom) {
      t.Translate({0, round, 0});
      y += round;
    }
    const float c = std::sin(y / H * sb::Mathf::PI);
    sb::Vector3 s = t.localScale();
    s.x = kEdgeScale + (1.0f - kEdgeScale) * c;
    t.SetLocalScale(s);
    // Further in at the edges, but never past the screen's left edge: a name is never cut off.
    const float leastX = r->sizeDelta.x * s.x * r->pivot.x + kEdgeMargin * static_cast<float>(sb::Screen::width());
    const sb::Vector2 a = r->anchoredPosition();
    r->SetAnchoredPosition({std::max((kEdgeIn + (1.0f - kEdgeIn) * c) * xPos, std::min(leastX, xPos)), a.y});
  }
}

void TouchControlPlayerSelect::GraphPickersFlow(sb::RectTransform* rect) {
  if (!rect) return;
  const float H = static_cast<float>(sb::Screen::height());
  const int entries = static_cast<int>(pRect.size());
  const float n = std::max(0.1f, rect->anchorMax.y * 1.5f * static_cast<float>(entries) - 1);
  // One jump of the window's own height, so a tag that wraps lands inside it.
  const float window = (2 * n + 1) * H;
  const float b = rect->transform().position().y / H;
  if (b > n + 1)
    rect->transform().Translate({0, -window, 0});
  else if (b < -n)
    rect->transform().Translate({0, window, 0});
}
