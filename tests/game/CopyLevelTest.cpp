// The copy exercise played by taps: a level built layer by layer and won at the check button, a completed layer
// moving the work up, and the layer buttons.
#include "GameFixture.hpp"
#include "core/GotoLowerLayer.hpp"
#include "core/GotoUpperLayer.hpp"
#include "core/GridClick.hpp"
#include "core/ObjectClick.hpp"

namespace gametest {
namespace {

// The first level: 2 layers on a 2 x 3 grid, pieces at (0,0) and (1,1), and one more on top of (0,0).
TEST(CopyLevel, BuiltByTapsAndWonAtTheCheckButton) {
  Game g;
  g.Play();
  EXPECT_TRUE(Data::copyMode);
  EXPECT_EQ(Data::pI->levelName, "level1.dat");

  // The target stands at half size to the left; the grid of layer 1 waits, every cell named by its place.
  ASSERT_NE(sb::GameObject::Find("InfoPieceY1X0Z0"), nullptr);
  ASSERT_NE(sb::GameObject::Find("InfoPieceY2X0Z0"), nullptr);
  EXPECT_EQ(sb::GameObject::Find("InfoPieceY1X0Z1"), nullptr);
  for (int x = 0; x < 2; ++x)
    for (int z = 0; z < 3; ++z) ASSERT_NE(Game::Cell(x, z), nullptr) << x << "," << z;
  EXPECT_LT(sb::GameObject::Find("InfoPieceY1X1Z1")->transform().position().x,
            Game::Cell(0, 0)->transform().position().x);
  EXPECT_EQ(Data::layerMemberCount, (std::vector<int>{0, 2, 1}));
  // On the very first level the check button waits hidden until the model is complete.
  ASSERT_NE(sb::UiTesting::Find("CheckButton"), nullptr);
  EXPECT_FALSE(sb::UiTesting::Find("CheckButton")->activeInHierarchy());

  g.TapCell(0, 0);
  sb::GameObject* first = Game::Block(1, 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->GetComponent<PieceInfo>()->correctPOS);
  EXPECT_EQ(first->transform().parent()->gameObject()->name, "Pieces1");
  EXPECT_EQ(Game::Placed(1, 0, 0), 2);
  EXPECT_EQ(Data::Combo, 1);
  EXPECT_EQ(Data::currentLayer, 1);

  // The second block completes layer 1: the work moves up by itself, and the blocks of layer 1 stay.
  g.TapCell(1, 1);
  EXPECT_EQ(Data::currentLayer, 2);
  EXPECT_EQ(Data::pieceParent->name, "Pieces1");
  EXPECT_NE(Game::Block(1, 0, 0), nullptr);
  EXPECT_NE(Game::Block(1, 1, 1), nullptr);

  // Layer 2 is built on top of a block.
  g.TapTop(1, 0, 0);
  ASSERT_NE(Game::Block(2, 0, 0), nullptr);
  EXPECT_GT(Game::Block(2, 0, 0)->transform().position().y, Game::Block(1, 0, 0)->transform().position().y + 0.5f);
  EXPECT_EQ(Data::placedTotalMembers, 3);
  EXPECT_EQ(Data::modelMemberCount, 3);
  EXPECT_EQ(Data::numberOfSteps, 4);  // two cell taps, and a block tap that counts placing and removing
  EXPECT_EQ(Data::maxCombo, 3);

  // The last right block does not win by itself; the button comes and the press wins.
  EXPECT_FALSE(Data::levelComplete);
  ASSERT_TRUE(g.h.StepUntil(
      [] {
        auto* b = sb::UiTesting::Find("CheckButton");
        return b && b->activeInHierarchy();
      },
      30));
  sb::AudioTesting::Clear();
  g.PressCheck();
  EXPECT_TRUE(Game::Check()->won);
  EXPECT_TRUE(Data::levelComplete);
  EXPECT_EQ(Game::Check()->stars, 3);
  EXPECT_EQ(Data::pI->Stars, 3);
  EXPECT_EQ(sb::AudioTesting::Count("level_complete"), 1);

  // Saved: a win of the copy exercise with its pieces, no mistakes, the stars, and the results log.
  const Counters c = g.Saved(0);
  EXPECT_EQ(c.wins, 1);
  EXPECT_EQ(c.failures, 0);
  EXPECT_EQ(c.pieces, 3);
  EXPECT_EQ(c.mistakes, 0);
  EXPECT_EQ(g.SavedStars(), 3);
  EXPECT_EQ(g.LogCount("+level1"), 1);

  // The closing turn: the models sink and spin.
  g.h.Step(40);
  EXPECT_NEAR(Data::model->transform().position().y, -1.5f, 1e-3f);
  EXPECT_GT(Data::model->transform().eulerAngles().y, 30.0f);

  // A second press, a tap and the layer buttons after the win change nothing.
  Game::Check()->CheckButton();
  Game::Block(2, 0, 0)->GetComponent<ObjectClick>()->OnMouseUpAsButton();
  Data::scriptObject->GetComponent<GotoUpperLayer>()->ButtonAddLayer();
  Data::scriptObject->GetComponent<GotoLowerLayer>()->GoToLowerLayer();
  EXPECT_EQ(Data::currentLayer, 2);
  EXPECT_EQ(Data::pI->Stars, 3);
  EXPECT_EQ(Game::Block(3, 0, 0), nullptr);
  EXPECT_EQ(g.Saved(0).wins, 1);
  EXPECT_EQ(g.LogCount("+level1"), 1);
}

// Stars by mistakes: none 3, one to three 2, more 1.
TEST(CopyLevel, StarsFollowTheMistakes) {
  const std::pair<int, int> cases[] = {{0, 3}, {1, 2}, {3, 2}, {4, 1}, {5, 1}};
  for (auto [mistakes, stars] : cases) EXPECT_EQ(VictoryCheck::StarsFor(mistakes), stars) << mistakes;
}

// Rank 1: 2 layers on 3 x 3, layer 1 at (0,0), (1,0), (2,2), layer 2 at (0,0).
TEST(CopyLevel, LayerButtonsMoveTheWorkAndTheLowerGridAnswersAgain) {
  Game g;
  g.Record({0}, {1});
  g.Play();
  auto* up = Data::scriptObject->GetComponent<GotoUpperLayer>();
  auto* down = Data::scriptObject->GetComponent<GotoLowerLayer>();

  // The down button on layer 1 does nothing.
  down->GoToLowerLayer();
  EXPECT_EQ(Data::currentLayer, 1);

  g.TapCell(0, 0);
  const float cameraY = Data::mainCamera->transform().position().y;
  up->ButtonAddLayer();
  EXPECT_EQ(Data::currentLayer, 2);
  ASSERT_NE(Game::Cell(0, 0, 2), nullptr);  // the new layer's grid
  EXPECT_EQ(Data::gridParent->name, "Layer2");
  EXPECT_EQ(Game::Cell(1, 0, 1)->layer, sb::Layers::IgnoreRaycast);  // the layer below is out of reach
  g.h.Step(25);
  EXPECT_NEAR(Data::mainCamera->transform().position().y, cameraY + 1, 1e-3f);

  // Back down: the cells of layer 1 answer taps again, so the layer can still be finished.
  down->GoToLowerLayer();
  EXPECT_EQ(Data::currentLayer, 1);
  EXPECT_NE(Game::Cell(1, 0, 1)->layer, sb::Layers::IgnoreRaycast);
  EXPECT_EQ(Game::Cell(0, 0, 2)->layer, sb::Layers::IgnoreRaycast);
  g.h.Step(25);
  EXPECT_NEAR(Data::mainCamera->transform().position().y, cameraY, 1e-3f);
  g.TapCell(1, 0);
  g.TapCell(2, 2);
  EXPECT_NE(Game::Block(1, 1, 0), nullptr);
  EXPECT_NE(Game::Block(1, 2, 2), nullptr);
  EXPECT_EQ(Data::currentLayer, 2);  // layer 1 complete: the work moved up

  // Not above the model's top layer: no grid there, the camera stays, and the blocks below all stay.
  g.h.Step(25);
  const float topY = Data::mainCamera->transform().position().y;
  for (int i = 0; i < 40; ++i) up->ButtonAddLayer();  // a child pressing again and again
  EXPECT_EQ(Data::currentLayer, 2);
  EXPECT_EQ(Data::layerCount, 2);
  EXPECT_EQ(Game::Cell(0, 0, 3), nullptr);
  g.h.Step(25);
  EXPECT_NEAR(Data::mainCamera->transform().position().y, topY, 1e-3f);
  // A block where layer 2 of the target has none still costs a mistake.
  g.TapTop(1, 1, 0);
  EXPECT_EQ(Data::Mistakes, 1);
  EXPECT_EQ(Game::Block(2, 1, 0), nullptr);
  // The hints of layer 2 look at the blocks it is built on.
  ASSERT_TRUE(Data::pieceParent);
  EXPECT_EQ(Data::pieceParent->name, "Pieces1");
  EXPECT_EQ(Data::model->transform().Find("Pieces1")->childCount(), 3);
  g.TapCell(0, 0, 2);
  EXPECT_NE(Game::Block(2, 0, 0), nullptr);
  EXPECT_EQ(Data::modelMemberCount, 4);
  EXPECT_EQ(Data::Mistakes, 1);
}

// A block on a cell above the target, and a tap on a cell that already holds a right block.
TEST(CopyLevel, ACellWithARightBlockTakesNoSecondOne) {
  Game g;
  g.Record({0}, {1});
  g.Play();
  g.TapCell(0, 0);
  // The press lands on the cell (not the block) when the block is gone from under the pointer: call the cell.
  Game::Cell(0, 0)->GetComponent<GridClick>()->OnMouseUpAsButton();
  g.h.Step();
  EXPECT_EQ(Data::numberOfSteps, 2);
  EXPECT_EQ(Data::placedTotalMembers, 1);
  EXPECT_EQ(Data::Mistakes, 0);
  EXPECT_EQ(Data::model->transform().Find("Pieces1")->childCount(), 1);
}

}  // namespace
}  // namespace gametest
