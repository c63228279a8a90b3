// Placeholder autoplayer until the building scene can be played: finishes at once, having played nothing.
#include "app/App.hpp"

namespace app {

namespace {
struct IdleAutoplayer final : Driver {
  void BeforeFrame(sb::World&) override {}
  bool Finished() const override { return true; }
};
}  // namespace

std::unique_ptr<Driver> MakeAutoplayer(int levels, uint32_t seed) {
  (void)levels;
  (void)seed;
  return std::make_unique<IdleAutoplayer>();
}

}  // namespace app
