// The program: the command line, the run loop and the drivers that play the game by themselves.
#pragma once

#include "platform/World.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace app {

// Something that plays the game through the real input path, one frame at a time.
struct Driver {
  virtual ~Driver() = default;
  virtual void BeforeFrame(sb::World&) = 0;
  // After every frame, the last one included: a level that ends in the run's last frame still counts.
  virtual void AfterFrame() {}
  virtual bool Finished() const = 0;
  virtual int levelsWon() const { return 0; }
  virtual int levelsFailed() const { return 0; }
};

std::unique_ptr<Driver> MakeAutoplayer(int levels, uint32_t seed);                     // Autoplay.cpp
std::unique_ptr<Driver> MakeScriptPlayer(const std::string& path, std::string& error);  // ScriptPlayer.cpp

// Runs the program as `starblocks` with these arguments; returns the exit status.
int Main(int argc, char** argv);

}  // namespace app
