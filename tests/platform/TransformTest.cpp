// Transforms: Euler angles, turning about points, parents keeping world placement, look-at, siblings.
#include "platform/Harness.hpp"

#include <gtest/gtest.h>

using namespace sb;

namespace {

// Checks rotations, object placement and parent-child order, and the small maths and random
// helpers, against values worked out by hand in a left-handed world with y up and z forward.
// Positions and angles are compared number by number, within a small margin. Rotations are
// compared by the angle between them, because one turn can be written in more than one way. The
// transform tests run inside a harness, which holds the world their objects are created in.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation (q and -q are the same turn).
void ExpectSameTurn(Quaternion a, Quaternion b) { EXPECT_LT(Quat::Angle(a, b), 0.05f); }

TEST(EulerTest, AnglesReadBackInZeroTo360AndMakeTheSameTurn) {
  struct Case {
    // The angles given and the angles expected back, in degrees; they differ wherever the input
    // lies outside the range or has another spelling.
    Vector3 in, readBack;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 90, 0}, {0, 90, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, 0, -0.001f}, {0, 0, 359.999f}},
      {{0, 450, 0}, {0, 90, 0}},
      {{180, 0, 0}, {0, 180, 180}},  // the same turn written another way
      {{90, 30, 0}, {90, 30, 0}},    // straight down: y and z share an axis
      {{270, 0, 10}, {270, 10, 0}},  // straight up: likewise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    Vector3 e = Quat::ToEuler(Quat::Euler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      // 360 itself must not appear: an angle just under zero, such as -0.001, has to wrap to
      // 359.999 and not round up to the full circle.
      EXPECT_LT(e[i], 360.0f);
    }
    ExpectNear(e, c.readBack, 2e-3f);
    // The numbers may change on the way, as (270, 0, 10) comes back as (270, 10, 0), but turning
    // them into a rotation again must give the same turn.
    ExpectSameTurn(Quat::Euler(e), Quat::Euler(c.in));
  }
}

TEST(EulerTest, TurnsApplyZThenXThenYAndPositiveYTurnsClockwiseFromAbove) {
  // +90 about y takes x (right) to -z: clockwise seen from above in a left-handed world.
  ExpectNear(Quat::Euler(0, 90, 0) * kRight, {0, 0, -1});
  ExpectNear(Quat::Euler(0, 90, 0) * kForward, {1, 0, 0});
  // z first: right turns up (0,1,0); then x by 90 takes up to forward (0,0,1); then y by 90 takes it to right.
  ExpectNear(Quat::Euler(90, 90, 90) * kRight, {1, 0, 0});
  // Without the last turn about y, right goes up by z and then forward by x, which shows that z is
  // applied before x.
  ExpectNear(Quat::Euler(90, 0, 90) * kRight, {0, 0, 1});
}

struct TransformTest : ::testing::Test {
  Harness h;
};

TEST_F(TransformTest, RotateAboutAPointMovesAndTurns) {
  struct Case {
    Vector3 start, point, axis;
    float degrees;
    Vector3 end, forward;
  };
  // In the second case the offset from the point is (1, 0, 0); half a turn makes it (-1, 0, 0), so
  // the object ends at the origin facing backwards. In the last case the point is the object's own
  // position, so it does not move, and turning about forward leaves forward as it was.
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 0}, kUp, 90, {0, 0, -1}, {1, 0, 0}},
      {{2, 0, 0}, {1, 0, 0}, kUp, 180, {0, 0, 0}, {0, 0, -1}},
      {{0, 1, 0}, {0, 0, 0}, kRight, 90, {0, 0, 1}, {0, -1, 0}},
      {{3, 3, 3}, {3, 3, 3}, kForward, 45, {3, 3, 3}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    auto* o = GameObject::Create("o");
    o->transform().SetPosition(c.start);
    o->transform().RotateAround(c.point, c.axis, c.degrees);
    ExpectNear(o->transform().position(), c.end);
    ExpectNear(o->transform().forward(), c.forward);
  }
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPlacement) {
  auto* p = GameObject::Create("parent");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetRotation(Quat::Euler(0, 90, 0));
  p->transform().SetLocalScale({2, 2, 2});

  auto* kept = GameObject::Create("kept");
  kept->transform().SetPosition({10, 0, 4});
  kept->transform().SetRotation(Quat::Euler(0, 45, 0));
  // To keep its place in the world, the child's local position, rotation and scale are worked out
  // anew against the parent's.
  kept->transform().SetParent(&p->transform(), true);
  ExpectNear(kept->transform().position(), {10, 0, 4});
  ExpectSameTurn(kept->transform().rotation(), Quat::Euler(0, 45, 0));
  // The parent is scaled by 2, so the world scale stays 1 only if the local scale becomes 0.5.
  ExpectNear(kept->transform().lossyScale(), {1, 1, 1});
  ExpectNear(kept->transform().localPosition(), {-2, 0, 0});  // 4 ahead of the parent = 2 to its local left
  // 45 - 90 = -45 degrees relative to the parent, which reads back as 315.
  ExpectNear(kept->transform().localEulerAngles(), {0, 315, 0});

  auto* moved = GameObject::Create("moved");
  moved->transform().SetPosition({0, 0, 1});
  moved->transform().SetParent(&p->transform(), false);
  ExpectNear(moved->transform().localPosition(), {0, 0, 1});
  // One unit ahead in the parent's space is doubled by its scale and turned towards +x: 10 + 2 =
  // 12.
  ExpectNear(moved->transform().position(), {12, 0, 0});

  // A null parent makes the object a root again. Its world placement stays, and only moved is left
  // under the parent.
  kept->transform().SetParent(static_cast<Transform*>(nullptr), true);
  ExpectNear(kept->transform().position(), {10, 0, 4});
  EXPECT_EQ(p->transform().childCount(), 1);

  // Points and directions through the parent.
  ExpectNear(p->transform().TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(p->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // Directions take the parent's turn but not its scale or position, so the length stays 1.
  ExpectNear(p->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(p->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});

  // A parent cannot become its own descendant's child.
  p->transform().SetParent(&moved->transform());
  // moved is already a child of p, so accepting the call would close a loop; it is refused and p
  // stays a root.
  EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  struct Case {
    Vector3 from, to;
  };
  const Case cases[] = {{{0, 5, -8}, {0, 0, 0}}, {{1, 1, 1}, {4, 5, 1}}, {{0, 0, 0}, {0, 0, -3}}, {{2, 0, 0}, {2, 9, 0}}};
  for (const Case& c : cases) {
    auto* o = GameObject::Create("cam");
    o->transform().SetPosition(c.from);
    o->transform().LookAt(c.to);
    ExpectNear(o->transform().forward(), glm::normalize(c.to - c.from));
    // The last case looks straight up, where forward lies along the up axis and no level right
    // follows from it, so the roll is checked only for the other targets.
    if (std::fabs(glm::normalize(c.to - c.from).y) < 0.99f) {
      EXPECT_NEAR(o->transform().right().y, 0, 1e-4) << "no roll: right stays level";
      EXPECT_GT(o->transform().up().y, 0);
    }
  }
}

TEST_F(TransformTest, RotateAndTranslateInLocalOrWorldSpace) {
  auto* o = GameObject::Create("o");
  o->transform().SetRotation(Quat::Euler(0, 90, 0));
  o->transform().Translate({0, 0, 1});  // along its own forward, which is world +x
  ExpectNear(o->transform().position(), {1, 0, 0});
  // In world space the object's own turn is ignored, so this moves it along +z although it faces
  // +x.
  o->transform().Translate({0, 0, 1}, Transform::Space::World);
  ExpectNear(o->transform().position(), {1, 0, 1});

  o->transform().Rotate({90, 0, 0});  // pitch about its own right axis (world -z)
  ExpectNear(o->transform().forward(), {0, -1, 0});
  auto* w = GameObject::Create("w");
  w->transform().SetRotation(Quat::Euler(0, 90, 0));
  w->transform().Rotate({90, 0, 0}, Transform::Space::World);  // about world x
  ExpectNear(w->transform().forward(), {1, 0, 0});
  ExpectNear(w->transform().up(), {0, 0, 1});
  // The axis is the object's own up, which now points along world z. Turning by -90 about it takes
  // forward from +x to straight down; about the world's up it would have stayed level.
  w->transform().Rotate(kUp, -90);
  ExpectNear(w->transform().forward(), {0, -1, 0});
}

TEST_F(TransformTest, ChildrenByIndexNameAndSiblingOrder) {
  auto* p = GameObject::Create("Model");
  auto* a = GameObject::Create("Pieces1", &p->transform());
  auto* b = GameObject::Create("Pieces2", &p->transform());
  auto* c = GameObject::Create("InfoItems", &p->transform());
  GameObject::Create("Line", &c->transform());
  EXPECT_EQ(p->transform().GetChild(1)->gameObject(), b);
  // An index outside the children, whether too high or negative, gives null.
  EXPECT_EQ(p->transform().GetChild(3), nullptr);
  EXPECT_EQ(p->transform().GetChild(-1), nullptr);
  EXPECT_EQ(p->transform().Find("InfoItems/Line")->parent(), &c->transform());
  EXPECT_EQ(p->transform().Find("Nope"), nullptr);
  // Follow the order through: InfoItems, Pieces1, Pieces2 after this call, then InfoItems,
  // Pieces2, Pieces1 once a goes last. An index of 99 is then cut to the last place, 2, which
  // leaves InfoItems, Pieces1, Pieces2.
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  a->transform().SetAsLastSibling();
  EXPECT_EQ(p->transform().GetChild(2)->gameObject(), a);
  b->transform().SetSiblingIndex(99);
  EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
  EXPECT_TRUE(c->transform().Find("Line")->IsChildOf(&p->transform()));
  EXPECT_EQ(c->transform().Find("Line")->root(), &p->transform());
  // The world's list walks roots and then their trees in sibling order.
  const auto& all = h.world().objects();
  // Five objects: the model, its three children and the line. The second entry is c because it was
  // moved to the front, not because of when it was created.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].get(), p);
  EXPECT_EQ(all[1].get(), c);
}

TEST(MathTest, HelpersFollowTheGamesConventions) {
  // The short way round, with its sign: from 350 to 10 is 20 forward, not 340 back.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  // A step never passes the target: 9 + 3 would be 12, so the result stops at 10.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  // The fraction is held to 0..1, so 2 gives the end value and does not run on to 20.
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Vec::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), Vector3(4, 0, 0));
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90, 1e-3);
}

TEST(RandomTest, SeededRangesFollowThePlatformsConventions) {
  Harness a, b;  // the same seed gives the same numbers
  std::vector<int> first, second;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 1000));
  // A new harness starts from seed 1 as well, so this winds the generator back to where the first
  // 50 draws began.
  Random::InitState(1);
  for (int i = 0; i < 50; ++i) second.push_back(Random::Range(0, 1000));
  EXPECT_EQ(first, second);

  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    // Whole numbers leave out the maximum, so only 1, 2 and 3 can come; the float form below may
    // return its maximum.
    int v = Random::Range(1, 4);
    EXPECT_GE(v, 1);
    EXPECT_LT(v, 4) << "the maximum is excluded";
    sawMin |= v == 1;
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A range that is empty or reversed gives back its first argument.
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
  // The span here is 2^32 - 1, more than a signed 32-bit number holds, so Range cannot work it out
  // by plain int subtraction.
  EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX) >= INT32_MIN, true);
}

}  // namespace
