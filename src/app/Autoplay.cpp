// The autoplayer (--autoplay N): plays N levels the way a child does, through the real input path. It knows the
// answer (it reads the level's target from the game's state, as a child reads the model beside the grid), and
// it acts only through the screen: it taps the cells and the tops of blocks where they are seen through the
// camera, turns the model with a drag when something is hidden, changes layers with the layer buttons when a
// block must float on a layer of its own, makes a mistake now and then, presses the round check button where
// it stands, and goes on with the buttons of the result panels. Each level is counted once, won or failed.
#include "app/Autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayInput.hpp"
#include "camera/ComputerCamera.hpp"
#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "core/PieceInfo.hpp"
#include "core/SetGridMembers.hpp"
#include "guidance/HintSystem.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayerFolders.hpp"
#include "progress/PlayerInfo.hpp"
#include "rewards/ShopPickerBehaviour.hpp"
#include "scoring/VictoryCheck.hpp"

namespace app {

namespace {

constexpr int kBuildScene = 1;
// The name the autoplayer types for itself in the player picker when it was not started as a player; after a
// level it comes back to the picker and taps the player it was playing.
constexpr const char* kAutoplayPlayer = "Autoplay";
constexpr int kPlayerSelectScene = 0;
constexpr int kPatienceOutside = 30;  // frames in the player-selection scene before entering the game
constexpr int kMaxEntries = 5;        // entering the game over and over means no level can be played: give up
constexpr int kMaxRolls = 40;         // rolls of the drum looking for an entry before giving up
constexpr int kAfterPickerTap = 45;   // frames for a tap in the picker to be answered (its 0.5 s, a scene load)

// The rhythm of a child at play, in frames: a short look between taps, a longer one before the check.
constexpr int kPaceMin = 8, kPaceMax = 20;
constexpr double kFramesPerSecond = 60;  // the game's target rate, at which game time runs on the headless backend
constexpr int kLookBeforeCheck = 24;
constexpr int kAfterCheck = 45;      // the check's answer shows within this many frames
constexpr int kAfterDrag = 12;       // the camera settles after a drag
constexpr int kAfterLevel = 45;      // the last level's end plays on a moment before the autoplayer stops
constexpr int kPanelPatience = 900;  // frames to wait for a go-on button before going home instead
constexpr int kStuckFrames = 1800;   // frames without anything to do before the level is ended on purpose

// How a child plays a level: most levels carefully, some playfully, a few tired (those may fail).
struct Mood {
  double chance;        // of picking a mood
  double mistake;       // chance of a wrong tap instead of a right one
  double earlyCheck;    // chance of pressing the check button before the model is done
  double curiousVisit;  // chance of looking one layer up and coming back down
};
constexpr Mood kMoods[] = {{0.70, 0.03, 0.02, 0.10}, {0.22, 0.12, 0.05, 0.25}, {0.08, 0.40, 0.10, 0.25}};

// Names of the buttons that go on after a level, in the order a child would press them.
constexpr const char* kGoOnButtons[] = {"NextButton", "FailContinueButton", "ProceedButton", "ShopProceedButton",
                                        "StoreProceedButton"};

// A small random source of our own, seeded by --seed: the game's own random numbers stay as they would be.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

 private:
  uint64_t state_;
};

using Matrix = LevelFile::Matrix;

int CellAt(const Matrix& m, int layer, int x, int z) {
  if (layer < 1 || layer > static_cast<int>(m.size())) return 0;
  const auto& l = m[static_cast<size_t>(layer - 1)];
  if (x < 0 || x >= static_cast<int>(l.size())) return 0;
  if (z < 0 || z >= static_cast<int>(l[static_cast<size_t>(x)].size())) return 0;
  return l[static_cast<size_t>(x)][static_cast<size_t>(z)][0];
}

std::string CellName(int x, int z, int layer) {
  return "grid_X" + std::to_string(x) + "_Z" + std::to_string(z) + "_Y" + std::to_string(layer);
}
std::string PlacedName(int layer, int x, int z) {
  return "ModelPieceY" + std::to_string(layer) + "X" + std::to_string(x) + "Z" + std::to_string(z);
}

// Whether the grid of a layer exists, and whether its cells answer taps.
struct GridState {
  bool exists = false, tappable = false;
};
GridState GridOf(int layer) {
  GridState g;
  sb::GameObject* model = Data::model.get();
  sb::Transform* grid = model ? model->transform().Find("Layer" + std::to_string(layer)) : nullptr;
  if (!grid) return g;
  g.exists = true;
  for (sb::GameObject* cell : grid->children())
    if (!cell->IsDestroyed()) {
      g.tappable = cell->layer != sb::Layers::IgnoreRaycast;
      break;
    }
  return g;
}

// A place to tap that reaches the object: the middle of the face the child aims at, then a few points around it.
std::optional<sb::Vector2> AimAt(sb::GameObject* obj, bool topFace) {
  if (!obj || obj->IsDestroyed() || !obj->activeInHierarchy()) return std::nullopt;
  const auto* box = obj->GetComponent<sb::BoxCollider>();
  if (!box || !box->enabled()) return std::nullopt;
  const sb::Vector3 c = box->center, h = box->size * 0.5f;
  std::vector<sb::Vector3> points;
  if (topFace) {
    for (sb::Vector2 o : {sb::Vector2{0, 0}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}})
      points.push_back(c + sb::Vector3{o.x * h.x, h.y * 0.98f, o.y * h.z});
  } else {
    points.push_back(c);
    for (sb::Vector2 o : {sb::Vector2{0.5f, 0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}})
      points.push_back(c + sb::Vector3{o.x * h.x, 0, o.y * h.z});
    // The sides a camera may see of a block deep in a full grid.
    for (sb::Vector3 side : {sb::Vector3{0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}})
      points.push_back(c + side * h * 0.98f);
  }
  for (const sb::Vector3& local : points) {
    auto p = ScreenPointOf(obj, local);
    if (p && TapTargetAt(*p) == obj) return p;
  }
  return std::nullopt;
}

float DistanceFromCamera(sb::GameObject* obj) {
  sb::Camera* cam = sb::Camera::main();
  if (!cam || !obj) return 0;
  return glm::length(obj->transform().position() - cam->transform().position());
}

class Autoplayer final : public Driver {
 public:
  Autoplayer(int levels, uint32_t seed, const AutoplayStyle& style)
      : levels_(std::max(0, levels)), style_(style), rng_(seed), fingers_(Fingers::PlatformUsesTouch()) {}

  void BeforeFrame(sb::World& world) override {
    watch_.Observe();
    ++frame_;
    if (watch_.ended() != endedSeen_) {
      endedSeen_ = watch_.ended();
      lastEndFrame_ = frame_;
    }
    if (Finished()) return;
    if (fingers_.Busy()) {
      fingers_.Deliver(world.pendingInput());
      return;
    }
    if (rest_ > 0) {
      --rest_;
      return;
    }
    Think();
    fingers_.Deliver(world.pendingInput());
    // A name for the picker's field goes in as typed text, through the same path as a keyboard.
    if (!typing_.empty()) {
      world.pendingInput().Text(typing_);
      typing_.clear();
    }
  }

  bool Finished() const override {
    return gaveUp_ || levels_ == 0 || (watch_.ended() >= levels_ && frame_ - lastEndFrame_ >= kAfterLevel);
  }
  void AfterFrame() override { watch_.Observe(); }
  int levelsWon() const override { return watch_.won(); }
  int levelsFailed() const override { return watch_.failed(); }

 private:
  // ---- one decision per idle frame ----
  void Think() {
    if (watch_.ended() >= levels_) return;
    if (sb::SceneManager::activeSceneIndex() != kBuildScene || !Data::scriptObject) {
      EnterGame();
      return;
    }
    if (watch_.levelNumber() != level_) StartLevel();
    levelFrames_ = frame_ - levelStart_;
    if (watch_.levelOver()) {
      GoOn();
      return;
    }
    if (!Ready()) return;
    if (levelFrames_ - lastProgress_ > kStuckFrames) {
      EndStuckLevel();
      return;
    }
    if (Complete()) {
      PressCheckWhenShown();
      return;
    }
    if (MaybeMistake()) return;
    if (MaybeCuriousVisit()) return;
    if (Data::removePiecesMode ? RemoveNext() : PlaceNext()) {
      lastProgress_ = levelFrames_;
      return;
    }
    TurnToSeeMore();
  }

  void EnterGame() {
    // A scene load already asked for (by --play-as, or by a button) comes first.
    if (sb::SceneManager::activeSceneIndex() != kPlayerSelectScene) {
      outsideSince_ = frame_;
      return;
    }
    if (frame_ - outsideSince_ < kPatienceOutside) return;
    // As a child enters: in the player picker, the own name if it is there, otherwise the add-player entry and
    // the name typed on the keyboard.
    const std::string name = PlayerFolders::Normalise(player_.empty() ? kAutoplayPlayer : player_);
    // At the very first start the language is chosen first: the one shown is fine.
    if (sb::GameObject* proceed = FindElement("ChooseLanguageProceed"); proceed && CanPress(proceed)) {
      if (auto p = PressPointOf(proceed)) fingers_.Tap(*p);
      rest_ = kPatienceOutside;
      return;
    }
    if (sb::InputField* field = sb::Ui::focusedInputField()) {
      field->SetText("");
      typing_ = player_.empty() ? kAutoplayPlayer : player_;
      fingers_.Wait(1);
      fingers_.Key(sb::KeyCode::Return);
      rest_ = kAfterPickerTap;
      return;
    }
    sb::GameObject* entry = FindElement(std::string(PlayerFolders::kRemovedPrefix) + name);
    if (!entry && !player_.empty()) entry = FindElement(std::string(PlayerFolders::kRemovedPrefix) + player_);
    sb::GameObject* target = entry ? entry : FindElement("__AddPlayer");
    if (!target) {
      if (++entries_ > kMaxEntries) GiveUp("no player picker to enter the game by");
      outsideSince_ = frame_;
      return;
    }
    const std::optional<sb::Vector2> p = PressPointOf(target);
    if (!p) {
      // Not in view on the drum: roll it, a drag in the list's half of the screen.
      if (++rolls_ > kMaxRolls) return GiveUp("the picker's entry never came into view");
      const float W = static_cast<float>(sb::Screen::width()), H = static_cast<float>(sb::Screen::height());
      fingers_.Drag({0.18f * W, 0.35f * H}, {0.18f * W, 0.6f * H}, 20);
      fingers_.Wait(20);
      return;
    }
    outsideSince_ = frame_;
    if (++entries_ > kMaxEntries) return GiveUp("no level could be played");
    fingers_.Tap(*p);
    rest_ = kAfterPickerTap;
  }

  void GiveUp(const std::string& why) {
    sb::Debug::LogWarning("Autoplay: " + why + "; stopping");
    gaveUp_ = true;
  }

  void StartLevel() {
    level_ = watch_.levelNumber();
    if (Data::pI) player_ = Data::pI->playerName;  // who to come back as, should the game go home
    levelStart_ = frame_;
    levelFrames_ = lastProgress_ = 0;
    lastDrag_ = -1000;
    waitingForPanel_ = -1;
    visited_ = false;
    checkPressedAt_ = -1;
    shopDone_ = false;
    shopTaps_ = 0;
    tries_.clear();
    // The mood of this level.
    if (style_.child) {
      const AutoplayStyle::Child& c = *style_.child;
      const int type = Data::pI ? Data::pI->gameMode : 0, rank = Data::pI ? Data::pI->rank : 0;
      mood_ = {1, 1.0 - c.RightChance(type, rank, levelsStarted_), c.earlyCheck, c.lookAround};
      ++levelsStarted_;
      entries_ = 0;
      return;
    }
    if (style_.mood) {
      mood_ = {1, style_.mood->mistake, style_.mood->earlyCheck, style_.mood->curiousVisit};
      entries_ = rolls_ = 0;
      return;
    }
    double r = rng_.Uniform();
    mood_ = kMoods[0];
    for (const Mood& m : kMoods) {
      if (r < m.chance) {
        mood_ = m;
        break;
      }
      r -= m.chance;
    }
    entries_ = rolls_ = 0;
  }

  // The level answers taps: the opening zoom and the rank variations are over, no gesture is under way.
  bool Ready() {
    if (Data::levelComplete) return false;
    if (auto* touch = Data::touchScreenCamera.get())
      if (touch->hasRotated || !touch->control) return false;
    if (auto* h = Data::hints.get())
      if (h->camTutorial) {
        // The camera tutorial shows a swipe: do what the hand shows.
        if (levelFrames_ - lastDrag_ > 90) TurnModel(+1);
        return false;
      }
    return Data::gridMembers && !Data::gridMembers->Layer[1].empty();
  }

  const Matrix& Target() const { return Data::gridMembers->Layer[1]; }
  const Matrix& Placed() const { return Data::gridMembers->Layer[0]; }

  // ---- copy and symmetry: every target cell holds its block ----
  struct Want {
    int layer, x, z;
  };
  std::vector<Want> Missing() const {
    std::vector<Want> out;
    const Matrix& t = Target();
    for (int n = 1; n <= static_cast<int>(t.size()); ++n)
      for (int x = 0; x < static_cast<int>(t[n - 1].size()); ++x)
        for (int z = 0; z < static_cast<int>(t[n - 1][x].size()); ++z)
          if (CellAt(t, n, x, z) != 0 && CellAt(Placed(), n, x, z) == 0) out.push_back({n, x, z});
    return out;
  }

  std::vector<sb::GameObject*> ExtraBlocks() const {
    std::vector<sb::GameObject*> out;
    for (const auto& sp : sb::World::current()->objects()) {
      sb::GameObject* o = sp.get();
      if (!o || o->IsDestroyed() || !o->activeInHierarchy() || !o->CompareTag("ModelPiece")) continue;
      auto* info = o->GetComponent<PieceInfo>();
      auto* box = o->GetComponent<sb::BoxCollider>();
      if (info && !info->essential && box) out.push_back(o);
    }
    return out;
  }

  bool Complete() const { return Data::removePiecesMode ? ExtraBlocks().empty() : Missing().empty(); }

  // The object to tap to put a block at (layer, x, z), and whether to aim at its top: the block below, or the
  // cell of that layer's grid when it answers taps.
  struct Aim {
    sb::GameObject* obj = nullptr;
    bool top = false;
  };
  Aim TapFor(int layer, int x, int z) const {
    if (layer > 1 && CellAt(Placed(), layer - 1, x, z) != 0)
      if (sb::GameObject* below = sb::GameObject::Find(PlacedName(layer - 1, x, z))) return {below, true};
    if (GridOf(layer).tappable) return {sb::GameObject::Find(CellName(x, z, layer)), false};
    return {};
  }

  bool PlaceNext() {
    std::vector<Want> missing = Missing();
    if (missing.empty()) return false;
    // The lowest layer first (a block stands on the one below), the far side first (nothing near hides it).
    std::stable_sort(missing.begin(), missing.end(), [this](const Want& a, const Want& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      return FarScore(a) > FarScore(b);
    });
    for (const Want& w : missing) {
      const Aim aim = TapFor(w.layer, w.x, w.z);
      if (!aim.obj) continue;
      if (TriedTooOften(aim.obj)) continue;
      if (auto p = AimAt(aim.obj, aim.top)) {
        Tap(*p, aim.obj);
        return true;
      }
    }
    // A block with nothing below it needs the grid of its own layer: go there with the layer buttons.
    for (const Want& w : missing)
      if (w.layer > 1 && CellAt(Placed(), w.layer - 1, w.x, w.z) == 0 && CellAt(Target(), w.layer - 1, w.x, w.z) == 0)
        return MoveToGridOf(w.layer);
    return false;
  }

  float FarScore(const Want& w) const {
    if (sb::GameObject* cell = sb::GameObject::Find(CellName(w.x, w.z, 1))) return DistanceFromCamera(cell);
    return static_cast<float>(w.z);
  }

  bool MoveToGridOf(int layer) {
    const GridState g = GridOf(layer);
    if (g.tappable) return false;  // there already; what stays out of reach needs a turn of the model
    const int here = Data::currentLayer;
    // Without its grid, the up button makes it when pressed from the layer below; a grid out of reach answers
    // again when the player comes back to its layer with the buttons.
    const int goal = g.exists ? layer : layer - 1;
    if (here < goal || (here == goal && !g.exists)) return Press("LayerUpButton");
    return Press("LayerDownButton");
  }

  bool RemoveNext() {
    std::vector<sb::GameObject*> extra = ExtraBlocks();
    // The top ones first, the near ones first: those are the blocks a child can see and reach.
    std::stable_sort(extra.begin(), extra.end(), [](sb::GameObject* a, sb::GameObject* b) {
      const float ya = a->transform().position().y, yb = b->transform().position().y;
      if (std::fabs(ya - yb) > 0.25f) return ya > yb;
      return DistanceFromCamera(a) < DistanceFromCamera(b);
    });
    for (sb::GameObject* block : extra) {
      if (TriedTooOften(block)) continue;
      if (auto p = AimAt(block, false)) {
        Tap(*p, block);
        return true;
      }
    }
    return false;
  }

  // ---- mistakes, as a child makes them ----
  bool MaybeMistake() {
    // Careful near the end (a simulated child keeps to its skill, and may fail).
    if (!style_.child && Data::Mistakes >= Data::maxMistakes - 1 && mood_.mistake < 0.3) return false;
    const double r = rng_.Uniform();
    if (r < mood_.earlyCheck) {
      if (CanPress(FindElement("CheckButton"))) return Press("CheckButton");
      return false;
    }
    if (r >= mood_.earlyCheck + mood_.mistake) return false;
    std::vector<Aim> wrong;
    if (Data::removePiecesMode) {
      // A block of the target, taken for an extra one.
      for (const auto& sp : sb::World::current()->objects()) {
        sb::GameObject* o = sp.get();
        if (!o || o->IsDestroyed() || !o->activeInHierarchy() || !o->CompareTag("ModelPiece")) continue;
        if (auto* info = o->GetComponent<PieceInfo>(); info && info->essential) wrong.push_back({o, false});
      }
    } else {
      // A cell of the first layer, or the top of a placed block, where the target has nothing.
      const Matrix& t = Target();
      if (!t.empty())
        for (int x = 0; x < static_cast<int>(t[0].size()); ++x)
          for (int z = 0; z < static_cast<int>(t[0][x].size()); ++z) {
            if (CellAt(t, 1, x, z) == 0 && GridOf(1).tappable)
              if (sb::GameObject* c = sb::GameObject::Find(CellName(x, z, 1))) wrong.push_back({c, false});
            for (int n = 1; n <= static_cast<int>(t.size()); ++n)
              if (CellAt(Placed(), n, x, z) != 0 && CellAt(t, n + 1, x, z) == 0 && CellAt(Placed(), n + 1, x, z) == 0)
                if (sb::GameObject* b = sb::GameObject::Find(PlacedName(n, x, z))) wrong.push_back({b, true});
          }
    }
    if (wrong.empty()) return false;
    const Aim pick = wrong[static_cast<size_t>(rng_.Between(0, static_cast<int>(wrong.size()) - 1))];
    if (auto p = AimAt(pick.obj, pick.top)) {
      fingers_.Tap(*p);
      Rest();
      return true;
    }
    return false;
  }

  // A look one layer up and back, as a curious child does with the arrows (once in some levels).
  bool MaybeCuriousVisit() {
    if (visited_ || Data::removePiecesMode || Data::modelY < 2 || Data::currentLayer != 1) return false;
    if (Data::placedTotalMembers < 1) return false;  // once the first layer has been begun
    visited_ = true;
    if (rng_.Uniform() >= mood_.curiousVisit) return false;
    if (!CanPress(FindElement("LayerUpButton")) || !CanPress(FindElement("LayerDownButton"))) return false;
    fingers_.Tap(*PressPointOf(FindElement("LayerUpButton")));
    fingers_.Wait(kPaceMax);
    fingers_.Tap(*PressPointOf(FindElement("LayerDownButton")));
    Rest();
    return true;
  }

  // ---- the check, and going on ----
  void PressCheckWhenShown() {
    if (checkPressedAt_ >= 0 && levelFrames_ - checkPressedAt_ < kAfterCheck) return;
    if (lookedAt_ != level_) {
      lookedAt_ = level_;
      rest_ = kLookBeforeCheck;
      return;
    }
    if (Press("CheckButton")) checkPressedAt_ = levelFrames_;
  }

  // In the block-style store after a world: a child buys the cheapest style the balance pays (two taps on it:
  // the first chooses it), looks at it for a moment, and then goes on.
  bool VisitStore() {
    if (shopDone_ || !CanPress(FindElement("ShopProceedButton"))) return false;
    if (shopTaps_ == 0) {
      sb::GameObject* best = nullptr;
      int bestPrice = 1 << 30;
      if (Data::canvas3D && Data::pI)
        for (sb::GameObject* c : Data::canvas3D->transform().children()) {
          auto* item = c->IsDestroyed() ? nullptr : c->GetComponent<ShopPickerBehaviour>();
          if (!item || item->ID / 10000 != 0 || item->price <= 0 || item->price > Data::pI->Stars) continue;
          if (item->price < bestPrice && PressPointOf(c)) {
            best = c;
            bestPrice = item->price;
          }
        }
      if (!best) {
        shopDone_ = true;
        return false;
      }
      shopItem_ = best->name;
    }
    if (shopTaps_ < 2) {
      sb::GameObject* item = FindElement(shopItem_);
      if (!item || !PressPointOf(item)) {
        shopDone_ = true;
        return false;
      }
      fingers_.Tap(*PressPointOf(item));
      ++shopTaps_;
      rest_ = shopTaps_ == 1 ? 40 : 150;
      if (shopTaps_ == 2) sb::Debug::Log("Autoplay: bought " + shopItem_ + " in the store");
      return true;
    }
    shopDone_ = true;
    return false;
  }

  void GoOn() {
    if (waitingForPanel_ < 0) waitingForPanel_ = levelFrames_;
    if (VisitStore()) return;
    for (const char* name : kGoOnButtons)
      if (CanPress(FindElement(name))) {
        Press(name);
        rest_ = 30;
        return;
      }
    if (levelFrames_ - waitingForPanel_ >= kPanelPatience) {
      waitingForPanel_ = levelFrames_;
      // No button to go on with: back home, and into the game again from there.
      sb::Debug::Log("Autoplay: no button to go on with after the level; going home");
      if (!Press("HomeButton")) sb::SceneManager::LoadScene(0);
    }
  }

  // Nothing to do for a long time: a level that cannot be finished by taps (a fault to look into). The check
  // button ends it: each press on an unfinished model costs a mistake, the fifth fails the level.
  void EndStuckLevel() {
    if (!stuckLogged_) {
      sb::Debug::LogWarning("Autoplay: nothing left to tap in level " + std::to_string(level_) +
                            "; pressing the check button until the level ends");
      stuckLogged_ = true;
    }
    if (!Press("CheckButton") && levelFrames_ - lastProgress_ > 3 * kStuckFrames) {
      sb::Debug::LogWarning("Autoplay: the level cannot be ended; going home");
      lastProgress_ = levelFrames_;
      if (!Press("HomeButton")) sb::SceneManager::LoadScene(0);
    }
    rest_ = 50;
  }

  // ---- hands ----
  void Tap(sb::Vector2 p, sb::GameObject* aimedAt) {
    ++tries_[aimedAt];
    fingers_.Tap(p);
    Rest();
  }

  bool TriedTooOften(sb::GameObject* obj) {
    auto it = tries_.find(obj);
    return it != tries_.end() && it->second >= 3;
  }

  bool Press(const char* name) {
    sb::GameObject* e = FindElement(name);
    if (!CanPress(e)) return false;
    fingers_.Tap(*PressPointOf(e));
    Rest();
    return true;
  }

  void Rest() {
    if (!style_.child) {
      rest_ = rng_.Between(kPaceMin, kPaceMax);
      return;
    }
    // A simulated child's pace, in game time: a normal spread round the mean (the sum of four uniform draws),
    // never quicker than a finger can tap again. The tap itself takes two frames.
    const AutoplayStyle::Child& c = *style_.child;
    double z = 0;
    for (int i = 0; i < 4; ++i) z += rng_.Uniform();
    const double seconds = c.pace + c.spread * (z - 2.0) * std::sqrt(3.0);
    rest_ = std::max(kPaceMin, static_cast<int>(std::lround(seconds * kFramesPerSecond)) - 2);
  }

  // Turns the models by a drag across the middle of the screen, as a child does to see round the back: the
  // right mouse button on a desktop, a finger on a phone.
  void TurnModel(int direction) {
    const float W = static_cast<float>(sb::Screen::width()), H = static_cast<float>(sb::Screen::height());
    const sb::Vector2 from{W * 0.5f, H * 0.45f}, to{W * (0.5f + 0.2f * static_cast<float>(direction)), H * 0.45f};
    const bool mouseCamera = Data::computerCamera && Data::computerCamera->isActiveAndEnabled();
    fingers_.Drag(from, to, 30, mouseCamera ? 1 : 0);
    fingers_.Wait(kAfterDrag);
    lastDrag_ = levelFrames_;
    tries_.clear();
  }

  void TurnToSeeMore() {
    if (levelFrames_ - lastDrag_ < 120) return;
    TurnModel(rng_.Uniform() < 0.5 ? 1 : -1);
  }

  int levels_;
  AutoplayStyle style_;
  Rng rng_;
  Fingers fingers_;
  LevelWatch watch_;
  Mood mood_ = kMoods[0];
  std::map<sb::GameObject*, int> tries_;
  int rest_ = 0;
  int level_ = 0, lookedAt_ = 0;
  int levelFrames_ = 0, lastProgress_ = 0, lastDrag_ = -1000;
  int checkPressedAt_ = -1;
  bool shopDone_ = false;  // the store of this level has been visited
  int shopTaps_ = 0;
  std::string shopItem_;
  int waitingForPanel_ = -1;
  int endedSeen_ = 0, lastEndFrame_ = 0;
  int entries_ = 0;
  int levelsStarted_ = 0;
  int rolls_ = 0;
  std::string typing_;
  int frame_ = 0, levelStart_ = 0, outsideSince_ = 0;
  std::string player_;
  bool visited_ = false;
  bool gaveUp_ = false;
  bool stuckLogged_ = false;
};

}  // namespace

double AutoplayStyle::Child::RightChance(int exerciseType, int rank, int levelsPlayed) const {
  const double base = skill[static_cast<size_t>(std::clamp(exerciseType, 0, 2))];
  const double p = base * std::pow(1.0 - drop, std::max(0, rank)) - fatigue * std::max(0, levelsPlayed);
  return std::clamp(p, 0.0, 1.0);
}

std::unique_ptr<Driver> MakeAutoplayer(int levels, uint32_t seed, const AutoplayStyle& style) {
  return std::make_unique<Autoplayer>(levels, seed, style);
}

std::unique_ptr<Driver> MakeAutoplayer(int levels, uint32_t seed) { return MakeAutoplayer(levels, seed, {}); }

}  // namespace app
