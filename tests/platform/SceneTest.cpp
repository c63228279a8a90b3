// Scene loads: at the end of the frame, the last request wins, survivors stay, the new scene wakes whole.
#include "Probe.hpp"
#include "platform/Harness.hpp"

#include <gtest/gtest.h>

using namespace sb;
using sbtest::Journal;

namespace {

// Finds the scene's other object in Awake: the whole scene must stand by then.
struct Finder : Behaviour<Finder> {
  GameObject* found = nullptr;
  int configured = 0;
  // Stays at -1 until Awake has run, which tells a missing Awake apart from one that saw the
  // default 0.
  int sawConfigured = -1;
  void Awake() override {
    found = GameObject::FindWithTag("Player");
    sawConfigured = configured;
  }
};

struct SceneTest : ::testing::Test {
  Harness h;
  int builtA = 0, builtB = 0;
  void SetUp() override {
    SceneManager::Register(0, "A", [this] {
      ++builtA;
      auto* f = GameObject::Create("finder")->AddComponent<Finder>();
      // Set after AddComponent returns, so Awake sees 5 only if it is held back while the scene is
      // being built.
      f->configured = 5;
      // Created after the finder on purpose: an Awake run too early would find no player.
      GameObject::Create("player")->tag = "Player";
    });
    SceneManager::Register(1, "B", [this] {
      ++builtB;
      GameObject::Create("b-thing");
    });
  }
};

TEST_F(SceneTest, AWholeSceneIsBuiltBeforeItsAwakesRun) {
  h.LoadScene(0);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
  EXPECT_EQ(SceneManager::activeSceneName(), "A");
  auto* f = GameObject::Find("finder")->GetComponent<Finder>();
  EXPECT_EQ(f->found, GameObject::Find("player"));
  EXPECT_EQ(f->sawConfigured, 5) << "the scene set-up's field values are in place for Awake";
}

TEST_F(SceneTest, ALoadHappensAtTheEndOfTheFrameAndTheLastRequestWins) {
  struct Requester : Behaviour<Requester> {
    bool sawOldSceneAfterRequest = false;
    void Update() override {
      SceneManager::LoadScene(0);
      // The second request replaces the first before either is carried out, so A is not built at
      // all and builtA stays 0. It also shows that a scene can be named by text as well as by
      // index.
      SceneManager::LoadScene("B");
      sawOldSceneAfterRequest = GameObject::Find("requester") == gameObject();
    }
  };
  auto* r = GameObject::Create("requester")->AddComponent<Requester>();
  // The reference turns false when its object is destroyed, so it can be tested after the load,
  // when r is no longer usable.
  GameObjectRef ref = r->gameObject();
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(builtA, 0);
  EXPECT_EQ(builtB, 1);
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
  EXPECT_NE(GameObject::Find("b-thing"), nullptr);
}

TEST_F(SceneTest, SurvivorsKeepTheirTreeAndComponentsThroughLoads) {
  Journal().clear();
  h.LoadScene(0);
  auto* keeper = sbtest::MakeProbed("GameManager");
  auto* child = GameObject::Create("record", &keeper->transform());
  DontDestroyOnLoad(child);  // marks the whole tree from its root
  auto* plain = sbtest::MakeProbed("plain");
  GameObjectRef plainRef = plain;
  h.Step();
  // Drops the Awake entries from the set-up, so those counted below could come only from the load.
  Journal().clear();
  h.LoadScene(1);
  EXPECT_FALSE(plainRef);
  ASSERT_EQ(GameObject::Find("GameManager"), keeper);
  EXPECT_EQ(keeper->transform().GetChild(0)->gameObject(), child);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "GameManager.Awake"), 0) << "no second Awake";
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "plain.OnDestroy"), 1);
  // Two more loads show that the mark on the tree lasts beyond the first. With the loads above,
  // each builder has then run twice.
  h.LoadScene(0);
  h.LoadScene(1);
  EXPECT_EQ(GameObject::Find("GameManager"), keeper);
  EXPECT_EQ(builtA, 2);
  EXPECT_EQ(builtB, 2);
}

TEST_F(SceneTest, AnUnknownSceneIsRefusedWithAWarningAndTheGameGoesOn) {
  h.LoadScene(0);
  h.LoadScene(7);
  // SetUp registers only 0 and 1. Refusing 7 leaves scene 0 active and does not clear it away
  // first.
  EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
  EXPECT_TRUE(LogRing::Contains("Scene 7 is not registered; the load is ignored"));
}

TEST_F(SceneTest, AFailingSceneBuilderIsLoggedAndWhatItBuiltStillWakes) {
  SceneManager::Register(2, "Broken", [] {
    // Added before the exception, so it must stay and get its Awake even though the builder does
    // not finish.
    GameObject::Create("first")->AddComponent<Finder>();
    throw std::runtime_error("missing template");
  });
  h.LoadScene(2);
  EXPECT_TRUE(LogRing::Contains("Scene Broken: missing template"));
  ASSERT_NE(GameObject::Find("first"), nullptr);
  // 0 is the unset value of configured as Awake saw it; -1 would mean that Awake had not run.
  EXPECT_EQ(GameObject::Find("first")->GetComponent<Finder>()->sawConfigured, 0);
}

}  // namespace
