#include "presentation/ShutDownButton.hpp"

#include "scoring/CheckPlatform.hpp"

void ShutDownButton::Start() {
  // Every desktop: where the game works as a computer game, and a Mac's player too (a desktop that the
  // computer-game check leaves out); never a phone, nor a mouse acting as a finger.
  const bool desktop = CheckPlatform::ShouldFunctionAsPc() ||
                       (sb::Application::platform() == sb::RuntimePlatform::OSXPlayer && !sb::Input::mouseActsAsTouch());
  for (auto& o : activateItems)
    if (o) o->SetActive(desktop);
}

void ShutDownButton::ShutDownApplication() {
  sb::Debug::Log("Shutting down...");
  sb::Application::Quit();
}
