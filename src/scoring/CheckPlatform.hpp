// The platform tests that pick desktop behaviour.
#pragma once

class CheckPlatform {
 public:
  // Played with a mouse on a desktop: the desktop editor builds, the Windows and Linux desktop players and the
  // Windows store x86 and x64 players; not when the desktop is told to behave as a phone (--touch).
  static bool ShouldFunctionAsPc();
  // The Windows desktop player and the Windows store x86, x64 and ARM players.
  static bool IsWSA_Application();
};
