// Scrolls the store's three columns with a finger or the mouse: a column follows the pointer exactly while it is
// dragged and rolls on after the release, slowing down, never past its ends. Everything is measured per second
// of game time, so the columns move alike at 30, 60 or 120 frames a second; a frame of no time moves nothing.
// A column short enough to fit the screen does not move. Taps on items are refused while a column moves and for
// a moment after (allowBuy), so a drag never buys.
#pragma once

#include <array>
#include <vector>

#include "platform/Platform.hpp"

class ShopScrollBehaviour : public sb::Behaviour<ShopScrollBehaviour> {
 public:
  std::array<std::vector<sb::GameObjectRef>, 3> items;
  std::array<float, 3> pos{0, 0, 0};         // how far each column has moved up, pixels
  std::array<float, 3> upperLimit{0, 0, 0};  // the highest scroll position of each column (0: it does not move)
  bool allowBuy = true;
  sb::Vector3 mouseOrigin{0, 0, 0};
  bool isMoving = false;
  std::array<float, 3> curSpeed{0, 0, 0};  // pixels per frame at 60 frames a second
  float speed = 1;
  bool control = true;
  int routineCount = 0;
  int routines = 0;

  void Update() override;
  void GatherPickers();
  bool CheckLimits(int listID) const;
  // The column under the screen x (0, 1, 2), or -1 right of the columns.
  static int ColumnAt(float x);
  // Moves column k by `by` pixels up (negative: down), within its ends; returns how far it moved.
  float MoveColumn(int k, float by);

 private:
  sb::Routine DelayMovement();
  sb::Routine BuyDelay();
  sb::Routine KeepRolling(int listID);
  int column_ = -1;  // the column a drag began over
};
