// What the players that play by themselves (the autoplayer, play scripts) share: where things are on the screen,
// what a tap at a point would reach, a queue of finger and key input delivered one frame at a time into the
// world's pending input (the same path as real devices), and a watcher that counts the levels won and failed.
#pragma once

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Platform.hpp"

namespace app {

// ---- the screen ----

bool OnScreen(sb::Vector2 p);
// The screen point of a point of the object (in its own space) through the main camera; none when it is behind
// the camera or off the screen.
std::optional<sb::Vector2> ScreenPointOf(sb::GameObject* obj, sb::Vector3 localPoint);
// The screen point of the object's collider centre (or its position without a collider), as a child aims at it.
std::optional<sb::Vector2> ScreenPointOf(sb::GameObject* obj);
// The scene object a tap at this point would reach: the nearest collider the platform's ray cast finds, unless
// the interface takes the press there. Null for none.
sb::GameObject* TapTargetAt(sb::Vector2 p);

// An interface element by name, an active one first; null when there is none.
sb::GameObject* FindElement(std::string_view name);
// Where to press an element: the centre of its rectangle, when it is shown and a press there reaches it (or one
// of its children); none otherwise.
std::optional<sb::Vector2> PressPointOf(sb::GameObject* element);
// Shown, pressable where it stands, and usable (a button that is not greyed out).
bool CanPress(sb::GameObject* element);

// ---- input, one frame at a time ----

class Fingers {
 public:
  // A mouse button or finger: `touch` sends touches (a phone), otherwise mouse events.
  explicit Fingers(bool touch) : touch_(touch) {}
  // The platform's own choice: touches on phones and tablets that do not take the mouse as a finger.
  static bool PlatformUsesTouch();

  // Press in one frame, release in the next.
  void Tap(sb::Vector2 p);
  // Press at `from`, move to `to` over `frames` frames, release. `button` 1 is the right mouse button (always
  // the mouse; a finger has no right button).
  void Drag(sb::Vector2 from, sb::Vector2 to, int frames, int button = 0);
  void Key(sb::KeyCode key);
  void Wait(int frames);

  bool Busy() const { return !frames_.empty(); }
  // Moves the events of the next frame into the world's pending input.
  void Deliver(sb::InputFrame& pending);

 private:
  std::vector<sb::InputEvent>& NewFrame() { return frames_.emplace_back(); }
  void Down(std::vector<sb::InputEvent>& f, sb::Vector2 p, int button);
  void Move(std::vector<sb::InputEvent>& f, sb::Vector2 p, int button);
  void Up(std::vector<sb::InputEvent>& f, sb::Vector2 p, int button);
  bool touch_;
  std::deque<std::vector<sb::InputEvent>> frames_;
};

// ---- levels won and failed ----

// Watches the building scene each frame and counts each level once, when it is won (the check) or failed (the
// last mistake). A level is one start of the building scene.
class LevelWatch {
 public:
  void Observe();
  int won() const { return won_; }
  int failed() const { return failed_; }
  int ended() const { return won_ + failed_; }
  // The building scene is running a level that has not ended yet.
  bool playing() const;
  // The current level has ended (and was counted).
  bool levelOver() const { return counted_; }
  // Changes whenever a new level starts.
  int levelNumber() const { return levels_; }

 private:
  sb::GameObjectRef controller_;
  bool counted_ = false;
  int won_ = 0, failed_ = 0, levels_ = 0;
};

}  // namespace app
