/*
 * Waits out each press to tell a tap from a drag or a hold, then acts on the object's name. The
 * pointer handler starts CheckClickMeaning, which polls the pointer once a frame until it lifts
 * and then calls Procedure. While checking_ is set, further presses start nothing.
 */
#include "graph/PlayerTagBehaviour.hpp"

#include <cmath>

#include "graph/DrawGraph.hpp"

namespace {

// Where the first finger (or the mouse) is, and whether it is down.
bool Pointer(sb::Vector2& at) {
  if (sb::Input::touchCount() > 0) {
    at = sb::Input::GetTouch(0).position;
    return true;
  }
  at = sb::Input::mousePosition();
  return sb::Input::GetMouseButton(0);
}

}  // namespace

void PlayerTagBehaviour::Start() {
  auto* handler = GetComponent<sb::PointerHandler>();
  if (!handler) handler = gameObject()->AddComponent<sb::PointerHandler>();
  handler->onPointerDown = [this](sb::Vector2 at) {
    if (!checking_) StartRoutine(CheckClickMeaning(at));
  };
}

sb::Routine PlayerTagBehaviour::CheckClickMeaning(sb::Vector2 start) {
  checking_ = true;
  int frames = 0;
  for (;;) {
    sb::Vector2 at{0, 0};
    const bool down = Pointer(at);
    if (!down) break;
    const sb::Vector2 d = at - start;
    if (std::sqrt(d.x * d.x + d.y * d.y) > sb::Ui::kDragThreshold) {  // a drag, whichever way
      checking_ = false;
      co_return;
    }
    if (++frames > kLongestTapFrames) {  // held: no tap
      checking_ = false;
      co_return;
    }
    co_await sb::WaitForNextFrame{};
  }
  co_await sb::WaitForSeconds{0.2f};
  // Cleared only after the wait, so a second press within those 0.2 seconds is ignored.
  checking_ = false;
  Procedure();
}

void PlayerTagBehaviour::Procedure() {
  DrawGraph* g = graph.get();
  if (!g || !g->finishedDrawing) return;
  // Cleared before the choice, so another tap does nothing until the flag is set again.
  g->finishedDrawing = false;
  const std::string& n = gameObject()->name;
  if (n.rfind("Heading", 0) == 0) {
    const int type = n.rfind("Heading_Copy", 0) == 0 ? 0 : n.rfind("Heading_Sym", 0) == 0 ? 1 : 2;
    g->GameModeButton(type);
  } else if (n.rfind("pTag: ", 0) == 0) {
    g->PlayerNameButton(n.substr(6));
  }
}
