// Input, read once per frame into a snapshot: every component of a frame sees the same touches and buttons.
// Screen positions are pixels with the origin at the bottom left.
#pragma once

#include "Math.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace sb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};  // movement this frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

enum class KeyCode {
  None, Escape, Return, Backspace, Space, Tab, Delete,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, End, PageUp, PageDown, Insert, Count
};
// "escape", "up", "w", "f11", "return" ... (any case); None when unknown.
KeyCode KeyFromName(std::string_view name);
// The key's own name as scripts write it ("a", "7", "f11", "escape"); "" for None and Count.
std::string_view KeyName(KeyCode key);
// Every name KeyFromName takes, each key's own name first and then the other names it answers to.
const std::vector<std::string_view>& KeyNames();

// Raw device events for one frame, in arrival order. Backends, the harness and the autoplayer all fill this.
struct InputEvent {
  enum class Kind { MouseMove, MouseDown, MouseUp, Scroll, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Text };
  Kind kind;
  Vector2 position{0, 0};  // mouse and touch
  int button = 0;          // mouse button 0 left, 1 right, 2 middle; finger id for touches
  float scroll = 0;        // wheel steps, positive away from the user
  KeyCode key = KeyCode::None;
  std::string text;        // UTF-8, for Text
};

struct InputFrame {
  std::vector<InputEvent> events;
  static InputEvent Make(InputEvent::Kind k, Vector2 p = {0, 0}, int b = 0) {
    InputEvent e{};
    e.kind = k;
    e.position = p;
    e.button = b;
    return e;
  }
  void MouseMove(Vector2 p) { events.push_back(Make(InputEvent::Kind::MouseMove, p)); }
  void MouseDown(Vector2 p, int b = 0) { events.push_back(Make(InputEvent::Kind::MouseDown, p, b)); }
  void MouseUp(Vector2 p, int b = 0) { events.push_back(Make(InputEvent::Kind::MouseUp, p, b)); }
  void Scroll(float steps) { InputEvent e = Make(InputEvent::Kind::Scroll); e.scroll = steps; events.push_back(e); }
  void TouchDown(int id, Vector2 p) { events.push_back(Make(InputEvent::Kind::TouchDown, p, id)); }
  void TouchMove(int id, Vector2 p) { events.push_back(Make(InputEvent::Kind::TouchMove, p, id)); }
  void TouchUp(int id, Vector2 p) { events.push_back(Make(InputEvent::Kind::TouchUp, p, id)); }
  void KeyDown(KeyCode k) { InputEvent e = Make(InputEvent::Kind::KeyDown); e.key = k; events.push_back(e); }
  void KeyUp(KeyCode k) { InputEvent e = Make(InputEvent::Kind::KeyUp); e.key = k; events.push_back(e); }
  void Text(std::string t) { InputEvent e = Make(InputEvent::Kind::Text); e.text = std::move(t); events.push_back(e); }
};

namespace Input {
int touchCount();
Touch GetTouch(int index);
bool touchSupported();
// When the mouse acts as a finger (--touch, or a phone), mouse presses arrive as touch 0.
bool mouseActsAsTouch();
void SetMouseActsAsTouch(bool on);

bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);  // pressed this frame
bool GetMouseButtonUp(int button);    // released this frame
Vector2 mousePosition();

// "Mouse ScrollWheel" (wheel steps * 0.1 this frame), "Vertical" (up/W +1, down/S -1), "Horizontal".
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);

bool GetKey(KeyCode k);
bool GetKeyDown(KeyCode k);
bool GetKeyUp(KeyCode k);
std::string inputString();  // text typed this frame
}  // namespace Input

}  // namespace sb
