// What the child sees of the block effects, played through the harness: a placed block arrives at its place
// and size by either variant and wears the shared block material again afterwards; a removed block bursts into
// cubes that nothing can tap; a wrong removal flashes red and gives the block back as it was; a wrong block on a
// cell shakes its head and goes; hint markers come and go; the screen edge, the shafts and the interface fade.
#include "GameFixture.hpp"
#include "core/ObjectClick.hpp"
#include "scoring/FailPanelBehaviour.hpp"

namespace gametest {
namespace {

std::vector<sb::GameObject*> Live(std::string_view name) {
  std::vector<sb::GameObject*> out;
  for (auto& o : sb::World::current()->objects())
    if (!o->IsDestroyed() && o->activeInHierarchy() && o->name == name) out.push_back(o.get());
  return out;
}

sb::Renderer* RendererOf(sb::GameObject* o) { return o->GetComponent<sb::Renderer>(); }

// Where a block ends and how big, by variant; both variants end the same, on the shared material.
TEST(Effects, APlacedBlockArrivesAtItsPlaceAndSizeByEitherVariant) {
  sb::Vector3 ends[2];
  for (bool rich : {true, false}) {
    SCOPED_TRACE(rich);
    Game g;
    g.Play();
    Data::effects->enableLaser = rich;
    ASSERT_TRUE(g.h.TapObject(Game::Cell(0, 0)));
    sb::GameObjectRef block = Game::Block(1, 0, 0);
    ASSERT_TRUE(block);
    g.h.Step(4);
    // Rich: it drops from above, small, down a beam of light. Plain: it grows from nothing where it belongs.
    EXPECT_EQ(Live("BeamGood(Clone)").size(), rich ? 1u : 0u);
    EXPECT_LT(block->transform().localScale().x, 0.5f);
    EXPECT_TRUE(RendererOf(block.get())->hasOwnMaterial());  // glowing blue
    g.h.Step(kArriveFrames);
    EXPECT_TRUE(Live("BeamGood(Clone)").empty());
    EXPECT_NEAR(block->transform().localScale().x, Data::effects->blockSize, 1e-4f);
    ends[rich ? 0 : 1] = block->transform().position();
    g.h.Step(120);
    EXPECT_FALSE(RendererOf(block.get())->hasOwnMaterial());
    EXPECT_EQ(RendererOf(block.get())->sharedMaterial, Data::effects->blockMat);
  }
  EXPECT_NEAR(ends[0].y, ends[1].y, 1e-4f);
  EXPECT_NEAR(ends[0].x, ends[1].x, 1e-4f);
}

TEST(Effects, WithEffectsOffEveryBlockWearsTheSharedMaterialAgain) {
  Game g;
  g.Play();
  Data::effects->enableLaser = false;
  g.TapCell(0, 0);
  g.TapCell(1, 1);
  g.TapTop(1, 0, 0);
  g.h.Step(150);
  int blocks = 0;
  for (auto& o : sb::World::current()->objects())
    if (!o->IsDestroyed() && o->activeInHierarchy() && o->CompareTag("ModelPiece")) {
      ++blocks;
      EXPECT_EQ(RendererOf(o.get())->sharedMaterial, Data::effects->blockMat) << o->name;
    }
  EXPECT_EQ(blocks, 3);
}

// Deconstruction on 2 x 2: the target at (0,0) and (1,1), extras at (1,0) and (0,1).
TEST(Effects, ARemovedBlockBurstsIntoCubesThatNothingCanTap) {
  Game g;
  g.Record({3, 3, 0});
  g.Play();
  ASSERT_TRUE(Data::removePiecesMode);
  sb::GameObjectRef extra = sb::GameObject::Find("ExtraPiece1X1Z0");
  ASSERT_TRUE(extra);
  ASSERT_TRUE(g.h.TapObject(extra.get()));
  g.h.Step(3);
  EXPECT_FALSE(extra);
  const auto cubes = Live("BurstCube");
  ASSERT_EQ(cubes.size(), 8u);
  for (sb::GameObject* c : cubes) {
    EXPECT_EQ(c->GetComponent<sb::BoxCollider>(), nullptr);
    EXPECT_EQ(c->GetComponent<ObjectClick>(), nullptr);
    EXPECT_EQ(c->GetComponent<PieceInfo>(), nullptr);
    EXPECT_FALSE(c->CompareTag("ModelPiece"));
    EXPECT_EQ(c->transform().childCount(), 0);
    EXPECT_EQ(c->transform().parent(), nullptr);
    EXPECT_NEAR(c->transform().localScale().x, 0.5f, 1e-4f);
  }
  // A tap where the block stood reaches the cell under it, as on an empty place.
  g.h.Step(5);
  const int steps = Data::numberOfSteps;
  g.h.TapScreen(g.h.ScreenPointOf(cubes[0]));
  EXPECT_EQ(Data::numberOfSteps, steps + 0);
  g.h.Step(25);
  EXPECT_TRUE(Live("BurstCube").empty());
  EXPECT_EQ(Data::modelMemberCount, 3);
}

TEST(Effects, AWrongRemovalFlashesRedAndGivesTheBlockBackAsItWas) {
  Game g;
  g.Record({3, 3, 0});
  g.Play();
  sb::GameObjectRef keep = sb::GameObject::Find("ModelPiece1X0Z0");
  ASSERT_TRUE(keep);
  const sb::Color colour = RendererOf(keep.get())->sharedMaterial->color();
  ASSERT_TRUE(g.h.TapObject(keep.get()));
  g.h.Step(14);
  EXPECT_EQ(Data::Mistakes, 1);
  EXPECT_FALSE(keep->GetComponent<sb::BoxCollider>()->enabled());
  const sb::Color mid = RendererOf(keep.get())->sharedMaterial->color();
  EXPECT_GT(mid.r - mid.b, colour.r - colour.b + 0.3f);  // turned red
  g.h.Step(22);
  EXPECT_TRUE(keep->GetComponent<sb::BoxCollider>()->enabled());
  EXPECT_NEAR(keep->transform().localScale().x, Data::effects->blockSize, 1e-4f);
  EXPECT_EQ(RendererOf(keep.get())->sharedMaterial->color(), colour);
  g.h.Step(35);
  EXPECT_EQ(RendererOf(keep.get())->sharedMaterial, Data::effects->blockMat);
}

TEST(Effects, AWrongBlockOnACellShakesItsHeadAndGoes) {
  Game g;
  g.Play();
  ASSERT_TRUE(g.h.TapObject(Game::Cell(1, 0)));
  g.h.Step(2);
  EXPECT_EQ(Game::Block(1, 1, 0), nullptr);
  const auto ghosts = Live("WrongBlock");
  ASSERT_EQ(ghosts.size(), 1u);
  EXPECT_EQ(ghosts[0]->GetComponent<sb::BoxCollider>(), nullptr);
  EXPECT_FALSE(ghosts[0]->CompareTag("ModelPiece"));
  EXPECT_NEAR(ghosts[0]->transform().position().x, Game::Cell(1, 0)->transform().position().x, 0.2f);
  g.h.Step(45);
  EXPECT_TRUE(Live("WrongBlock").empty());
}

TEST(Effects, ACellsHintMarkerGrowsAndShrinksAwayWhenTheHintEnds) {
  Game g;
  g.Play();
  sb::GameObject* cell = Game::Cell(1, 1);
  sb::GameObject* marker = cell->transform().Find("InnerHint") ? cell->transform().Find("InnerHint")->gameObject() : nullptr;
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->activeSelf());
  Data::effects->HighlightBlock(cell);
  EXPECT_TRUE(cell->GetComponent<PieceInfo>()->highlighted);
  EXPECT_EQ(Game::Hints()->highlighted.get(), cell);
  g.h.Step(31);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_NEAR(marker->transform().localScale().x, Data::effects->blockSize - 0.2f, 0.06f);
  // A second hint on the same cell changes nothing while the first lasts.
  Data::effects->HighlightBlock(cell);
  cell->GetComponent<PieceInfo>()->highlighted = false;
  g.h.Step(22);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_NEAR(marker->transform().localScale().x, 0, 1e-3f);

  // With hints off no marker shows.
  Data::effects->enableHints = false;
  Data::effects->HighlightBlock(cell);
  g.h.Step(31);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_FALSE(cell->GetComponent<PieceInfo>()->highlighted);
}

TEST(Effects, ABlocksHintMarkerSitsAroundItAndGoesWithTheHint) {
  Game g;
  g.Play();
  g.TapCell(0, 0);
  sb::GameObject* block = Game::Block(1, 0, 0);
  Data::effects->HighlightBlock(block);
  g.h.Step(31);
  sb::Transform* marker = block->transform().Find("BlockHint");
  ASSERT_NE(marker, nullptr);
  EXPECT_NEAR(marker->localScale().x, Data::effects->blockSize + 0.2f, 0.02f);
  EXPECT_EQ(marker->gameObject()->GetComponent<sb::BoxCollider>(), nullptr);
  block->GetComponent<PieceInfo>()->highlighted = false;
  g.h.Step(23);
  EXPECT_EQ(block->transform().Find("BlockHint"), nullptr);
}

TEST(Effects, TheEdgeGlowGivesTheScreenEdgeBackAsItWas) {
  Game g;
  g.Play();
  sb::GameObject* edge = Data::effects->screenEdge.get();
  ASSERT_NE(edge, nullptr);
  auto* img = edge->GetComponent<sb::Image>();
  const sb::Color before = img->color;
  EXPECT_FALSE(edge->activeSelf());
  Data::effects->EdgeGlow();
  g.h.Step(30);
  EXPECT_TRUE(edge->activeSelf());
  EXPECT_GT(img->color.a, 0.5f);
  g.h.Step(35);
  EXPECT_FALSE(edge->activeSelf());
  EXPECT_EQ(img->color, before);

  // The fail panel shows the edge while a glow runs: the fail panel's edge stays.
  Data::effects->EdgeGlow();
  g.h.Step(20);
  for (int k = 0; k < 5; ++k) Data::mistakes += 1;
  ASSERT_TRUE(g.h.StepUntil([edge, img] { return edge->activeSelf() && img->color == Data::scriptObject->GetComponent<FailPanelBehaviour>()->edgeCol; }, 60));
  g.h.Step(60);
  EXPECT_TRUE(edge->activeSelf());
  EXPECT_EQ(img->color, Data::scriptObject->GetComponent<FailPanelBehaviour>()->edgeCol);

  // With effects off there is no glow.
  edge->SetActive(false);
  Data::effects->enableLaser = false;
  Data::effects->EdgeGlow();
  g.h.Step(5);
  EXPECT_FALSE(edge->activeSelf());
}

TEST(Effects, TheSunShaftsSwellAndFadeOnlyWithEffectsOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    Game g;
    g.Play();
    Data::effects->enableLaser = on;
    auto* cam = Data::mainCamera->GetComponent<sb::Camera>();
    Data::effects->SunShafts();
    float peak = 0;
    for (int i = 0; i < 45; ++i) {
      g.h.Step();
      peak = std::max(peak, cam->lightShaftIntensity);
    }
    EXPECT_NEAR(peak, on ? 5.0f : 0.0f, 0.01f);
    EXPECT_EQ(cam->lightShaftIntensity, 0);
  }
}

TEST(Effects, TheRingTracksRestAtHalfStrengthAndComeUpAtTheWin) {
  Game g;
  g.Play();
  ASSERT_FALSE(Data::effects->fadeAtStart.empty());
  for (auto& img : Data::effects->fadeAtStart) EXPECT_NEAR(img->color.a, 0.5f, 0.02f);
  g.TapCell(0, 0);
  g.TapCell(1, 1);
  g.TapTop(1, 0, 0);
  ASSERT_TRUE(g.h.StepUntil([] { return sb::UiTesting::Find("CheckButton")->activeInHierarchy(); }, 60));
  g.PressCheck();
  ASSERT_TRUE(Game::Check()->won);
  // With the victory panel they come up to full strength.
  ASSERT_TRUE(g.h.StepUntil([] { return Data::effects->fadeAtStart[0]->color.a > 0.99f; }, 240));
  for (auto& img : Data::effects->fadeAtStart) EXPECT_NEAR(img->color.a, 1.0f, 0.02f);
  // Nothing to ease is no trouble.
  Data::effects->fadeAtStart.clear();
  Data::effects->AdjustStartUpTransparency(1);
  g.h.Step(40);
}

}  // namespace
}  // namespace gametest
