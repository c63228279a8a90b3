/*
 * Moves three lists of store items with the pointer and lets them roll on. On a press, Update
 * notes the column and starts DelayMovement, which sets isMoving once the press counts as a drag;
 * from then on Update hands each pointer step to MoveColumn. A step that really moves the column
 * starts BuyDelay and KeepRolling, and curSpeed carries the drag's speed into the roll.
 * GatherPickers has to run once the items exist, because it fills the lists and limits that the
 * movement uses.
 */
#include "rewards/ShopScrollBehaviour.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/Data.hpp"
#include "rewards/ShopBehaviour.hpp"
#include "rewards/ShopPointer.hpp"

namespace {
constexpr int kStartDragPixels = 50;
constexpr int kStartDragFrames = 60;
constexpr int kBuyDelaySteps = 6;  // of 0.05 s
}  // namespace

int ShopScrollBehaviour::ColumnAt(float x) {
  const float W = static_cast<float>(sb::Screen::width());
  if (x < 0.24f * W) return 0;
  if (x < 0.5f * W) return 1;
  if (x < 0.77f * W) return 2;
  return -1;
}

void ShopScrollBehaviour::GatherPickers() {
  curSpeed = {0, 0, 0};
  auto* shop = GetComponent<ShopBehaviour>();
  const float H = static_cast<float>(sb::Screen::height());
  for (int k = 0; k < 3; ++k) {
    if (shop) {
      // Only items beyond the first four or five give room to scroll. With 8 items, wideScreen
      // false, H 1000 and y_Size + y_Offset 0.1, n is 3 and the limit 180 pixels; with five items
      // or fewer it is 0.
      const float n = shop->itemSize[static_cast<size_t>(k)] - (shop->wideScreen ? 4.0f : 5.0f);
      upperLimit[static_cast<size_t>(k)] = std::max(0.0f, 0.6f * (shop->y_Size + shop->y_Offset) * H * n);
    }
    pos[static_cast<size_t>(k)] = std::clamp(pos[static_cast<size_t>(k)], 0.0f, upperLimit[static_cast<size_t>(k)]);
    items[static_cast<size_t>(k)].clear();
  }
  sb::GameObject* canvas = Data::canvas3D.get();
  if (!canvas) return;
  for (int k = 0; k < 3; ++k) {
    const std::string prefix = "ShopItem_" + std::to_string(k) + "_";
    for (sb::GameObject* c : canvas->transform().children())
      if (!c->IsDestroyed() && std::string_view(c->name).starts_with(prefix)) {
        items[static_cast<size_t>(k)].emplace_back(c);
        // A relative move: the items must stand at their unscrolled places when gathered, or the
        // offset is added twice.
        c->transform().Translate(sb::Vector3{0, pos[static_cast<size_t>(k)], 0});
      }
  }
}

bool ShopScrollBehaviour::CheckLimits(int k) const {
  if (k < 0 || k > 2) return false;
  const size_t i = static_cast<size_t>(k);
  return (curSpeed[i] > 0 && pos[i] < upperLimit[i]) || (curSpeed[i] < 0 && pos[i] > 0);
}

float ShopScrollBehaviour::MoveColumn(int k, float by) {
  if (k < 0 || k > 2 || !std::isfinite(by)) return 0;
  const size_t i = static_cast<size_t>(k);
  const float to = std::clamp(pos[i] + by, 0.0f, upperLimit[i]);
  const float moved = to - pos[i];
  pos[i] = to;
  if (moved != 0)
    for (auto& item : items[i])
      if (item) item->transform().Translate(sb::Vector3{0, moved, 0});
  return moved;
}

void ShopScrollBehaviour::Update() {
  if (!control) return;
  if (!shop::PointerHeld()) {
    isMoving = false;
  } else if (isMoving) {
    const sb::Vector2 p = shop::PointerPosition();
    const float d = (p.y - mouseOrigin.y) * speed;
    mouseOrigin = {p.x, p.y, 0};
    const float f = sb::Time::deltaTime() * 60;
    const int k = column_;
    if (k >= 0 && d != 0) {
      const float moved = MoveColumn(k, d);
      if (moved != 0) {
        // The speed of the finger, for the roll after the release (a frame of no time keeps the last one).
        if (f > 0) curSpeed[static_cast<size_t>(k)] = moved / f;
        StartRoutine(BuyDelay());
        StartRoutine(KeepRolling(k));
      }
    }
  }
  if (shop::PointerWentDown()) {
    const sb::Vector2 p = shop::PointerPosition();
    mouseOrigin = {p.x, p.y, 0};
    column_ = ColumnAt(p.x);
    if (column_ >= 0) curSpeed[static_cast<size_t>(column_)] = 0;
    StartRoutine(DelayMovement());
  }
}

sb::Routine ShopScrollBehaviour::DelayMovement() {
  for (int frame = 0; shop::PointerHeld(); ++frame) {
    const sb::Vector2 p = shop::PointerPosition();
    if (std::fabs(p.y - mouseOrigin.y) > kStartDragPixels || frame >= kStartDragFrames) {
      // Measuring again from here keeps the column from jumping by the distance the finger covered
      // before the drag counted.
      mouseOrigin = {p.x, p.y, 0};
      isMoving = true;
      co_return;
    }
    co_await sb::WaitForNextFrame{};
  }
}

sb::Routine ShopScrollBehaviour::BuyDelay() {
  ++routineCount;
  allowBuy = false;
  for (int i = 0; i < kBuyDelaySteps; ++i) co_await sb::WaitForSeconds{0.05f};
  // Each moving frame of a drag starts its own delay, so several overlap. Only the last to finish
  // finds the count at 1 and allows taps again, about 0.3 seconds after the last drag step.
  if (routineCount == 1) allowBuy = true;
  --routineCount;
}

sb::Routine ShopScrollBehaviour::KeepRolling(int k) {
  if (routines >= 1) co_return;
  ++routines;
  // Lowers the counter on whichever exit is taken; a count left at 1 would stop later rolls in all
  // three columns.
  struct Count {
    int& n;
    ~Count() { --n; }
  } count{routines};
  // The roll begins when the finger (or the mouse button) lets go.
  for (int i = 0; i < 15 && shop::PointerHeld(); ++i) co_await sb::WaitForNextFrame{};
  if (shop::PointerHeld()) co_return;
  const size_t i = static_cast<size_t>(k);
  while (true) {
    co_await sb::WaitForNextFrame{};
    if (shop::PointerHeld()) co_return;  // a new drag takes over
    const float f = sb::Time::deltaTime() * 60;
    if (!(f > 0)) continue;  // no time passed: nothing moves
    if (std::fabs(curSpeed[i]) <= 1) co_return;
    if (!CheckLimits(k)) {
      curSpeed[i] = 0;
      co_return;
    }
    // Slows by at least 0.3 pixels per 60th of a second, more when fast.
    const float b = std::clamp(std::fabs(curSpeed[i]) / 30, 0.3f, 100.0f) * f;
    // With f = 1, a speed of 60 loses 2 and becomes 58, while 6 loses the minimum of 0.3 and
    // becomes 5.7. The bound at 0 keeps a long frame from reversing the direction.
    curSpeed[i] = curSpeed[i] > 0 ? std::max(0.0f, curSpeed[i] - b) : std::min(0.0f, curSpeed[i] + b);
    MoveColumn(k, curSpeed[i] * f);
  }
}
