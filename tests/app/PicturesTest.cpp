// The game's pictures cost memory only while they are shown: each is painted when it is first drawn (a run
// without a window draws nothing, so paints nothing), and it goes with the last scene or panel that shows it,
// to be made afresh when that scene comes back.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PlayersTest.hpp"
#include "core/Data.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Texture.hpp"
#include "platform/ui/Ui.hpp"
#include "platform/ui/UiTesting.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace {

constexpr int kBuildScene = 1;

// Every picture the scene's images and sprites show, hidden panels' included.
std::vector<std::shared_ptr<sb::Texture>> PicturesOf(sb::World& world) {
  std::vector<std::shared_ptr<sb::Texture>> out;
  for (const auto& o : world.objects()) {
    if (!o || o->IsDestroyed()) continue;
    std::shared_ptr<sb::Sprite> sprite;
    if (auto* image = o->GetComponent<sb::Image>()) sprite = image->sprite;
    if (auto* sr = o->GetComponent<sb::SpriteRenderer>(); sr && !sprite) sprite = sr->sprite;
    if (sprite && sprite->texture()) out.push_back(sprite->texture());
  }
  return out;
}

TEST(Pictures, ThePickersPicturesWaitToBeDrawnAndGoWithTheirScene) {
  sb::Harness h(playertest::Config(playertest::kFixtureLevels));
  sb::Directory::CreateDirectory(h.dataDir() + "/MIA");
  sb::File::WriteAllText(h.dataDir() + "/Settings.dat", "1\n1\n1\n1\n1\n1\n1\n1\n0\n1\n");
  scenes::RegisterGameScenes();
  h.LoadScene(0);
  h.Step(2);

  std::vector<std::weak_ptr<sb::Texture>> picker;
  size_t painted = 0;
  for (const auto& t : PicturesOf(h.world())) {
    picker.push_back(t);
    if (t->pixelsMade()) ++painted;
  }
  ASSERT_GT(picker.size(), 10u) << "the drum, the buttons and the panels' cards and flags";
  EXPECT_EQ(painted, 0u) << "nothing is drawn without a window, so nothing is painted";

  ASSERT_TRUE(sb::UiTesting::Press(h, "__MIA"));
  ASSERT_TRUE(h.StepUntil([] { return sb::SceneManager::activeSceneIndex() == kBuildScene && Data::pI; }, 120));
  h.Step(2);
  // What outlives the picker is what the building scene asks for too (its buttons and icons), never the
  // picker's own panels: the language cards' flags, the settings' and the graph's pictures.
  std::set<std::string> shownNow;
  for (const auto& t : PicturesOf(h.world())) shownNow.insert(t->name);
  size_t gone = 0;
  for (const auto& w : picker) {
    const auto kept = w.lock();
    if (!kept) {
      ++gone;
      continue;
    }
    EXPECT_TRUE(shownNow.count(kept->name)) << "\"" << kept->name << "\" outlived the picker";
    EXPECT_NE(kept->name.rfind("Flag_", 0), 0u) << "a flag outlived the picker";
  }
  EXPECT_GT(gone, picker.size() / 3);

  // Back on the drum, its pictures are made again, still unpainted.
  ASSERT_TRUE(sb::UiTesting::Press(h, "HomeButton"));
  ASSERT_TRUE(h.StepUntil([] { return sb::SceneManager::activeSceneIndex() == 0; }, 240));
  h.Step(2);
  const auto again = PicturesOf(h.world());
  EXPECT_GT(again.size(), 10u);
  for (const auto& t : again) EXPECT_FALSE(t->pixelsMade()) << t->name;
}

}  // namespace
