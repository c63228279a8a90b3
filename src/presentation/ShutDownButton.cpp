#include "presentation/ShutDownButton.hpp"

#include "scoring/CheckPlatform.hpp"

void ShutDownButton::Start() {
  const bool desktop = CheckPlatform::ShouldFunctionAsPc();
  for (auto& o : activateItems)
    if (o) o->SetActive(desktop);
}

void ShutDownButton::ShutDownApplication() {
  sb::Debug::Log("Shutting down...");
  sb::Application::Quit();
}
