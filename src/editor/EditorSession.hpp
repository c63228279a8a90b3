// What the level editor keeps while a made level is played from it: the file to open again when the editor comes
// back, so the designer goes on with the model just tried. It sits on an object of its own ("EditorSession")
// that survives scene loads, apart from the player's record.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class EditorSession : public sb::Behaviour<EditorSession> {
 public:
  std::string reopenPath;  // the made level to open in the editor at its next start; empty: an empty grid

  // The session object, made (and kept over scene loads) the first time it is asked for.
  static EditorSession& Get();
  // The session if there is one, without making it.
  static EditorSession* Find();

  bool WantsUpdate() const override { return false; }
};
