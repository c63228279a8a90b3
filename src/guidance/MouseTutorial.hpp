// The little mouse picture shown during the camera lesson on a computer: the button that turns the model
// glows, fading up and down, until the lesson ends and the picture goes.
#pragma once

#include "platform/Platform.hpp"

class MouseTutorial : public sb::Behaviour<MouseTutorial> {
 public:
  sb::GameObjectRef rightButton;  // the glow over the right button (an image)
  sb::GameObjectRef leftButton;   // the glow over the left button (an image)
  bool stopAnimations = false;
  bool buttonHiglighting = false;  // a glow is running

  static constexpr int kRight = 1, kLeft = 0;  // the mouse buttons, as the input numbers them

  // Starts the glow of the right button for the right mouse button, of the left one for the left.
  void HighlightButton(int button);
  // Stops the glow and removes the picture a few frames later.
  void DisposeMouseTutorial();

  // Builds the picture under `canvas`, `sizePx` tall, at the bottom middle of the screen.
  static MouseTutorial* Create(sb::GameObject* canvas, float sizePx);

  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine Glow(sb::GameObjectRef glow);
  sb::Routine Dispose();
};
