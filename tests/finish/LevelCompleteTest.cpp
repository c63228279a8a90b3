// The end of a won level: the models fly off and the next level's scene starts; Kip peeks in at the win.
#include "FinishFixture.hpp"
#include "scoring/Animation_LevelComplete.hpp"
#include "scoring/Animations.hpp"

namespace finish {
namespace {

// A player whose skill file holds these wins per exercise type ({3, 0, 0} brings the symmetry exercise next).
void Record(Finish& g, std::vector<int> wins) {
  PlayerData d;
  for (size_t t = 0; t < wins.size(); ++t) d.rank.at(static_cast<int>(t), 2) = wins[t];
  sb::Directory::CreateDirectory(g.Folder());
  sb::File::WriteAllBytes(g.Folder() + "/Skill.dat", d.ToBytes());
}

TEST(FlyOff, BothModelsDropAndFlyTowardsTheCameraThenTheNextLevelStarts) {
  Finish g;
  g.Play();
  g.Win();
  const sb::Vector3 model = Data::model->transform().position(), info = Data::infoModel->transform().position();
  sb::GameObjectRef modelRef = Data::model, infoRef = Data::infoModel;
  ASSERT_TRUE(g.Press("NextButton"));
  g.h.Step(40);
  ASSERT_TRUE(modelRef && infoRef);
  const sb::Vector3 dm = modelRef->transform().position() - model, di = infoRef->transform().position() - info;
  EXPECT_LT(dm.y, -5.0f);
  EXPECT_LT(dm.z, -5.0f);
  EXPECT_NEAR(glm::length(dm - di), 0, 1e-3f);  // the target goes the same way
  // Both are gone at the end, and the next level starts.
  ASSERT_TRUE(g.h.StepUntil([&] { return !modelRef; }, 40));
  EXPECT_FALSE(infoRef);
  ASSERT_TRUE(g.NextScene(60));
  EXPECT_EQ(Data::pI->levelName, "level2.dat");
}

TEST(FlyOff, InTheSymmetryExerciseTheTargetFliesInsideTheModel) {
  Finish g;
  Record(g, {3, 0, 0});
  g.Play();
  ASSERT_TRUE(Data::symmetryMode);
  sb::GameObjectRef info = Data::infoModel;
  ASSERT_TRUE(info->transform().IsChildOf(&Data::model->transform()));
  g.Win();
  const sb::Vector3 local = info->transform().localPosition();
  ASSERT_TRUE(g.Press("NextButton"));
  g.h.Step(30);
  // It moved only with "Model": its own place inside it is unchanged.
  ASSERT_TRUE(info);
  EXPECT_NEAR(glm::length(info->transform().localPosition() - local), 0, 1e-4f);
  ASSERT_TRUE(g.NextScene(120));
  EXPECT_TRUE(Data::symmetryMode);
  EXPECT_EQ(Data::pI->levelName, "level2.dat");
}

TEST(FlyOff, ADragDuringItTurnsNothing) {
  Finish g(/*touch=*/true);
  g.Play();
  g.Win();
  ASSERT_TRUE(g.Press("NextButton"));
  g.h.Step(2);
  sb::GameObjectRef model = Data::model;
  const float yaw = model->transform().eulerAngles().y;
  const sb::Vector2 mid{0.6f * sb::Screen::width(), 0.3f * sb::Screen::height()};
  g.h.input().TouchDown(0, mid);
  g.h.Step();
  for (int i = 1; i <= 12; ++i) {
    g.h.input().TouchMove(0, mid + sb::Vector2{25.0f * static_cast<float>(i), 0});
    g.h.Step();
  }
  g.h.input().TouchUp(0, mid + sb::Vector2{300, 0});
  g.h.Step();
  ASSERT_TRUE(model);
  EXPECT_FLOAT_EQ(model->transform().eulerAngles().y, yaw);
}

TEST(FlyOff, StarsStillAppearingWhenItStartsAreShownAtOnce) {
  Finish g;
  g.Play();
  g.RightActions();
  g.PressCheck();
  // Next as soon as it shows, before the stars begin (0.6 s after the win).
  ASSERT_TRUE(g.h.StepUntil([] { return Finish::Shown("NextButton"); }, 60));
  ASSERT_TRUE(g.Press("NextButton"));
  EXPECT_FALSE(Finish::Panel()->starAnimationFinished);
  ASSERT_TRUE(g.h.StepUntil([] { return Finish::Panel()->starAnimationFinished; }, 30));
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(Finish::Panel()->stars[static_cast<size_t>(k)]->color.a, 1) << k;
  EXPECT_EQ(Finish::Balance(), "4");
}

TEST(FlyOff, TheChoiceAmongAnimations) {
  struct Case {
    float r;
    int n, chosen;
  };
  for (Case c : {Case{0, 1, 0}, Case{0.0005f, 1, 0}, Case{0.5f, 1, 0}, Case{1, 1, 0}, Case{0.7f, 2, 0},
                 Case{0.3f, 2, 1}, Case{0.001f, 2, 1}, Case{0.5f, 0, 0}}) {
    SCOPED_TRACE(c.r);
    EXPECT_EQ(Animation_LevelComplete::Choose(c.r, c.n), c.chosen);
  }
}

TEST(Mascot, PeeksInAtAWinAndSlidesAway) {
  Finish g;
  g.Play();
  g.RightActions();
  g.PressCheck();
  g.h.Step(10);
  ASSERT_EQ(Finish::Objects("MascotPeek(Clone)").size(), 1u);
  EXPECT_TRUE(Finish::Objects("MascotPeek(Clone)")[0]->activeInHierarchy());
  g.h.Step(140);
  EXPECT_TRUE(Finish::Objects("MascotPeek(Clone)").empty());
}

TEST(Mascot, TheShuttleFlightFromTheShopRunsOnceAndLoadsTheBuildingScene) {
  Finish g;
  g.Play();
  auto* mascot = Data::scriptObject->GetComponent<Animations>();
  mascot->MascotFlight();
  mascot->MascotFlight();
  EXPECT_TRUE(mascot->flightDone);
  ASSERT_TRUE(g.NextScene(300));
  // One flight, one new scene: nothing else is pending.
  sb::GameObjectRef level = Data::scriptObject;
  g.h.Step(200);
  EXPECT_TRUE(level);
}

TEST(Mascot, TheEdgeItPeeksInAt) {
  for (auto [v, edge] : {std::pair{0.0f, 0}, {0.2499f, 0}, {0.25f, 1}, {0.6f, 2}, {0.75f, 3}, {0.999f, 3}})
    EXPECT_EQ(Animations::EdgeFor(v), edge) << v;
}

}  // namespace
}  // namespace finish
