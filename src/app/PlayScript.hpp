// Play scripts: a plain-text file of steps, one per line, that plays the game through the real input path, so a
// session can be replayed exactly and a bug report can carry one.
//
//   # a comment runs from '#' to the end of its line; blank lines are skipped
//   wait 90                      wait this many frames
//   tap grid_X0_Z0_Y1            tap the named scene object where the main camera sees it
//   tapxy 640 360                tap a screen point (pixels from the bottom left)
//   press CheckButton            press the named interface element at its centre
//   drag 600 300 900 300 30      press at the first point, move to the second over 30 frames, release
//   key escape                   press and release a key
//   type Mia                     type the rest of the line into the focused text field, as a keyboard does
//   log built the first layer    write the rest of the line to the log
//
// Every line is checked before anything runs: an unknown step or a malformed line is an error naming the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.hpp"
#include "platform/Math.hpp"

namespace app {

struct ScriptStep {
  enum class Kind { Tap, TapXY, Press, Drag, Key, Wait, Log, Type };
  Kind kind = Kind::Wait;
  int line = 0;            // 1-based line of the script
  std::string name;        // Tap, Press: the object or element; Log, Type: the text
  sb::Vector2 from{0, 0};  // TapXY, Drag
  sb::Vector2 to{0, 0};    // Drag
  int frames = 0;          // Wait, Drag
  sb::KeyCode key = sb::KeyCode::None;
};

// The longest wait or drag a script may ask for (an hour at 60 frames a second): more is surely a typing slip.
inline constexpr int kMaxScriptFrames = 216000;

// Reads the steps of a play script. False with `error` naming the first bad line ("line 3: ...") otherwise.
bool ParsePlayScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace app
