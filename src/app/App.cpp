#include "app/App.hpp"

#include "platform/Platform.hpp"
#include "scenes/GameScenes.hpp"

namespace app {

int Main(int, char**) {
  sb::World world(sb::WorldConfig{});
  scenes::RegisterGameScenes();
  sb::SceneManager::LoadScene(0);
  for (int i = 0; i < 120; ++i) world.Step();
  return 0;
}

}  // namespace app
