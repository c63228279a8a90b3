#include "scoring/CheckPlatform.hpp"

#include "platform/Platform.hpp"

bool CheckPlatform::ShouldFunctionAsPc() {
  using P = sb::RuntimePlatform;
  if (sb::Input::mouseActsAsTouch()) return false;
  switch (sb::Application::platform()) {
    case P::WindowsEditor:
    case P::OSXEditor:
    case P::LinuxEditor:
    case P::WindowsPlayer:
    case P::LinuxPlayer:
    case P::WSAPlayerX86:
    case P::WSAPlayerX64:
      return true;
    default:
      return false;
  }
}

bool CheckPlatform::IsWSA_Application() {
  using P = sb::RuntimePlatform;
  switch (sb::Application::platform()) {
    case P::WindowsPlayer:
    case P::WSAPlayerX86:
    case P::WSAPlayerX64:
    case P::WSAPlayerARM:
      return true;
    default:
      return false;
  }
}
