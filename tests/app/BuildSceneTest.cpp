// The building scene's set-up: the templates the level is built from, how what is built stands, and the
// buttons bound to their handlers, seen through the harness the way a child plays.
#include <gtest/gtest.h>

#include <string>

#include "PlayersTest.hpp"
#include "art/BlockStyles.hpp"
#include "art/SceneArt.hpp"
#include "core/Data.hpp"
#include "core/GridClick.hpp"
#include "core/ObjectClick.hpp"
#include "core/PieceInfo.hpp"
#include "core/PiecesList.hpp"
#include "platform/Harness.hpp"
#include "platform/Platform.hpp"
#include "platform/ui/UiTesting.hpp"
#include "progress/CreateAndReadData.hpp"
#include "progress/PlayerInfo.hpp"
#include "scenes/GameScenes.hpp"

namespace {

// Frames for the opening zoom, and for a placed block to rise into its place.
constexpr int kSettle = 90, kArrive = 40;

struct Scene {
  sb::Harness h;
  explicit Scene(const std::string& levels = playertest::kFixtureLevels) : h(playertest::Config(levels)) {
    scenes::RegisterGameScenes();
    std::string error;
    EXPECT_TRUE(scenes::StartPlayAs("Mia", error)) << error;
    h.Step(kSettle);
  }
  // The next level of the rank, as after a won level (the first level's tutorial is then behind the player).
  void NextLevel() {
    Data::pI->Save(true, 0);
    Data::scriptObject->GetComponent<CreateAndReadData>()->WriteDataFile(true);
    h.LoadScene(1);
    h.Step(kSettle);
  }
};

float Bottom(sb::GameObject* block) { return block->transform().position().y - block->transform().lossyScale().y / 2; }

TEST(BuildScene, TheTemplatesCarryWhatTheBuildersNeedAndWaitHidden) {
  Scene s;
  ASSERT_TRUE(Data::piecesList);
  const auto& pieces = Data::piecesList->Pieces;
  ASSERT_GE(pieces.size(), 3u);
  sb::GameObject* cell = pieces[0].get();
  sb::GameObject* block = pieces[2].get();
  ASSERT_TRUE(cell && block);
  EXPECT_TRUE(cell->GetComponent<PieceInfo>() && cell->GetComponent<GridClick>() &&
              cell->GetComponent<sb::BoxCollider>());
  EXPECT_EQ(block->GetComponent<PieceInfo>()->pieceID, 2);
  EXPECT_TRUE(block->GetComponent<ObjectClick>() && block->GetComponent<sb::BoxCollider>() &&
              block->GetComponent<sb::Rigidbody>());
  EXPECT_EQ(block->tag, "ModelPiece");
  // Waiting templates are neither drawn nor tapped nor found by name.
  EXPECT_FALSE(cell->activeInHierarchy());
  EXPECT_FALSE(block->activeInHierarchy());
  EXPECT_EQ(sb::GameObject::Find("Block"), nullptr);
  // The grid made from them answers taps.
  sb::GameObject* first = sb::GameObject::Find("grid_X0_Z0_Y1");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_NE(first->layer, sb::Layers::IgnoreRaycast);
}

// The player's blocks, the target's and the deconstruction grid's are placed by different rules; each must end
// up standing on its own tile, neither sunk into it nor floating above it.
TEST(BuildScene, EveryBlockStandsOnItsTile) {
  auto standsOn = [](sb::GameObject* block, sb::GameObject* cell) {
    const float top = cell->transform().position().y + art::kCellHeight * cell->transform().lossyScale().y;
    const float gap = Bottom(block) - top;
    EXPECT_GE(gap, -0.01f) << block->name << " sinks into " << cell->name;
    EXPECT_LE(gap, 0.1f) << block->name << " floats above " << cell->name;
  };
  {
    Scene s;  // the worked example: a copy level
    ASSERT_TRUE(s.h.TapObject(sb::GameObject::Find("grid_X0_Z0_Y1")));
    s.h.Step(kArrive);
    sb::GameObject* placed = sb::GameObject::Find("ModelPieceY1X0Z0");
    ASSERT_TRUE(placed);
    standsOn(placed, sb::GameObject::Find("grid_X0_Z0_Y1"));
    // A block on top of it stands on it.
    ASSERT_TRUE(s.h.TapObject(placed));
    s.h.Step(kArrive);
    sb::GameObject* onTop = sb::GameObject::Find("ModelPieceY2X0Z0");
    ASSERT_TRUE(onTop);
    EXPECT_NEAR(Bottom(onTop) - (placed->transform().position().y + placed->transform().lossyScale().y / 2), 0.1f,
                0.02f);
    // The target model beside the grid.
    standsOn(sb::GameObject::Find("InfoPieceY1X0Z0"), sb::GameObject::Find("info_X0_Z0_Y1"));
  }
  {
    const std::string levels = testing::TempDir() + "/sb-scene-decon";
    sb::Directory::CreateDirectory(levels + "/0_level0");
    // A deconstruction level where the new player starts: layer 1 of a 2 x 2 grid, one block to keep.
    sb::File::WriteAllText(levels + "/0_level0/level1.dat",
                           "GameMode:2\n001001002002001\n002000000000000000000000\n000000000000000000000000\n"
                           "-------------------layerChange------------------\nEnd_of_File\n");
    Scene s(levels);
    Data::pI->gameMode = 2;
    Data::pI->replayLevel = true;
    s.h.LoadScene(1);
    s.h.Step(kSettle);
    ASSERT_TRUE(Data::removePiecesMode);
    standsOn(sb::GameObject::Find("ModelPiece1X0Z0"), sb::GameObject::Find("grid_X0_Z0_Y1"));
    standsOn(sb::GameObject::Find("ExtraPiece1X1Z1"), sb::GameObject::Find("grid_X1_Z1_Y1"));
  }
}

TEST(BuildScene, EveryBlockWearsTheOneSharedBlockMaterial) {
  Scene s;
  ASSERT_TRUE(s.h.TapObject(sb::GameObject::Find("grid_X0_Z0_Y1")));
  // The new block glows on a material of its own while it arrives, then wears the shared one again.
  s.h.Step(kArrive + 120);
  auto materialOf = [](sb::GameObject* o) { return o->GetComponent<sb::MeshRenderer>()->sharedMaterial; };
  const auto shared = materialOf(Data::piecesList->Pieces[2].get());
  ASSERT_TRUE(shared);
  // The shop changes this one material, and with it the player's blocks and the target's alike.
  EXPECT_EQ(materialOf(sb::GameObject::Find("ModelPieceY1X0Z0")), shared);
  EXPECT_EQ(materialOf(sb::GameObject::Find("InfoPieceY1X0Z0")), shared);
}

TEST(BuildScene, TheRoundButtonsAreBoundToTheirHandlers) {
  Scene s;  // the first level has two layers
  ASSERT_EQ(Data::currentLayer, 1);
  EXPECT_TRUE(sb::UiTesting::Press(s.h, "LayerUpButton"));
  EXPECT_EQ(Data::currentLayer, 2);
  EXPECT_TRUE(sb::GameObject::Find("grid_X0_Z0_Y2"));  // the up button made the new layer's grid
  EXPECT_TRUE(sb::UiTesting::Press(s.h, "LayerDownButton"));
  EXPECT_EQ(Data::currentLayer, 1);
  s.NextLevel();  // past the first level, whose tutorial hides the check button
  // The model is not done: the check costs a mistake.
  EXPECT_TRUE(sb::UiTesting::Press(s.h, "CheckButton"));
  EXPECT_EQ(Data::Mistakes, 1);
  // The practice skip button waits hidden outside practice.
  sb::GameObject* skip = sb::UiTesting::Find("NextLevelButton");
  ASSERT_TRUE(skip);
  EXPECT_FALSE(skip->activeInHierarchy());
}

TEST(BuildScene, TheTargetStandsOnAPlateOfItsOwnUnderItsGrid) {
  Scene s;
  sb::GameObject* info = Data::infoModel.get();
  ASSERT_TRUE(info);
  sb::Transform* plate = info->transform().Find("TargetPlate");
  ASSERT_TRUE(plate);
  const sb::Bounds b = plate->gameObject()->GetComponent<sb::MeshRenderer>()->bounds();
  for (sb::GameObject* cell : info->transform().Find("Grid")->children()) {
    const sb::Vector3 p = cell->transform().position();
    EXPECT_TRUE(p.x > b.min().x && p.x < b.max().x && p.z > b.min().z && p.z < b.max().z) << cell->name;
    EXPECT_LT(b.max().y, p.y) << cell->name;  // under the tiles, not through them
  }
}

// The shop needs at least five pictures of each kind, and a detail texture for every surface.
TEST(BuildScene, TheShopHasEnoughStylePicturesOfEachKind) {
  EXPECT_GE(art::BlockTextures().size(), 5u);
  EXPECT_GE(art::SurfaceNormalMaps().size(), 5u);
  EXPECT_EQ(art::SurfaceDetailTextures().size(), art::SurfaceNormalMaps().size());
  for (const auto* list : {&art::BlockTextures(), &art::SurfaceNormalMaps(), &art::SurfaceDetailTextures()})
    for (size_t i = 0; i < list->size(); ++i)
      for (size_t j = i + 1; j < list->size(); ++j)
        if (list != &art::SurfaceDetailTextures() || i > 0) {  // the smooth surface's detail is plain grey
          EXPECT_NE((*list)[i]->pixels(), (*list)[j]->pixels()) << (*list)[i]->name << " and " << (*list)[j]->name;
        }
}

}  // namespace
