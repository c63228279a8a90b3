#include "progress/PlayPathUI.hpp"

#include "presentation/FollowsScreen.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/Data.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/PlayerInfo.hpp"
#include "progress/SaveHistory.hpp"
#include "scoring/UIScript.hpp"
#include "scoring/VictoryPanelBehaviour.hpp"

namespace {

constexpr int kBuildScene = 1;
constexpr float kPi = 3.1415927f;
constexpr float kDragZone = 0.15f;        // of the screen width, from the left
constexpr float kWorldChangeDrag = 15;    // drag (in drag units) that shows the next world
constexpr float kBottomHints = 0.34f;     // of the screen height: the world before, below the start planet
constexpr float kTopHints = 0.72f;        // the world after, above the destination
constexpr float kShipSize = 3.5f;         // markers
constexpr float kLineSize = 0.71f;        // markers
constexpr float kSlideOut = 0.75f;        // how far the old panel moves while the new one slides in
constexpr float kScrollDepth = 1.0f / 1.3f;
constexpr int kStarsArriving = 10;        // the world's stars fly to the balance one by one
constexpr int kStarFlightFrames = 36;
constexpr int kStarSpacingFrames = 5;
constexpr int kLiftOffFrames = 50;        // Kip's lift-off to the next level
constexpr float kLiftOffSpeed = 1.0f / 30;  // of the screen height a frame at full speed: off the top in time
constexpr float kLiftOffGrowth = 0.5f;

bool Starts(const sb::GameObject* o, std::string_view prefix) {
  return o && std::string_view(o->name).starts_with(prefix);
}
bool Ends(const sb::GameObject* o, std::string_view suffix) {
  return o && std::string_view(o->name).ends_with(suffix);
}

sb::GameObject* ChildStarting(sb::GameObject* parent, std::string_view prefix) {
  if (!parent) return nullptr;
  for (sb::GameObject* c : parent->transform().children())
    if (!c->IsDestroyed() && Starts(c, prefix)) return c;
  return nullptr;
}

sb::Image* ImageOf(sb::GameObject* o) { return o ? o->GetComponent<sb::Image>() : nullptr; }
sb::RectTransform* RectOf(sb::GameObject* o) { return o ? o->GetComponent<sb::RectTransform>() : nullptr; }

void SetBottom(sb::GameObject* panel, float bottom) {
  if (auto* rt = RectOf(panel)) {
    rt->anchorMin.y = bottom;
    rt->anchorMax.y = bottom + 1;
  }
}
float Bottom(sb::GameObject* panel) {
  auto* rt = RectOf(panel);
  return rt ? rt->anchorMin.y : 0;
}

float ScreenH() { return static_cast<float>(std::max(1, sb::Screen::height())); }
float ScreenW() { return static_cast<float>(std::max(1, sb::Screen::width())); }

// The sounds of the path, when the sound player has them.
template <class Sounds>
void ReachSound(Sounds* s, int n) {
  if constexpr (requires { s->ReachDestination(n); }) {
    if (s) s->ReachDestination(n);
  } else {
    (void)s;
    (void)n;
  }
}
template <class Sounds>
void ShipSound(Sounds* s) {
  if constexpr (requires { s->FlyShip(0.8f, 1.0f); }) {
    if (s) s->FlyShip(0.8f, 1.0f);
  } else {
    (void)s;
  }
}

// The primary pointer: the first finger, or the left mouse button.
struct Pointer {
  bool down = false, held = false, up = false;
  sb::Vector2 at{0, 0};
};
Pointer ReadPointer() {
  Pointer p;
  if (sb::Input::touchCount() > 0) {
    const sb::Touch t = sb::Input::GetTouch(0);
    p.at = t.position;
    p.down = t.phase == sb::TouchPhase::Began;
    p.up = t.phase == sb::TouchPhase::Ended || t.phase == sb::TouchPhase::Canceled;
    p.held = !p.up;
    return p;
  }
  p.at = sb::Input::mousePosition();
  p.down = sb::Input::GetMouseButtonDown(0);
  p.held = sb::Input::GetMouseButton(0);
  p.up = sb::Input::GetMouseButtonUp(0);
  return p;
}

}  // namespace

int PlayPathUI::LastPlanet() const { return std::max(0, static_cast<int>(planets.size()) - 1); }

sb::GameObject* PlayPathUI::Panel() const {
  if (!destination) return nullptr;
  sb::Transform* p = destination->transform().parent();
  return p ? p->gameObject() : nullptr;
}

std::shared_ptr<sb::Sprite> PlayPathUI::PlanetSprite(int index) {
  if (planets.empty()) return nullptr;
  if (index < 0 || index > LastPlanet()) index = 0;
  if (planetSprites_.size() != planets.size()) {
    planetSprites_.clear();
    for (auto& t : planets) planetSprites_.push_back(t ? sb::Sprite::Create(t) : nullptr);
  }
  return planetSprites_[static_cast<size_t>(index)];
}

void PlayPathUI::SetPlanet(sb::GameObject* o, int index) {
  if (auto* img = ImageOf(o)) img->sprite = PlanetSprite(index);
}

// ---------------------------------------------------------------- start

void PlayPathUI::Start() {
  started_ = true;
  sb::GameObject* panel = Panel();
  const bool shows = !Data::editorMode && !(Data::pI && Data::pI->customMode);
  // The world is read in every mode but the editor: the diamonds of a practice level take its picture too.
  auto* history = GetComponent<SaveHistory>();
  int readWorld = 0;
  if (!Data::editorMode && history && Data::pI) {
    try {
      // A first line that does not read is mended now (a copy kept aside), so that the path and the next
      // step agree on where the child is.
      const std::string path = history->HistoryPath();
      if (sb::File::Exists(path)) {
        const auto lines = sb::File::ReadAllLines(path);
        if (lines.empty() || !SaveHistory::PositionReads(lines[0])) history->RepairPosition();
      }
      playedLevels = history->ReturnCurrentStep();
      readWorld = history->ReturnCurrentWorld();
    } catch (const std::exception& e) {
      sb::Debug::LogWarning(std::string("World path: the world history could not be read (") + e.what() +
                            "); starting from the first world.");
      playedLevels = 0;
      readWorld = 0;
    }
  }
  playAnimation = false;
  world = shownWorld = std::max(0, readWorld);

  if (!shows) {
    if (panel) panel->SetActive(false);
    const int c = world < static_cast<int>(std::min(collectible.size(), collectibleBorder.size())) ? world : 0;
    ShowCollectibles(c);
    return;
  }

  // Planets: a world past the last planet starts the path over.
  if (planets.size() < 2) {
    sb::Debug::LogWarning("World path: the scene gives too few planets; the path is not shown.");
    if (panel) panel->SetActive(false);
    ShowCollectibles(0);
    return;
  }
  // The scene's planet order (this scene's own copy of the list): two pairs change places.
  if (planets.size() >= 11) {
    std::swap(planets[0], planets[7]);
    std::swap(planets[1], planets[10]);
    planetSprites_.clear();
  }
  for (int tries = 0; tries < 2; ++tries) {
    if (world <= LastPlanet()) {
      SetPlanet(startPoint.get(), world);
      SetPlanet(destination.get(), world < LastPlanet() ? world + 1 : 0);
      break;
    }
    sb::Debug::Log("Will rewrite world history to zero.");
    if (history) history->ReturnToWorldZero();
    world = shownWorld = 0;
    playedLevels = history ? history->ReturnCurrentStep() : 0;
  }
  if (auto* img = ImageOf(destination.get())) origCol = img->color;

  const int c = world < static_cast<int>(std::min(collectible.size(), collectibleBorder.size())) ? world : 0;
  ShowCollectibles(c);
  StartRoutine(PathDisplay());
}

void PlayPathUI::ShowCollectibles(int c) {
  if (collectible.empty() || collectibleBorder.empty()) return;
  c = std::clamp(c, 0, static_cast<int>(std::min(collectible.size(), collectibleBorder.size())) - 1);
  for (int w : {0, c}) {
    auto& picture = collectible[static_cast<size_t>(w)];
    auto& border = collectibleBorder[static_cast<size_t>(w)];
    if (!picture && collectibleMaker) picture = collectibleMaker(w, false);
    if (!border && collectibleMaker) border = collectibleMaker(w, true);
  }
  if (auto* counter = ImageOf(collectionCounter.get()); counter && collectible[0]) counter->sprite = collectible[0];
  auto give = [&](sb::GameObject* group, bool victory) {
    if (!group) return;
    for (sb::GameObject* star : group->transform().children()) {
      if (!Starts(star, "Star")) continue;
      auto* img = ImageOf(star);
      if (!img) continue;
      img->sprite = victory ? collectible[static_cast<size_t>(c)] : collectibleBorder[static_cast<size_t>(c)];
      if (victory)
        if (sb::Transform* b = star->transform().GetChild(0))
          if (auto* border = ImageOf(b->gameObject())) border->sprite = collectibleBorder[static_cast<size_t>(c)];
    }
  };
  give(victoryCollectibles.get(), true);
  give(defeatCollectibles.get(), false);
  // The combo's diamonds take the current world's picture (the balance keeps the star, the game's currency).
  if (collectible[static_cast<size_t>(c)]) curCollectible = collectible[static_cast<size_t>(c)]->texture();
}

// ---------------------------------------------------------------- the path

sb::Routine PlayPathUI::PathDisplay() {
  const float H = presentation::LayoutHeight();  // the markers are sized as the strip is
  unit_ = std::floor(H / 30);
  levelCount = std::max(1, Data::levelsPerWorld);
  if (playedLevels >= levelCount) {
    playAnimation = true;
    playedLevels = levelCount;
  }
  sb::GameObject* start = startPoint.get();
  auto* srt = RectOf(start);
  auto* drt = RectOf(destination.get());
  if (!start || !srt || !drt) co_return;
  // Places along the strip follow its own height (the screen's); sizes follow the layout height.
  auto* prt = RectOf(Panel());
  const float stripH = prt && prt->height() > 0 ? prt->height() : ScreenH();
  step = (drt->anchorMin.y - srt->anchorMax.y) * stripH / static_cast<float>(levelCount + 1);
  const float b = (srt->anchorMax.y - srt->anchorMin.y) * 0.5f * stripH;
  const float u = unit_;

  auto make = [&](const std::string& name, const std::shared_ptr<sb::Sprite>& sprite, sb::Vector2 at, float size) {
    sb::GameObject* o = sb::CreateUiObject(name, start);
    auto* rt = RectOf(o);
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {size, size};
    rt->SetAnchoredPosition(at);
    auto* img = o->AddComponent<sb::Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    img->raycastTarget = false;
    return o;
  };
  // Markers first and the trail after them (and so for the hints): pictures of a kind drawn one after another
  // go to the screen together.
  const float lineSize = std::floor(kLineSize * u);
  auto markerAt = [&](int a) { return sb::Vector2{0, b + step * static_cast<float>(a)}; };
  auto lineAt = [&](int a) { return sb::Vector2{0, step / 2 + b + step * static_cast<float>(a)}; };
  for (int a = 1; a <= levelCount; ++a) {
    const bool won = a < playedLevels;
    make((won ? "AstEmpty" : "AstFilled") + std::to_string(a), won ? asteroid : asteroidFilled, markerAt(a), u);
  }
  for (int a = 1; a < levelCount; ++a) make("Line", asteroidLine, lineAt(a), lineSize);
  // The neighbouring worlds' paths, seen beyond the planets while the strip is dragged: the end of the world
  // before (its first three markers and two trail pieces, below the start planet) and the whole world after,
  // beginning as far above the destination as this world is above the start.
  const float topHints = std::max(kTopHints * stripH, (drt->anchorMin.y + drt->anchorMax.y - srt->anchorMin.y -
                                                       srt->anchorMax.y) * 0.5f * stripH);
  const sb::Vector2 down{0, -kBottomHints * stripH}, up{0, topHints};
  for (int a = 1; a <= std::min(3, levelCount); ++a) make("BottomExtraAst", asteroid, markerAt(a) + down, u);
  for (int a = 1; a <= std::min(2, levelCount - 1); ++a) make("LineExtraBottom", asteroidLine, lineAt(a) + down, lineSize);
  for (int a = 1; a <= levelCount; ++a) make("TopExtraAst", asteroidFilled, markerAt(a) + up, u);
  for (int a = 1; a < levelCount; ++a) make("LineExtraTop", asteroidLine, lineAt(a) + up, lineSize);
  NeighbourHints(true);

  // The ship, with Kip at its window.
  const sb::Vector2 origin{0, playedLevels == 0 ? b : b + step * static_cast<float>(playedLevels - 1)};
  const sb::Vector2 target = origin + sb::Vector2{0, step};
  sb::GameObject* ship = make("SpaceShip", spaceShip, origin, std::floor(u * kShipSize));
  mascotShip = ship;
  sb::Debug::Log("World path: world " + std::to_string(world) + ", step " +
                 std::to_string(std::max(0, playedLevels - 1)));

  // The ship flies to the marker of the level about to be played; on a world's first level it rises out of the
  // start planet as it goes.
  const int n = std::max(1, Data::Frames(50));
  const bool grows = playedLevels <= 1;
  sb::GameObjectRef shipRef = ship;
  for (int i = 1; i <= n; ++i) {
    if (!shipRef) co_return;
    const float t = std::clamp(std::sin(0.5f * static_cast<float>(i + 1) / static_cast<float>(n)) * kPi, 0.0f, 1.0f);
    auto* rt = RectOf(shipRef.get());
    rt->SetAnchoredPosition(origin + (target - origin) * t);
    if (grows) {
      const float size = std::clamp(std::floor(u * kShipSize * static_cast<float>(i) / static_cast<float>(n)),
                                    std::floor(H / 80), H);
      rt->sizeDelta = {size, size};
    }
    co_await sb::WaitForEndOfFrame{};
  }
  if (!reachDestCycle) control = true;
}

void PlayPathUI::NeighbourHints(bool e) {
  sb::GameObject* start = startPoint.get();
  if (!start) return;
  const bool last = shownWorld >= LastPlanet();
  for (sb::GameObject* c : start->transform().children()) {
    if (c->IsDestroyed()) continue;
    auto* img = ImageOf(c);
    if (Starts(c, "Top")) {
      const bool won = shownWorld < world - 1 || (world == shownWorld + 1 && playedLevels > 0);
      if (img) img->sprite = won ? asteroid : asteroidFilled;
      c->SetActive(!last && e);
    } else if (Starts(c, "Bottom")) {
      const bool ahead = world < shownWorld && playedLevels < levelCount;
      if (img) img->sprite = ahead ? asteroidFilled : asteroid;
      c->SetActive(e && shownWorld != 0);
    } else if (Starts(c, "LineExtra")) {
      if (Ends(c, "Top"))
        c->SetActive(!last && e);
      else
        c->SetActive(shownWorld != 0 && e);
    }
  }
}

// ---------------------------------------------------------------- dragging

bool PlayPathUI::PointerInDragZone(sb::Vector2 p) const {
  // The left part of the screen, and the strip itself where it reaches further in (on narrow screens).
  float right = kDragZone * ScreenW();
  if (auto* rt = RectOf(Panel())) right = std::max(right, rt->GetScreenRect().xMax());
  return p.x >= 0 && p.x <= right;
}

void PlayPathUI::Update() {
  if (!started_ || !control || revokeControl || sliding_) {
    isMoving = false;
    return;
  }
  const Pointer p = ReadPointer();
  const float H = ScreenH();
  if (isMoving || p.down) lastTouch_ = sb::Time::time();
  // Looking at another world for a while without a touch: back to the child's own world, one world at a time.
  if (!isMoving && shownWorld != world && returnAfter > 0 && sb::Time::time() - lastTouch_ > returnAfter) {
    lastTouch_ = sb::Time::time();
    StartRoutine(ChangeWorld(shownWorld > world ? -1 : 1));
    return;
  }
  if (p.down && PointerInDragZone(p.at)) {
    // A press on a button (the layer buttons share the left edge) is the button's, not a drag.
    sb::GameObject* hit = sb::Ui::Raycast(p.at);
    sb::GameObject* panel = Panel();
    if (!hit || (panel && hit->transform().IsChildOf(&panel->transform()))) {
      isMoving = true;
      mouseOrigin = {p.at.x, p.at.y, 0};
    }
  }
  if (!isMoving) return;
  if (p.up || !p.held) {
    isMoving = false;
    // Let go before the next world showed: the strip eases back to its place.
    if (std::abs(Bottom(Panel())) > 0) StartRoutine(EaseToRest());
    return;
  }
  if (!PointerInDragZone(p.at)) return;
  const float a = (p.at.y - mouseOrigin.y) / H * static_cast<float>(speed);
  mouseOrigin = {p.at.x, p.at.y, 0};
  if (std::abs(a) > 1) {
    sb::GameObject* panel = Panel();
    SetBottom(panel, Bottom(panel) + a / H);
    moveAmount += a;
  }
  if (std::abs(moveAmount) > kWorldChangeDrag) {
    const int d = moveAmount > 1 ? -1 : 1;  // dragging upwards shows the world before
    moveAmount = 0;
    isMoving = false;
    StartRoutine(ChangeWorld(d));
  }
}

sb::Routine PlayPathUI::EaseToRest() {
  sliding_ = true;
  sb::GameObjectRef panel = Panel();
  const float dist = Bottom(panel.get());
  constexpr int kSteps = 20;
  for (int j = 0; j <= kSteps && panel; ++j) {
    SetBottom(panel.get(), dist * (1 - std::sin(static_cast<float>(j) * kPi / 2 / kSteps)));
    co_await sb::WaitForEndOfFrame{};
  }
  moveAmount = 0;
  sliding_ = false;
}

// The current world's own looks on a panel: its planets, its markers (won up to the level about to be played),
// the ship, the destination's colour and marker.
void PlayPathUI::ShowCurrentWorld(sb::GameObject* panel) {
  sb::GameObject* start = ChildStarting(panel, "Start");
  sb::GameObject* dest = ChildStarting(panel, "Desti");
  SetPlanet(start, world);
  SetPlanet(dest, world < LastPlanet() ? world + 1 : 0);
  if (auto* img = ImageOf(dest)) img->color = origCol;
  if (auto* img = ImageOf(start)) img->color = origCol;
  if (dest) {
    dest->transform().SetLocalScale({1, 1, 1});
    dest->SetActive(true);
    if (sb::Transform* m = dest->transform().GetChild(0)) m->gameObject()->SetActive(true);
  }
  if (!start) return;
  for (sb::GameObject* c : start->transform().children()) {
    if (Starts(c, "Ast")) {
      const std::string_view name(c->name);
      const int a = std::atoi(std::string(name.substr(name.find_first_of("0123456789"))).c_str());
      if (auto* img = ImageOf(c)) img->sprite = a < playedLevels ? asteroid : asteroidFilled;
    }
    if (Starts(c, "Space")) c->SetActive(true);
  }
}

sb::Routine PlayPathUI::ChangeWorld(int d) {
  control = false;
  sliding_ = true;
  sb::GameObjectRef panel = Panel();
  if (!panel) {
    sliding_ = false;
    co_return;
  }
  if (shownWorld + d < 0 || shownWorld + d > LastPlanet()) {
    // Nothing beyond the first world or the last planet: the strip eases back to its place.
    const float dist = Bottom(panel.get());
    constexpr int kSteps = 40;
    for (int j = 0; j <= kSteps && panel; ++j) {
      SetBottom(panel.get(), dist * (1 - std::sin(static_cast<float>(j) * kPi / 2 / kSteps)));
      co_await sb::WaitForEndOfFrame{};
    }
    moveAmount = 0;
    sliding_ = false;
    if (!reachDestCycle) control = true;
    co_return;
  }
  if (!reachDestCycle) ReachSound(Data::sounds.get(), 2);
  if (shownWorld == world)
    if (auto* img = ImageOf(destination.get())) origCol = img->color;
  NeighbourHints(false);
  shownWorld += d;

  // The next world's panel, made from this one, slides in beside it.
  sb::Transform* parent = panel->transform().parent();
  sb::GameObject* copy = sb::Instantiate(panel.get(), parent, false);
  copy->name = "Progress";
  copy->transform().SetSiblingIndex(panel->transform().GetSiblingIndex() + 1);
  sb::GameObjectRef copyRef = copy;
  sb::GameObject* dest = ChildStarting(copy, "Desti");
  sb::GameObject* start = ChildStarting(copy, "Start");
  const sb::Color black{0, 0, 0, 1};
  if (dest) {
    SetPlanet(dest, shownWorld < LastPlanet() ? shownWorld + 1 : 0);
    if (auto* img = ImageOf(dest)) img->color = shownWorld >= world ? black : origCol;
    if (shownWorld == world)
      if (auto* img = ImageOf(dest)) img->color = origCol;
    if (sb::Transform* m = dest->transform().GetChild(0)) m->gameObject()->SetActive(shownWorld >= world);
    if (d < 0) dest->SetActive(false);
  }
  if (start) {
    SetPlanet(start, shownWorld);
    if (auto* img = ImageOf(start)) {
      img->color = shownWorld > world ? black : origCol;
      if (d > 0) img->SetEnabled(false);
    }
    for (sb::GameObject* c : start->transform().children()) {
      if (Starts(c, "Space")) c->SetActive(shownWorld == world);
      if (!Starts(c, "Ast")) continue;
      auto* img = ImageOf(c);
      if (!img) continue;
      if (shownWorld > world) {
        img->sprite = asteroidFilled;
      } else if (shownWorld < world) {
        img->sprite = asteroid;
      } else {
        const std::string_view name(c->name);
        const int a = std::atoi(std::string(name.substr(name.find_first_of("0123456789"))).c_str());
        img->sprite = a < playedLevels ? asteroid : asteroidFilled;
      }
    }
  }
  const float from = Bottom(panel.get());
  SetBottom(copy, d < 0 ? -1.0f : 1.0f);
  sb::Image* oldMarker = nullptr;
  if (sb::GameObject* od = ChildStarting(panel.get(), "Desti"))
    if (sb::Transform* m = od->transform().GetChild(0)) oldMarker = ImageOf(m->gameObject());
  sb::Handle<sb::Image> oldMarkerRef = oldMarker;
  const int m = std::max(1, Data::Frames(30));
  for (int k = 0; k <= m; ++k) {
    if (!panel || !copyRef) break;
    const float s = std::sin(static_cast<float>(k) * kPi / 2 / static_cast<float>(m));
    SetBottom(copy, d < 0 ? s - 1 : 1 - s);
    SetBottom(panel.get(), from + (d < 0 ? kSlideOut * s : -kSlideOut * s));
    if (d > 0 && oldMarkerRef) oldMarkerRef->color.a = std::max(0.0f, oldMarkerRef->color.a - 0.025f);
    co_await sb::WaitForEndOfFrame{};
  }
  if (!copyRef) {
    sliding_ = false;
    co_return;
  }
  if (panel) sb::Destroy(panel.get());
  SetBottom(copy, 0);
  destination = dest;
  startPoint = start;
  mascotShip = ChildStarting(start, "Space");
  if (dest) {
    dest->SetActive(true);
    dest->transform().SetLocalScale({1, 1, 1});
    if (sb::Transform* mk = dest->transform().GetChild(0))
      if (auto* img = ImageOf(mk->gameObject())) img->color.a = 1;
  }
  if (auto* img = ImageOf(start)) img->SetEnabled(true);
  NeighbourHints(true);
  moveAmount = 0;
  sliding_ = false;
  if (!reachDestCycle) control = true;
}

// ---------------------------------------------------------------- the journey to the next world

void PlayPathUI::ReachDestination() { StartRoutine(Journey()); }

sb::Routine PlayPathUI::FadePath() {
  // Every picture of the path fades to clear and comes back as it was: each image's own colour is remembered.
  sb::GameObjectRef panel = Panel();
  if (!panel) co_return;
  std::vector<std::pair<sb::Handle<sb::Image>, sb::Color>> images;
  for (sb::Image* img : panel->GetComponentsInChildren<sb::Image>(true)) images.emplace_back(img, img->color);
  constexpr int kFrames = 20;
  for (int i = 1; i <= kFrames; ++i) {
    for (auto& [img, col] : images)
      if (img) img->color.a = col.a * (1 - static_cast<float>(i) / kFrames);
    co_await sb::WaitForEndOfFrame{};
  }
  // Back to the current world: its planets, its markers and the ship, with the colours they had there.
  shownWorld = world;
  ShowCurrentWorld(panel.get());
  images.clear();
  for (sb::Image* img : panel->GetComponentsInChildren<sb::Image>(true)) {
    sb::Color col = img->color;
    col.a = 1;
    images.emplace_back(img, col);
  }
  NeighbourHints(true);
  for (int i = 1; i <= kFrames; ++i) {
    for (auto& [img, col] : images)
      if (img) img->color.a = col.a * static_cast<float>(i) / kFrames;
    co_await sb::WaitForEndOfFrame{};
  }
}

sb::Routine PlayPathUI::HideModel() {
  const int n = std::max(1, Data::Frames(60));
  sb::GameObjectRef model = Data::model, info = Data::infoModel;
  const bool moveInfo = !Data::symmetryMode;
  for (int i = 1; i <= n; ++i) {
    const float x = std::sin(static_cast<float>(i) * kPi / 2 / static_cast<float>(n));
    const sb::Vector3 by{0, -0.25f * x, -x};
    if (model) model->transform().SetPosition(model->transform().position() + by);
    if (moveInfo && info) info->transform().SetPosition(info->transform().position() + by);
    co_await sb::WaitForEndOfFrame{};
  }
  if (model) model->SetActive(false);
  if (info) info->SetActive(false);
}

sb::Routine PlayPathUI::StarsArrive() {
  // The world's ten stars fly from the new planet into the balance, which counts up by one for each. They are in
  // the balance already (saved with the step that completed the world): only the counting is shown here.
  PlayerInfo* pI = Data::pI.get();
  auto* history = GetComponent<SaveHistory>();
  const int stars = history ? history->worldStars : 0;
  if (!pI || stars <= 0) co_return;
  sb::GameObject* canvas = Data::canvas.get();
  sb::GameObject* counter = collectionCounter.get();
  sb::GameObject* from = startPoint.get();
  if (!canvas || !counter || !from) co_return;
  const sb::Vector2 a = RectOf(from)->screenCenter();
  const sb::Vector2 b = RectOf(counter)->screenCenter();
  const float size = std::floor(presentation::LayoutHeight() * 0.06f);
  const int shown = std::min(stars, kStarsArriving);
  const int first = pI->Stars - stars;
  std::vector<sb::GameObjectRef> flying;
  const int total = (shown - 1) * kStarSpacingFrames + kStarFlightFrames;
  int landed = 0;
  for (int f = 0; f <= total; ++f) {
    if (f % kStarSpacingFrames == 0 && static_cast<int>(flying.size()) < shown) {
      sb::GameObject* s = sb::CreateUiObject("ArrivingStar", canvas);
      auto* rt = RectOf(s);
      rt->anchorMin = rt->anchorMax = {0, 0};
      rt->sizeDelta = {size, size};
      rt->SetAnchoredPosition(a);
      auto* img = s->AddComponent<sb::Image>();
      img->sprite = collectible.empty() ? nullptr : collectible[0];
      img->raycastTarget = false;
      flying.push_back(s);
    }
    for (size_t k = 0; k < flying.size(); ++k) {
      if (!flying[k]) continue;
      const int age = f - static_cast<int>(k) * kStarSpacingFrames;
      const float t = std::clamp(static_cast<float>(age) / kStarFlightFrames, 0.0f, 1.0f);
      const float e = t * t * (3 - 2 * t);
      // A gentle arc up and over to the balance.
      const sb::Vector2 at = a + (b - a) * e + sb::Vector2{0, std::sin(e * kPi) * ScreenH() * 0.12f};
      RectOf(flying[k].get())->SetAnchoredPosition(at);
      if (t >= 1) {
        sb::Destroy(flying[k].get());
        flying[k] = nullptr;
        ++landed;
        if (auto* ui = Data::UIscript.get()) ui->SetComboText(std::to_string(first + landed * stars / shown));
        if (auto* s = Data::sounds.get()) s->Stars(landed % 3, 1 + 0.03f * static_cast<float>(landed));
      }
    }
    co_await sb::WaitForEndOfFrame{};
  }
  if (auto* ui = Data::UIscript.get()) ui->SetComboText(std::to_string(pI->Stars));
}

sb::Routine PlayPathUI::Journey() {
  // 1. No more dragging; the result panel's stars fade and the models slide away.
  revokeControl = true;
  control = false;
  reachDestCycle = true;
  isMoving = false;
  auto* victory = GetComponent<VictoryPanelBehaviour>();
  if (victory) victory->FadeStars(0);
  StartRoutine(HideModel());
  // A world-change slide still running ends first.
  for (int guard = 0; sliding_ && guard < 240; ++guard) co_await sb::WaitForEndOfFrame{};
  co_await sb::WaitForSeconds{0.5f};
  if (victory && victory->victoryPanel) {
    // The balance counter joined the panel for its count; it stays on the screen, where it is, for the world's
    // stars to arrive in.
    if (sb::GameObject* counter = victory->collectedStars.get(); counter && Data::canvas) {
      auto* rt = RectOf(counter);
      const sb::Vector2 before = rt ? rt->screenCenter() : sb::Vector2{0, 0};
      counter->transform().SetParent(&Data::canvas->transform(), true);
      if (rt) rt->SetAnchoredPosition(rt->anchoredPosition() + (before - rt->screenCenter()));
    }
    victory->victoryPanel->SetActive(false);
  }

  // 2. Looking at another world: back to this one.
  if (shownWorld != world) {
    co_await FadePath();
    co_await sb::WaitForSeconds{1.0f};
  }
  const float H = ScreenH();

  // 3. The last marker is won.
  if (sb::GameObject* start = startPoint.get()) {
    const std::string last = std::to_string(Data::levelsPerWorld);
    for (sb::GameObject* c : start->transform().children())
      if (Starts(c, "Ast") && Ends(c, last))
        if (auto* img = ImageOf(c)) img->sprite = asteroid;
  }
  ShipSound(Data::sounds.get());

  // 4. The ship flies up to the destination planet, swinging out and turning as it comes in.
  sb::GameObjectRef ship = mascotShip;
  const int n = std::max(1, Data::Frames(60));
  if (ship) {
    auto* rt = RectOf(ship.get());
    const sb::Vector2 p0 = rt->anchoredPosition();
    const float perFrameTurn = -4.0f / (static_cast<float>(n) / 60.0f);
    for (int i = 0; i <= n && ship; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(n);
      rt->SetAnchoredPosition({p0.x + 0.07f * H * f, p0.y + H / static_cast<float>(Data::levelsPerWorld) * f});
      float scale = 2 * std::sin(static_cast<float>(i) * kPi / static_cast<float>(n)) + 1.5f;
      if (i > 0.75f * n) scale -= 4 * (static_cast<float>(i) - 0.75f * n) / static_cast<float>(n);
      ship->transform().SetLocalScale({scale, scale, 1});
      if (i > n / 2) ship->transform().Rotate(sb::Vector3{0, 0, 1}, perFrameTurn, sb::Transform::Space::Self);
      if (i == n - 10) ReachSound(Data::sounds.get(), 3);
      co_await sb::WaitForEndOfFrame{};
    }
  }
  co_await sb::WaitForSeconds{0.5f};

  // 5. The ship stays with the planet it reached while the view moves up by one world.
  if (ship && destination) ship->transform().SetParent(&destination->transform(), true);
  sb::GameObjectRef panel = Panel();
  if (sb::GameObject* start = startPoint.get())
    for (sb::GameObject* c : start->transform().children())
      if (Starts(c, "AstFilled")) {
        if (auto* img = ImageOf(c)) img->sprite = asteroid;
        c->name = "AstEmpty" + c->name.substr(9);
      }
  NeighbourHints(false);
  const float rest = Bottom(panel.get());
  const int m = std::max(1, Data::Frames(30));
  for (int i = 0; i <= m && panel; ++i) {
    SetBottom(panel.get(), rest - std::sin(static_cast<float>(i) * kPi / 2 / static_cast<float>(m)) * kScrollDepth);
    co_await sb::WaitForEndOfFrame{};
  }
  if (panel) SetBottom(panel.get(), rest);

  // 6. The planet reached is now the start; a new planet waits at the top, still dark.
  int base = world;
  for (int tries = 0; tries < 2; ++tries) {
    if (static_cast<int>(planets.size()) >= base + 2) {
      SetPlanet(startPoint.get(), base + 1);
      SetPlanet(destination.get(), base + 2 <= LastPlanet() ? base + 2 : 0);
      break;
    }
    base = -1;  // past the last planet the path starts over
    world = -1;
  }
  if (ship && startPoint) {
    ship->transform().SetParent(&startPoint->transform(), false);
    // Parked on top of the new start planet, ready for the next world.
    auto* rt = RectOf(ship.get());
    auto* srt = RectOf(startPoint.get());
    rt->SetAnchoredPosition({0, srt ? srt->height() * 0.5f : 0});
    ship->transform().SetLocalScale({1, 1, 1});
    ship->transform().SetLocalEulerAngles({0, 0, 0});
  }
  if (sb::GameObject* start = startPoint.get())
    for (sb::GameObject* c : start->transform().children())
      if (Starts(c, "AstEmpty"))
        if (auto* img = ImageOf(c)) img->sprite = asteroidFilled;
  auto* destImg = ImageOf(destination.get());
  if (destImg) destImg->color = {0, 0, 0, 1};

  // 7. The new planet grows into view and lights up, then settles.
  const int g = std::max(2, Data::Frames(90));
  sb::GameObjectRef dest = destination;
  for (int k = 1; k <= g && dest; ++k) {
    const float s = 1.2f * std::sin(static_cast<float>(k) * kPi / 2 / static_cast<float>(g));
    dest->transform().SetLocalScale({s, s, 1});
    const float grey = static_cast<float>(k) / static_cast<float>(g);
    if (destImg) destImg->color = {grey * origCol.r, grey * origCol.g, grey * origCol.b, 1};
    co_await sb::WaitForEndOfFrame{};
  }
  const int half = g / 2;
  for (int l = 1; l <= half && dest; ++l) {
    const float s = 1.2f + 0.2f * std::sin(-static_cast<float>(l) * kPi / 2 / static_cast<float>(half));
    dest->transform().SetLocalScale({s, s, 1});
    co_await sb::WaitForEndOfFrame{};
  }

  // 8. The world's stars arrive in the balance.
  co_await StarsArrive();
  const int reached = base + 1 <= LastPlanet() ? base + 1 : 0;
  sb::Debug::Log("Journey: world " + std::to_string(reached) + " reached");
  HandOverAfterJourney();
}

void PlayPathUI::HandOverAfterJourney() {
  if (journeyHandOver) {
    journeyHandOver();
    return;
  }
  // Until the shop and the medals take over here, Kip lifts off with the child to the next level.
  StartRoutine(LiftOff());
}

sb::Routine PlayPathUI::LiftOff() {
  sb::GameObjectRef ship = mascotShip;
  const float H = ScreenH();
  const int n = std::max(1, Data::Frames(kLiftOffFrames));
  ShipSound(Data::sounds.get());
  for (int i = 1; i <= n && ship; ++i) {
    const float e = std::sin(static_cast<float>(i) * kPi / 2 / static_cast<float>(n));
    auto* rt = RectOf(ship.get());
    rt->SetAnchoredPosition(rt->anchoredPosition() + sb::Vector2{0, e * H * kLiftOffSpeed});
    const float s = 1 + kLiftOffGrowth * e;
    ship->transform().SetLocalScale({s, s, 1});
    co_await sb::WaitForEndOfFrame{};
  }
  co_await sb::WaitForSeconds{0.3f};
  sb::SceneManager::LoadScene(kBuildScene);
}
