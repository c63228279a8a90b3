// Objects and components through their lives: the order of the lifecycle calls across frames, deferred
// destroys, safe handles, templates, finders, and one component's fault not stopping the frame.
#include "Probe.hpp"
#include "platform/Harness.hpp"

#include <gtest/gtest.h>

using namespace sb;
using sbtest::Journal;
using sbtest::MakeProbed;
using sbtest::Probe;

namespace {

// Drives small object trees through a Harness frame by frame and checks which lifecycle calls were
// made. Probe components write "name.Call" entries to a journal that outlives each test, so SetUp
// empties it, and Take returns and clears it so that a comparison covers only what happened since
// the last one. Within a frame the tests expect waiting Start calls first, then Update, and last
// the OnDisable and OnDestroy of whatever was destroyed. The other components defined here change
// the world during an Update, carry fields to be copied, or throw.
struct LifecycleTest : ::testing::Test {
  Harness h;
  void SetUp() override { Journal().clear(); }
  std::vector<std::string> Take() {
    auto j = Journal();
    Journal().clear();
    return j;
  }
};

TEST_F(LifecycleTest, ThreeLevelTreeGoesThroughItsLifeInOrder) {
  auto* root = MakeProbed("root");
  auto* mid = MakeProbed("mid", root);
  MakeProbed("leaf", mid);
  // No frame has run yet: Awake and OnEnable come while the component is being added, one object
  // after the other.
  EXPECT_EQ(Take(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "mid.Awake", "mid.OnEnable",
                                              "leaf.Awake", "leaf.OnEnable"}));
  h.Step();
  // Every waiting Start runs before the first Update, so an Update can count on the others having
  // started.
  EXPECT_EQ(Take(), (std::vector<std::string>{"root.Start", "mid.Start", "leaf.Start", "root.Update",
                                              "mid.Update", "leaf.Update"}));
  h.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"root.Update", "mid.Update", "leaf.Update"}));

  mid->SetActive(false);  // hides mid and leaf
  EXPECT_EQ(Take(), (std::vector<std::string>{"mid.OnDisable", "leaf.OnDisable"}));
  h.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"root.Update"}));
  mid->SetActive(true);
  h.Step();
  // Being shown again brings OnEnable but no second Awake or Start.
  EXPECT_EQ(Take(), (std::vector<std::string>{"mid.OnEnable", "leaf.OnEnable", "root.Update", "mid.Update",
                                              "leaf.Update"}));

  Destroy(root);
  EXPECT_TRUE(Take().empty()) << "the callbacks come at the end of the frame";
  h.Step();
  // Children go before their parent, so a parent has not yet had its own callbacks when its
  // child's run.
  EXPECT_EQ(Take(), (std::vector<std::string>{"leaf.OnDisable", "leaf.OnDestroy", "mid.OnDisable",
                                              "mid.OnDestroy", "root.OnDisable", "root.OnDestroy"}));
  EXPECT_TRUE(h.world().objects().empty());
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenFirstShown) {
  auto* o = GameObject::Create("hidden");
  // Hidden before the probe is added; on an active object Awake would run inside AddComponent.
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>("hidden");
  h.Step(2);
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  h.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable", "hidden.Start", "hidden.Update"}));
  p->SetEnabled(false);
  h.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"hidden.OnDisable"}));
}

// Adds a probe to another object during its Update, and destroys a third object's probe.
struct Meddler : Behaviour<Meddler> {
  GameObject* addTo = nullptr;
  Probe* victim = nullptr;
  void Update() override {
    if (addTo) addTo->AddComponent<Probe>("late");
    addTo = nullptr;
    if (victim) Destroy(victim);
    // The probe is freed at the end of the frame, so a raw pointer kept longer would dangle.
    victim = nullptr;
  }
};

TEST_F(LifecycleTest, ComponentsAddedInAFrameStartNextFrameAndDestroyedOnesGetNoFurtherUpdate) {
  // Made before the victim, so its Update comes first and can destroy the victim in time. The
  // victim's Start still shows up, because all Starts come before the Updates.
  auto* m = GameObject::Create("meddler")->AddComponent<Meddler>();
  auto* target = GameObject::Create("target");
  auto* victimObj = MakeProbed("victim");
  m->addTo = target;
  m->victim = victimObj->GetComponent<Probe>();
  // Taken while the probe is alive: a Handle may be asked after the object is freed, a raw pointer
  // may not.
  Handle<Probe> victim = m->victim;
  Take();
  h.Step();
  // The victim was destroyed before its Update; the late probe woke at once but starts next frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"victim.Start", "late.Awake", "late.OnEnable", "victim.OnDisable",
                                              "victim.OnDestroy"}));
  EXPECT_FALSE(victim);
  EXPECT_EQ(victimObj->GetComponent<Probe>(), nullptr);
  h.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, DestroyedObjectReadsAsGoneAtOnceAndIsFreedAtTheEndOfTheFrame) {
  auto* parent = GameObject::Create("parent");
  auto* child = MakeProbed("child", parent);
  GameObjectRef ref = child;
  Handle<Probe> probe = child->GetComponent<Probe>();
  // Watches the memory itself. The handles read as empty as soon as Destroy is called, so they
  // cannot tell when the object is really freed.
  std::weak_ptr<Object> memory = child->shared_from_this();

  Destroy(child);
  Destroy(child);  // twice is harmless
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probe);
  EXPECT_TRUE(child->IsDestroyed());
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  EXPECT_FALSE(memory.expired()) << "still in memory until the frame ends";
  EXPECT_EQ(parent->transform().childCount(), 1) << "children are listed until the end of the frame";

  h.Step();
  EXPECT_TRUE(memory.expired());
  EXPECT_EQ(parent->transform().childCount(), 0);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(LifecycleTest, WhatIsPutUnderOrOntoADestroyedObjectGoesWithIt) {
  auto* doomed = GameObject::Create("Pieces1");
  auto* moved = MakeProbed("moved");
  auto* kept = MakeProbed("kept");
  h.Step();
  Destroy(doomed);
  moved->transform().SetParent(&doomed->transform());
  GameObjectRef made = GameObject::Create("made", &doomed->transform());
  Handle<Probe> late = doomed->AddComponent<Probe>("late");
  EXPECT_TRUE(moved->IsDestroyed());
  EXPECT_FALSE(made);
  EXPECT_FALSE(late);
  EXPECT_EQ(Instantiate(doomed), nullptr);
  Take();
  h.Step(2);
  // In the first frame kept updates and then moved is torn down, without an Update of its own; in
  // the second only kept is left. The late probe leaves no entry at all.
  EXPECT_EQ(Take(), (std::vector<std::string>{"kept.Update", "moved.OnDisable", "moved.OnDestroy", "kept.Update"}));
  EXPECT_EQ(h.world().objects().size(), 1u);
  EXPECT_EQ(h.world().objects()[0].get(), kept);
}

TEST_F(LifecycleTest, DelayedDestroyLeavesTheObjectWorkingUntilItsTime) {
  auto* o = MakeProbed("fading");
  GameObjectRef ref = o;
  h.Step();
  Destroy(o, 0.5f);
  // Half a second is 30 frames of 1/60 s: after 25 the object must still be there and updating,
  // and after 10 more, 35 in all, it must be gone.
  h.Step(25);
  ASSERT_TRUE(ref);
  EXPECT_GT(o->GetComponent<Probe>()->updates, 20);
  h.Step(10);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyImmediateTakesTheObjectOutOfItsParentNow) {
  auto* parent = GameObject::Create("parent");
  auto* child = MakeProbed("child", parent);
  Take();
  // The callbacks run before this call returns, and the step below shows they do not come a second
  // time.
  DestroyImmediate(child);
  EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
  EXPECT_EQ(parent->transform().childCount(), 0);
  h.Step();
  EXPECT_TRUE(Take().empty());
}

struct Counter : Behaviour<Counter> {
  int value = 0;
  std::vector<int> list;
  // Tells when Awake ran. On the template it runs inside AddComponent, while value is still 0, and
  // stores 0. The copy can only show 7 if its own Awake ran after value was copied.
  int awakeSaw = -1;
  void Awake() override { awakeSaw = value; }
};

TEST_F(LifecycleTest, InstantiateCopiesTheWholeTreeWithFieldsAndWakesTheCopies) {
  auto* tmpl = GameObject::Create("Block");
  tmpl->tag = "ModelPiece";
  tmpl->layer = Layers::IgnoreRaycast;
  tmpl->transform().SetPosition({1, 2, 3});
  auto* c = tmpl->AddComponent<Counter>();
  c->value = 7;
  c->list = {1, 2, 3};
  auto* box = tmpl->AddComponent<BoxCollider>();
  box->size = {2, 2, 2};
  box->SetEnabled(false);
  auto* top = GameObject::Create("Top", &tmpl->transform());
  top->transform().SetLocalPosition({0, 1, 0});
  top->AddComponent<Counter>()->value = 3;
  GameObject::Create("Hidden", &top->transform())->SetActive(false);

  auto* copy = Instantiate(tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Block(Clone)");
  EXPECT_EQ(copy->tag, "ModelPiece");
  EXPECT_EQ(copy->layer, Layers::IgnoreRaycast);
  EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
  auto* cc = copy->GetComponent<Counter>();
  ASSERT_NE(cc, c);
  EXPECT_EQ(cc->value, 7);
  EXPECT_EQ(cc->list, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(cc->awakeSaw, 7) << "Awake runs on the copy after its fields are copied";
  EXPECT_EQ(cc->gameObject(), copy);
  EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, Vector3(2, 2, 2));
  EXPECT_FALSE(copy->GetComponent<BoxCollider>()->enabled());
  Transform* ctop = copy->transform().Find("Top");
  ASSERT_NE(ctop, nullptr);
  // The child keeps its local place: the copied root at (1, 2, 3) plus (0, 1, 0) gives (1, 3, 3).
  EXPECT_EQ(ctop->position(), Vector3(1, 3, 3));
  EXPECT_EQ(ctop->gameObject()->GetComponent<Counter>()->value, 3);
  ASSERT_NE(copy->transform().Find("Top/Hidden"), nullptr);
  EXPECT_FALSE(copy->transform().Find("Top/Hidden")->gameObject()->activeSelf());
  // The template is an ordinary live object, so the tag finds it as well as its copy.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("ModelPiece").size(), 2u);

  // Changing the copy leaves the template alone.
  cc->value = 9;
  EXPECT_EQ(c->value, 7);

  auto* parent = GameObject::Create("Pieces1");
  parent->transform().SetPosition({10, 0, 0});
  // A position given here is in world space: x 0 under a parent at x 10 becomes local x -10. The
  // form without a position, further down, keeps the template's local x of 1 and so lands at 11.
  auto* placed = Instantiate(tmpl, Vector3(0, 5, 0), Quat::Identity(), &parent->transform());
  EXPECT_EQ(placed->transform().parent(), &parent->transform());
  EXPECT_NEAR(placed->transform().position().y, 5, 1e-5);
  EXPECT_NEAR(placed->transform().localPosition().x, -10, 1e-5);
  auto* under = Instantiate(tmpl, &parent->transform());
  EXPECT_NEAR(under->transform().position().x, 11, 1e-5) << "local placement kept under the new parent";
}

TEST_F(LifecycleTest, FindersSeeOnlyLiveActiveObjects) {
  auto* a = GameObject::Create("GameManager");
  a->tag = "GameManager";
  auto* b = GameObject::Create("Other");
  b->tag = "GameManager";
  // It shares the tag but is hidden, so the count of one below shows that tag searches skip
  // inactive objects.
  b->SetActive(false);
  EXPECT_EQ(GameObject::Find("GameManager"), a);
  EXPECT_EQ(GameObject::FindWithTag("GameManager"), a);
  EXPECT_EQ(GameObject::Find("Other"), nullptr);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("GameManager").size(), 1u);
  Destroy(a);
  EXPECT_EQ(GameObject::FindWithTag("GameManager"), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupsOnTheTree) {
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid", &root->transform());
  auto* leaf = GameObject::Create("leaf", &mid->transform());
  auto* c1 = leaf->AddComponent<Counter>();
  auto* c2 = mid->AddComponent<Counter>();
  // c1 was added first, yet c2 is found: the search goes down the tree from the top and ignores
  // the order of adding.
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), c2);
  EXPECT_EQ(root->GetComponentsInChildren<Counter>().size(), 2u);
  EXPECT_EQ(leaf->GetComponentInParent<Counter>(), c1);
  EXPECT_EQ(c1->GetComponentInParent<Probe>(), nullptr);
  // Hiding mid hides leaf with it, so neither counter is found unless inactive objects are asked
  // for.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Counter>(true), c2);
  Destroy(c2);
  EXPECT_EQ(mid->GetComponent<Counter>(), nullptr);
}

struct Faulty : Behaviour<Faulty> {
  int updates = 0;
  void Start() override { throw std::runtime_error("start broke"); }
  void Update() override {
    ++updates;
    throw std::runtime_error("update broke");
  }
  void OnMouseDown() override { throw std::logic_error("tap broke"); }
};

TEST_F(LifecycleTest, AFaultyComponentIsLoggedByNameAndTheFrameGoesOn) {
  auto* bad = GameObject::Create("bad")->AddComponent<Faulty>();
  auto* good = MakeProbed("good");
  h.Step(3);
  // A throw switches nothing off: Update is still called each frame after Start failed, and each
  // of its three throws is logged.
  EXPECT_EQ(bad->updates, 3);
  EXPECT_EQ(good->GetComponent<Probe>()->updates, 3);
  // The log line is the component's type name, a colon and the exception's text.
  EXPECT_TRUE(LogRing::Contains("Faulty: start broke"));
  EXPECT_EQ(LogRing::Count("Faulty: update broke"), 3);
}

TEST(LifecycleHarness, SeveralHarnessesOneAfterAnotherStartClean) {
  std::string firstDir;
  {
    // The inner block ends this harness before the next one begins, so the checks below catch
    // anything that outlived it.
    Harness h1;
    // Kept as a copy, because the name is still needed after its harness is gone.
    firstDir = h1.dataDir();
    GameObject::Create("left over")->tag = "Junk";
    Debug::Log("from the first");
    SceneManager::Register(3, "Three", [] {});
    File::WriteAllText(h1.dataDir() + "/x.txt", "x");
    h1.Step();
  }
  EXPECT_FALSE(Directory::Exists(firstDir)) << "the temporary data folder goes with its harness";
  Harness h2;
  EXPECT_NE(h2.dataDir(), firstDir);
  EXPECT_EQ(GameObject::FindWithTag("Junk"), nullptr);
  EXPECT_FALSE(LogRing::Contains("from the first"));
  EXPECT_EQ(Time::frameCount(), 0);
  // Scene 3 was registered only in the first world. Loading an unknown scene writes to the log
  // instead of throwing.
  SceneManager::LoadScene(3);
  EXPECT_TRUE(LogRing::ContainsSubstring("not registered")) << "the scene registry belongs to its world";
  EXPECT_EQ(Application::persistentDataPath(), h2.dataDir());
}

}  // namespace
