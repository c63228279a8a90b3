// Symmetry and deconstruction won by taps, and the variations above rank 3: the turned grid with its marks in
// copy and deconstruction, point symmetry in symmetry.
#include <set>

#include "GameFixture.hpp"
#include "core/GotoLowerLayer.hpp"
#include "core/GotoUpperLayer.hpp"
#include "core/GridClick.hpp"
#include "core/ObjectClick.hpp"

namespace gametest {
namespace {

sb::GameObject* Named(const std::string& name) { return sb::GameObject::Find(name); }

// One layer on 2 x 2, pieces at (0,0) and (1,1).
TEST(Symmetry, TheMirrorIsShownAndTheFileModelWins) {
  Game g;
  g.Record({3, 0, 0});
  g.Play();
  ASSERT_EQ(Data::pI->gameMode, 1);
  EXPECT_TRUE(Data::symmetryMode);

  // The target stands mirrored across the line, inside "Model": cell x shows at x = -1 - x.
  sb::GameObject* line = Named("SymmetryLine");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->transform().parent()->gameObject(), Data::model.get());
  EXPECT_NEAR(line->transform().position().x, -0.5f, 1e-4f);
  EXPECT_EQ(Data::infoModel->transform().parent()->gameObject(), Data::model.get());
  EXPECT_EQ(Data::infoModel->transform().localScale(), sb::Vector3(-1, 1, 1));
  for (auto [x, z] : {std::pair{0, 0}, {1, 1}}) {
    sb::GameObject* shown = Named("InfoPieceY1X" + std::to_string(x) + "Z" + std::to_string(z));
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->transform().position().x, -1.0f - x, 1e-4f);
    EXPECT_NEAR(Game::Cell(x, z)->transform().position().x, static_cast<float>(x), 0.1f);
  }

  g.TapCell(0, 0);
  g.TapCell(1, 1);
  EXPECT_EQ(Data::modelMemberCount, 2);
  g.PressCheck();
  EXPECT_TRUE(Game::Check()->won);
  EXPECT_EQ(g.Saved(1).wins, 1);
  EXPECT_EQ(g.Saved(1).pieces, 2);
  // The line is erased; the target turns with the model.
  g.h.Step(30);
  EXPECT_FALSE(line->activeInHierarchy());
}

// Two layers on 2 x 2: layer 1 at (0,0) and (1,1), layer 2 at (0,0).
TEST(Symmetry, TheLineStaysWithTheLayer) {
  LevelFolder levels("symmetry-line");
  const std::string e = "000000000000", b = "002000000000", sep = LevelFile::kLayerSeparator;
  levels.Write("1_level0", "level1.dat",
               {"GameMode:1", "001002002002003", b + e, e + b, sep, b + e, e + e, sep, "End_of_File"});
  Game g(1, levels.root);
  g.Record({3, 0, 0});
  g.Play();
  ASSERT_TRUE(Data::symmetryMode);
  sb::GameObject* line = Named("SymmetryLine");
  ASSERT_NE(line, nullptr);
  const float y = line->transform().position().y;
  sb::GameObject* s = Data::scriptObject.get();
  for (int i = 0; i < 2; ++i) {
    s->GetComponent<GotoUpperLayer>()->ButtonAddLayer();
    EXPECT_NEAR(line->transform().position().y, y + 1, 1e-4f);
    s->GetComponent<GotoLowerLayer>()->GoToLowerLayer();
    EXPECT_NEAR(line->transform().position().y, y, 1e-4f);
  }
}

// One layer on 2 x 2: the target at (0,0) and (1,1), extras at (1,0) and (0,1).
TEST(Deconstruction, TheFullGridIsTakenDownToTheTarget) {
  Game g;
  g.Record({3, 3, 0});
  g.Play();
  ASSERT_EQ(Data::pI->gameMode, 2);
  EXPECT_TRUE(Data::removePiecesMode);
  EXPECT_EQ(Data::modelMemberCount, 4);
  sb::GameObject* keep = Named("ModelPiece1X0Z0");
  sb::GameObject* extraA = Named("ExtraPiece1X1Z0");
  sb::GameObject* extraB = Named("ExtraPiece1X0Z1");
  ASSERT_NE(keep, nullptr);
  ASSERT_NE(Named("ModelPiece1X1Z1"), nullptr);
  ASSERT_NE(extraA, nullptr);
  ASSERT_NE(extraB, nullptr);
  EXPECT_FALSE(extraA->GetComponent<PieceInfo>()->essential);
  EXPECT_TRUE(keep->GetComponent<PieceInfo>()->correctPOS);
  EXPECT_EQ(Data::model->transform().Find("Pieces1")->childCount(), 4);

  // A block of the target costs a mistake and stays.
  g.Tap(keep);
  EXPECT_EQ(Data::Mistakes, 1);
  g.h.Step(40);
  EXPECT_NE(Named("ModelPiece1X0Z0"), nullptr);

  // An extra block goes; tapped again quickly, it does not count twice.
  // (It bursts a couple of frames after the tap, so the second click on it comes at once.)
  const sb::Vector2 at = g.h.ScreenPointOf(extraA);
  const sb::GameObjectRef tapped = extraA;
  g.h.TapScreen(at);
  EXPECT_EQ(Data::modelMemberCount, 3);
  ASSERT_TRUE(tapped);
  tapped->GetComponent<ObjectClick>()->OnMouseUpAsButton();
  g.h.TapScreen(at);
  EXPECT_EQ(Data::modelMemberCount, 3);
  EXPECT_EQ(Data::placedTotalMembers, 1);
  EXPECT_EQ(Data::Combo, 1);
  g.h.Step(30);
  EXPECT_EQ(Named("ExtraPiece1X1Z0"), nullptr);
  // Not won yet with an extra block standing.
  g.PressCheck();
  EXPECT_FALSE(Game::Check()->won);
  EXPECT_EQ(Data::Mistakes, 2);

  g.Tap(extraB);
  EXPECT_EQ(Data::modelMemberCount, 2);
  EXPECT_EQ(Data::maxCombo, 1);
  g.h.Step(50);
  g.PressCheck();
  EXPECT_TRUE(Game::Check()->won);
  EXPECT_EQ(Game::Check()->stars, 2);
  const Counters c = g.Saved(2);
  EXPECT_EQ(c.wins, 1);
  EXPECT_EQ(c.mistakes, 2);
}

TEST(Deconstruction, ATapOnTheGridOnlyBounces) {
  Game g;
  g.Record({3, 3, 0});
  g.Play();
  sb::GameObject* cell = Game::Cell(0, 0);
  ASSERT_NE(cell, nullptr);
  const sb::Vector3 start = cell->transform().position();
  cell->GetComponent<GridClick>()->OnMouseUpAsButton();
  g.h.Step(2);
  EXPECT_NE(cell->transform().position(), start);
  g.h.Step(40);
  EXPECT_EQ(cell->transform().position(), start);
  EXPECT_EQ(Data::Mistakes, 0);
  EXPECT_EQ(Data::modelMemberCount, 4);
}

// Every cell of the target is filled: complete from the start, won at the first press.
TEST(Deconstruction, AFullTargetWinsAtTheFirstPress) {
  Game g;
  g.Record({3, 3, 0}, {0, 0, 1});
  g.Play();
  ASSERT_EQ(Data::pI->rank, 1);
  g.PressCheck();
  EXPECT_TRUE(Game::Check()->won);
  EXPECT_EQ(Game::Check()->stars, 3);
}

// Rank 4, one layer on 3 x 2 with pieces at (0,0) and (2,1).
struct Rank4 : ::testing::TestWithParam<std::vector<int>> {};

TEST_P(Rank4, CopyAndDeconstructionTurnTheGridWithItsMarks) {
  const std::vector<int> wins = GetParam();
  const int type = static_cast<int>(wins.size()) - 1;
  std::set<int> angles;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    Game g(seed);
    std::vector<int> w = wins, ranks(3, 4);
    w.back() = 0;
    g.Record(w, ranks);
    g.Play(/*sequenceState=*/2);
    ASSERT_EQ(Data::pI->gameMode, type);
    ASSERT_EQ(Data::pI->rank, 4);

    // A narrow grid makes room; the marks stand in front of the grid and the target.
    EXPECT_NEAR(Data::model->transform().position().x, 1.0f + 0.25f, 1e-4f);
    sb::GameObject* modelSpot = Named("modelSpot");
    sb::GameObject* infoSpot = Named("infoSpot");
    ASSERT_NE(modelSpot, nullptr);
    ASSERT_NE(infoSpot, nullptr);
    EXPECT_EQ(modelSpot->transform().parent()->gameObject(), Data::model.get());

    g.h.Step(60 + 70);
    auto* cam = Data::touchScreenCamera.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->hasRotated);
    EXPECT_TRUE(cam->control);
    EXPECT_NEAR(Data::infoModel->transform().localScale().y, 1.0f, 1e-3f);
    EXPECT_EQ(infoSpot->transform().parent()->gameObject(), Data::infoModel.get());
    const int yaw = static_cast<int>(std::lround(Data::model->transform().eulerAngles().y)) % 360;
    EXPECT_TRUE(yaw == 90 || yaw == 180 || yaw == 270) << yaw;
    angles.insert(yaw);

    if (type == 0 && seed == 1) {
      // A new block turns with the grid and stands over the cell tapped; the cells keep their indices.
      g.TapCell(0, 0);
      sb::GameObject* b = Game::Block(1, 0, 0);
      ASSERT_NE(b, nullptr);
      EXPECT_NEAR(b->transform().eulerAngles().y, Data::model->transform().eulerAngles().y, 0.01f);
      const sb::Vector3 c = Game::Cell(0, 0)->transform().position(), p = b->transform().position();
      EXPECT_NEAR(p.x, c.x, 1e-3f);
      EXPECT_NEAR(p.z, c.z, 1e-3f);
      EXPECT_TRUE(b->GetComponent<PieceInfo>()->correctPOS);
    }
  }
  EXPECT_EQ(angles.size(), 3u) << "a quarter turn either way and a half turn each come up";
}

INSTANTIATE_TEST_SUITE_P(Types, Rank4, ::testing::Values(std::vector<int>{0}, std::vector<int>{3, 3, 0}));

// A drag while the grid turns by itself gives nothing back: the turn keeps the camera and the taps until it
// ends, even when the opening zoom ends meanwhile.
TEST(Rank4, ADragDuringTheTurnGivesNoTapsBackUntilTheTurnEnds) {
  Game g(1, kLevels, /*touch=*/true);
  g.Record({0}, {4});
  g.Play(/*sequenceState=*/2);
  ASSERT_EQ(Data::pI->rank, 4);
  auto* cam = Data::touchScreenCamera.get();
  ASSERT_TRUE(cam && cam->enabled());
  ASSERT_TRUE(cam->hasRotated) << "the turn is under way";
  const float yaw = Data::model->transform().eulerAngles().y;
  const sb::Vector2 from{800, 360};
  g.h.input().TouchDown(0, from);
  g.h.Step();
  for (int i = 1; i <= 6; ++i) {
    g.h.input().TouchMove(0, from + sb::Vector2{30.0f * static_cast<float>(i), 0});
    g.h.Step();
  }
  g.h.input().TouchUp(0, from + sb::Vector2{180, 0});
  g.h.Step(10);
  ASSERT_GT(std::abs(sb::Mathf::DeltaAngle(yaw, Data::model->transform().eulerAngles().y)), 1.0f);
  EXPECT_TRUE(cam->hasRotated);
  EXPECT_FALSE(cam->control);
  ASSERT_TRUE(g.h.TapObject(Game::Cell(0, 0)));
  g.h.Step();
  EXPECT_EQ(Game::Block(1, 0, 0), nullptr) << "a tap on the turning grid placed a block";
  g.h.Step(60);  // the turn has ended
  EXPECT_FALSE(cam->hasRotated);
  EXPECT_TRUE(cam->control);
  g.TapCell(0, 0);
  EXPECT_NE(Game::Block(1, 0, 0), nullptr);
}

TEST(Rank4Symmetry, BecomesPointSymmetry) {
  Game g;
  g.Record({3, 0}, {0, 4});
  g.Play(/*sequenceState=*/2);
  ASSERT_EQ(Data::pI->gameMode, 1);
  ASSERT_EQ(Data::pI->rank, 4);
  sb::GameObject* line = Named("SymmetryLine");
  ASSERT_NE(line, nullptr);
  // Mirrored in x and z: the point reflection through the line's centre. No grid turn, no marks.
  EXPECT_EQ(Data::infoModel->transform().localScale(), sb::Vector3(-1, 1, -1));
  EXPECT_EQ(Named("modelSpot"), nullptr);
  auto* r = line->GetComponentInChildren<sb::Renderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sharedMaterial->color(), sb::Color(1, 1, 0, 1));
  g.h.Step(45 + 10);
  // The line ends upright, marking the point; the camera is given back.
  EXPECT_NEAR(std::abs(line->transform().up().y), 1.0f, 1e-3f);
  EXPECT_TRUE(Data::touchScreenCamera->control);
  EXPECT_FALSE(Data::touchScreenCamera->hasRotated);
  // Still built as the file says.
  g.TapCell(0, 0);
  g.TapCell(2, 1);
  g.PressCheck();
  EXPECT_TRUE(Game::Check()->won);
}

}  // namespace
}  // namespace gametest
