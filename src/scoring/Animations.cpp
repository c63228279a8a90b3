/*
 * Runs the mascot's short appearances and the flight that leads to the next building scene.
 * Animation starts either the encouragement or the peek from a screen edge, each on a fresh copy
 * of its template. MascotFlight works on objects already in the scene: GetItems finds the planet
 * and the cube by name, and SendSpaceShip supplies the ship. The ship has to be set before the
 * flight's second stage, or that stage is skipped. Movement is spread over frames, so the routines
 * check their objects again as they go.
 */
#include "scoring/Animations.hpp"

#include <cmath>
#include <string_view>

#include "core/Data.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/PlayPathUI.hpp"

namespace {

constexpr int kBuildScene = 1;
constexpr float kPi = sb::Mathf::PI;
constexpr float kPeekStay = 1.5f;
constexpr int kEncourageFrames = 15;
constexpr sb::Vector3 kEncourageStep{-0.12f, -0.06f, 0};

// Looks at direct children only and takes the first match. A null parent gives null, which lets
// GetItems nest two lookups without a check between them.
sb::GameObject* FirstChildStartingWith(sb::GameObject* parent, std::string_view prefix) {
  if (!parent) return nullptr;
  for (sb::GameObject* c : parent->transform().children())
    if (!c->IsDestroyed() && std::string_view(c->name).starts_with(prefix)) return c;
  return nullptr;
}

template <class Sounds>
void FlySweep(Sounds* s) {
  if constexpr (requires { s->FlySweep(2.5f, 0.1f); }) {
    if (s) s->FlySweep(2.5f, 0.1f);
  } else {
    (void)s;
  }
}

}  // namespace

void Animations::Animation(int animationID) {
  if (animationID == 1) StartRoutine(MascotEncourage());
  if (animationID == 2) StartRoutine(MascotEdgePeek());
}

// Each edge owns a quarter of the draw. MascotEdgePeek uses the position of v inside that quarter
// to place the mascot along the edge.
int Animations::EdgeFor(float v) { return v < 0.25f ? 0 : v < 0.5f ? 1 : v < 0.75f ? 2 : 3; }

sb::Routine Animations::MascotEdgePeek() {
  float v = sb::Random::value();
  if (v >= 1) v = 0.999999f;  // the draw is from [0, 1)
  // Before the journey to the next world (whose ship flies along the left) the left edge is rarer.
  auto* path = GetComponent<PlayPathUI>();
  // The second draw moves most left-edge results on: 0.1 + 0.4 * 0.75 = 0.4 becomes the right
  // edge. The left edge's chance falls from 1/4 to about 1/24, and v stays below 1.
  if (v < 0.25f && path && path->playAnimation) v += sb::Random::value() * 0.75f;
  if (!mascotEdgePeekAni) co_return;
  sb::GameObject* into = canvas ? canvas.get() : Data::canvas.get();
  sb::GameObject* kip = sb::Instantiate(mascotEdgePeekAni.get(), into ? &into->transform() : nullptr, true);
  if (!kip) co_return;
  kip->SetActive(true);
  // The copy may be destroyed during the waits below, so later steps go through this reference and
  // not through kip.
  sb::GameObjectRef kipRef = kip;
  auto* rt = kip->GetComponent<sb::RectTransform>();
  const float H = static_cast<float>(sb::Screen::height()), W = static_cast<float>(sb::Screen::width());
  const float a = H * 2.5f / 800, b = a * 44.8f, c = a * 0.9f;
  sb::Vector3 d{0, 0, 0};
  // The depth scale stays 1: a flat zero would leave the picture's transform without an inverse.
  sb::Transform& t = kip->transform();
  switch (EdgeFor(v)) {
    case 0:  // left, mirrored
      if (rt) {
        rt->anchorMin = rt->anchorMax = {0, 1};
        // With v from 0 to 0.25 the mascot sits 0.2 to 0.5 H below the top corner.
        rt->SetAnchoredPosition({b, -(v * 1.2f + 0.2f) * H});
      }
      // A ready mirrored sprite keeps the scale positive; without one, the negative x scale does
      // the mirroring.
      if (auto* img = kip->GetComponent<sb::Image>(); img && mirroredPeek) {
        img->sprite = mirroredPeek;
        t.SetLocalScale({a, c, 1});
      } else {
        t.SetLocalScale({-a, c, 1});
      }
      d = {-1, 0, 0};
      break;
    case 1:  // right
      if (rt) rt->SetAnchoredPosition({-b, -((v - 0.25f) * 0.9f + 0.2f) * H});
      t.SetLocalScale({a, c, 1});
      d = {1, 0, 0};
      break;
    case 2:  // top
      if (rt) rt->SetAnchoredPosition({-((v - 0.5f) * 4 * 0.6f + 0.2f) * W, -b});
      t.SetLocalScale({a, c, 1});
      t.SetLocalEulerAngles({0, 0, 90});
      d = {0, 1, 0};
      break;
    default:  // bottom
      if (rt) {
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->SetAnchoredPosition({((v - 0.75f) * 4 * 0.6f + 0.2f) * W, b});
      }
      t.SetLocalScale({a, c, 1});
      t.SetLocalEulerAngles({0, 0, -90});
      d = {0, -1, 0};
      break;
  }
  co_await sb::WaitForSeconds{kPeekStay};
  const int n = std::max(static_cast<int>(30 * Data::fpsDivider), 1);
  // Dividing by n keeps the path equally long at any frame count: the sines add up to about 2n/pi,
  // so the mascot slides roughly 0.44 H outwards along d.
  const float m = H / 690 * 15 / (static_cast<float>(n) * 0.03125f);
  for (int i = 0; i < n; ++i) {
    if (!kipRef) co_return;
    sb::Transform& k = kipRef->transform();
    k.SetLocalPosition(k.localPosition() + std::sin(kPi * static_cast<float>(i) / static_cast<float>(n)) * m * d);
    co_await sb::WaitForEndOfFrame{};
  }
  if (kipRef) sb::Destroy(kipRef.get());
}

sb::Routine Animations::MascotEncourage() {
  if (!mascotEncourageAni) co_return;
  sb::GameObject* kip = sb::Instantiate(mascotEncourageAni.get());
  if (!kip) co_return;
  kip->SetActive(true);
  sb::GameObjectRef kipRef = kip;
  // Both ends count, so there are 16 steps: scale and opacity grow from 0.3 to 1 while the mascot
  // moves by (-1.92, -0.96) in all.
  for (int i = 0; i <= kEncourageFrames; ++i) {
    if (!kipRef) co_return;
    sb::Transform& t = kipRef->transform();
    t.SetPosition(t.position() + kEncourageStep);
    const float s = 0.3f + 0.7f * static_cast<float>(i) / kEncourageFrames;
    t.SetLocalScale({s, s, 1});
    if (auto* sprite = kipRef->GetComponent<sb::SpriteRenderer>()) sprite->color = {1, 1, 1, s};
    co_await sb::WaitForEndOfFrame{};
  }
}

void Animations::SendSpaceShip(sb::GameObject* spaceShip) { shuttle = spaceShip; }

void Animations::GetItems(sb::GameObject*& planet, sb::GameObject*& cube) {
  cube = FirstChildStartingWith(Data::canvas3D.get(), "Cube");
  planet = FirstChildStartingWith(FirstChildStartingWith(Data::canvas.get(), "Progress"), "Start");
}

void Animations::MascotFlight() {
  // The routine ends in a scene load and its moves add to the current positions, so a second start
  // would double both.
  if (flightDone) return;
  flightDone = true;
  StartRoutine(MascotFlightRoutine());
}

sb::Routine Animations::MascotFlightRoutine() {
  sb::GameObject* planetObj = nullptr;
  sb::GameObject* cubeObj = nullptr;
  GetItems(planetObj, cubeObj);
  sb::GameObjectRef planet = planetObj, cube = cubeObj;
  FlySweep(Data::sounds.get());
  const float H = static_cast<float>(sb::Screen::height()), W = static_cast<float>(sb::Screen::width());
  for (int i = 0; i < 30; ++i) {
    const float e = std::sin(static_cast<float>(i) * kPi / 2 / 30);
    // Planet and cube move only as a pair. Over the 30 frames the cube drops about 1.86 H and the
    // planet grows by 0.3, but the frames pass even when one is missing.
    if (planet && cube) {
      sb::Transform& c = cube->transform();
      c.SetLocalPosition(c.localPosition() + sb::Vector3{0, -0.1f * e * H, 0});
      sb::Transform& p = planet->transform();
      p.SetLocalPosition(p.localPosition() + sb::Vector3{0.004f * e * H, -0.01f * e * H, 0});
      p.SetLocalScale(p.localScale() + sb::Vector3{0.01f, 0.01f, 0.01f});
    }
    co_await sb::WaitForEndOfFrame{};
  }
  co_await sb::WaitForSeconds{0.5f};
  for (int i = 1; i <= 60; ++i) {
    // Leaves the loop, not the routine: without a ship the building scene must still load.
    if (!shuttle) break;
    const float e = std::sin(static_cast<float>(i) * kPi / 2 / 60);
    sb::Transform& s = shuttle->transform();
    s.SetPosition(s.position() + s.up() * (e * W / 60));
    // Turning about its own up axis leaves s.up() as it was, so the ship flies straight while it
    // spins.
    s.Rotate(sb::kUp, -0.5f, sb::Transform::Space::Self);
    const sb::Vector3 sc = s.localScale();
    s.SetLocalScale({sc.x + e / 5, sc.y + e / 5, sc.z});
    co_await sb::WaitForEndOfFrame{};
  }
  co_await sb::WaitForSeconds{1.0f};
  sb::SceneManager::LoadScene(kBuildScene);
}
