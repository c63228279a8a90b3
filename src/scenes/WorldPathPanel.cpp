#include "scenes/WorldPathPanel.hpp"

#include "presentation/FollowsScreen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/Icons.hpp"
#include "art/Planets.hpp"
#include "art/panels/PanelArt.hpp"
#include "platform/Platform.hpp"
#include "progress/PlayPathUI.hpp"

namespace scenes {

namespace {

using sb::GameObject;

// ---- scene values (fractions of the screen height)
// The strip stands right of the layer buttons (which end 0.18 H from the left edge).
constexpr float kStripCentre = 0.26f;
constexpr float kStripWidth = 0.2f;
constexpr float kPlanet = 0.13f;
constexpr float kStartBottom = 0.035f;      // the start planet, at the bottom left
constexpr float kDestinationTop = 0.93f;    // the destination, at the top left
constexpr float kMark = 0.055f;             // the sparkle on the destination: where the ship is going
const sb::Color kMarkColour{1.0f, 0.9f, 0.5f, 1};
constexpr int kCollectiblePx = 256;         // the result panels' stars are drawn at most this big

GameObject* FindUnder(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (GameObject* c : root->transform().children()) {
    if (c->IsDestroyed()) continue;
    if (c->name == name) return c;
    if (GameObject* f = FindUnder(c, name)) return f;
  }
  return nullptr;
}

sb::Image* Picture(GameObject* o, std::shared_ptr<sb::Sprite> sprite) {
  auto* img = o->AddComponent<sb::Image>();
  img->sprite = std::move(sprite);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

}  // namespace

void BuildWorldPath(GameObject* uiCanvas, GameObject* scriptObject) {
  auto* path = scriptObject ? scriptObject->GetComponent<PlayPathUI>() : nullptr;
  if (!uiCanvas || !path || FindUnder(uiCanvas, "Progress")) return;
  const float H = presentation::LayoutHeight();  // sizes by the layout height: a screen held upright keeps them
  const float planetPx = std::floor(kPlanet * H);
  const float u = std::floor(H / 30);

  // The strip: the whole screen's height, so that dragging moves it by its anchors.
  GameObject* panel = sb::CreateUiObject("Progress", uiCanvas);
  panel->transform().SetAsFirstSibling();  // behind the result panels on every screen shape
  auto* prt = panel->GetComponent<sb::RectTransform>();
  prt->anchorMin = {0, 0};
  prt->anchorMax = {0, 1};
  prt->pivot = {0.5f, 0.5f};
  prt->sizeDelta = {std::floor(kStripWidth * H), 0};
  prt->SetAnchoredPosition({std::floor(kStripCentre * H), 0});

  auto planetAt = [&](const std::string& name, float bottom) {
    GameObject* o = sb::CreateUiObject(name, panel);
    auto* rt = o->GetComponent<sb::RectTransform>();
    rt->anchorMin = {0.5f, bottom};
    rt->anchorMax = {0.5f, bottom + kPlanet};
    rt->sizeDelta = {planetPx, 0};
    rt->SetAnchoredPosition({0, 0});
    Picture(o, nullptr);
    return o;
  };
  // The destination first: its marker is its first child.
  GameObject* destination = planetAt("DestinationPlanet", kDestinationTop - kPlanet);
  GameObject* mark = sb::CreateUiObject("DestinationMark", destination);
  auto* mrt = mark->GetComponent<sb::RectTransform>();
  mrt->anchorMin = mrt->anchorMax = {0.86f, 0.86f};
  mrt->sizeDelta = {std::floor(kMark * H), std::floor(kMark * H)};
  Picture(mark, art::GlowStarSprite(art::PictureSizeFor(kMark * H)))->color = kMarkColour;
  GameObject* start = planetAt("StartPlanet", kStartBottom);

  path->destination = destination;
  path->startPoint = start;
  path->planets = art::PlanetTextures(art::PictureSizeFor(planetPx));
  path->asteroid = art::PathMarkerSprite(art::PictureSizeFor(u), true);
  path->asteroidFilled = art::PathMarkerSprite(art::PictureSizeFor(u), false);
  path->asteroidLine = art::PathLineSprite(art::PictureSizeFor(0.71f * u));
  path->spaceShip = art::ShipSprite(art::PictureSizeFor(3.5f * u));
  path->collectible.assign(path->planets.size(), nullptr);
  path->collectibleBorder.assign(path->planets.size(), nullptr);
  path->collectibleMaker = [](int world, bool outline) {
    return outline ? art::WorldCollectibleOutlineSprite(world, kCollectiblePx)
                   : art::WorldCollectibleSprite(world, kCollectiblePx);
  };
  path->victoryCollectibles = FindUnder(uiCanvas, "VictoryStars");
  path->defeatCollectibles = FindUnder(uiCanvas, "FailStars");
  path->collectionCounter = FindUnder(uiCanvas, "BalanceIcon");
}

}  // namespace scenes
