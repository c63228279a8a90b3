#include "scenes/ShopScene.hpp"

#include "presentation/FollowsScreen.hpp"

#include <cmath>
#include <string>

#include "art/Icons.hpp"
#include "art/PickerArt.hpp"
#include "art/SceneArt.hpp"
#include "art/ShopArt.hpp"
#include "art/panels/PanelArt.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "playerselect/Languages.hpp"
#include "progress/PlayPathUI.hpp"
#include "rewards/AchievementSystem.hpp"
#include "rewards/ShopBehaviour.hpp"
#include "rewards/ShopCubeBehaviour.hpp"
#include "rewards/ShopPickerBehaviour.hpp"
#include "rewards/ShopScrollBehaviour.hpp"
#include "scenes/SettingsPanelKit.hpp"
#include "scoring/UIScript.hpp"

namespace scenes {

namespace {

// The scenes' shared element helpers.
using kit::Element;
using kit::Place;
using kit::AddImage;

using sb::Color;
using sb::GameObject;
using sb::Vector2;

// ---- the store's look
const Color kBackdrop{0.08f, 0.12f, 0.36f, 0};  // clear: the starry sky is the store's ground (it takes the presses)
const Color kColumnLine{0.55f, 0.75f, 1.0f, 0.45f};  // soft light dividers
const Color kPriceShadow{0.02f, 0.03f, 0.15f, 0.7f};
const Color kProceedColour{0.3f, 0.8f, 0.38f, 1};  // the scene's green "go"
const Color kMedalButtonColour{1.0f, 0.78f, 0.25f, 1};
const Color kMedalFace{1.0f, 0.86f, 0.55f, 1};     // a warm plate
const Color kPlainStar{0.78f, 0.5f, 0.28f, 1};     // bronze: darker than silver and gold, so it reads in grey too
const Color kVeil{0.03f, 0.05f, 0.2f, 0.75f};
const Color kCard{0.12f, 0.18f, 0.5f, 0.97f};
constexpr float kProceedSize = 0.17f;  // of H: the biggest button on the screen, the way on
constexpr float kMedalButton = 0.12f;  // of H
// Under the balance counter at the top right (the counter's middle is 0.313 H from the right edge, its lower
// edge 0.128 H from the top): clear of the home button and of the practice skip button below it.
constexpr float kMedalButtonX = 0.313f, kMedalButtonY = 0.128f + 0.02f + kMedalButton / 2;

sb::RectTransform* Rect(GameObject* o) { return o->GetComponent<sb::RectTransform>(); }
sb::Text* AddText(GameObject* o, const std::string& text, int size, Color colour) {
  auto* t = o->AddComponent<sb::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = colour;
  t->bold = true;
  t->alignment = sb::TextAnchor::MiddleCenter;
  return t;
}
int Px(float size) { return art::PictureSizeFor(size); }

// A block for the 3D canvas: a unit cube that its parent scales to pixels.
GameObject* Cube(const std::string& name, GameObject* parent, std::shared_ptr<sb::Material> material) {
  GameObject* c = GameObject::Create(name, &parent->transform());
  auto* r = c->AddComponent<sb::MeshRenderer>();
  r->mesh = art::BlockMesh();
  r->sharedMaterial = std::move(material);
  r->shadowCastingMode = sb::ShadowCastingMode::Off;
  return c;
}

GameObject* MakeItemTemplate(GameObject* holder, float W, float H, const std::shared_ptr<sb::Material>& block) {
  const float w = 0.17f * W, h = (W / H > 1.5f ? 0.125f : 0.1f) * H;
  GameObject* item = Element("ShopItem", holder);
  Rect(item)->sizeDelta = {w, h};
  auto* face = AddImage(item, art::ShopFrameSprite(static_cast<int>(w), static_cast<int>(h)), Color::white(), true);
  face->preserveAspect = false;
  item->AddComponent<sb::Button>();
  item->AddComponent<sb::PointerHandler>();
  item->AddComponent<ShopPickerBehaviour>();
  // The turning cube at the left.
  GameObject* cubeAt = Element("Item", item);
  Place(cubeAt, {0, 0.5f}, {0.5f, 0.5f}, {h * 0.62f, 0}, {h, h});
  Cube("ItemCube", cubeAt, block);
  // The padlock over the cube while the balance cannot pay the style.
  GameObject* lock = Element("Lock", item);
  Place(lock, {0, 0.5f}, {0.5f, 0.5f}, {h * 1.05f, -h * 0.18f}, {h * 0.5f, h * 0.5f});
  AddImage(lock, art::PadlockSprite(Px(h * 0.5f)), Color::white());
  lock->SetActive(false);
  // The price: a star and the number of stars; an owned style shows a check mark in the star's place.
  GameObject* badge = Element("Collectible", item);
  Place(badge, {1, 0.5f}, {0.5f, 0.5f}, {-h * 0.45f, 0}, {h * 0.62f, h * 0.62f});
  AddImage(badge, art::CollectibleSprite(Px(h * 0.62f)), Color::white());
  GameObject* price = Element("Price", item);
  Place(price, {0.5f, 0.5f}, {0.5f, 0.5f}, {w * 0.1f, 0}, {w * 0.4f, h});
  GameObject* ps = Element("PriceShadow", price);
  Rect(ps)->Stretch({H * 0.003f, -H * 0.003f}, {H * 0.003f, -H * 0.003f});
  AddText(ps, "0", static_cast<int>(H / 20), kPriceShadow);
  GameObject* pt = Element("PriceText", price);
  Rect(pt)->Stretch();
  AddText(pt, "0", static_cast<int>(H / 20), Color::white());
  return item;
}

GameObject* MakeMedalTemplate(GameObject* holder, float H) {
  GameObject* m = Element("Medal", holder);
  Rect(m)->sizeDelta = {512, 512};
  AddImage(m, art::MedalFaceSprite(Px(H * 0.25f)), kMedalFace, true);
  m->AddComponent<sb::Button>();
  m->AddComponent<sb::PointerHandler>();
  m->AddComponent<AchievementMedalBehaviour>();
  GameObject* shadow = Element("Shadow", m);
  Place(shadow, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 30}, {300, 300});
  AddImage(shadow, nullptr, {0.1f, 0.1f, 0.3f, 0.35f});
  GameObject* planet = Element("Planet", m);
  Place(planet, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 45}, {300, 300});
  AddImage(planet, nullptr, Color::white());
  // Three stars in an arc under the planet, the middle one bigger.
  const Vector2 at[] = {{-150, -150}, {0, -185}, {150, -150}};
  for (int i = 0; i < 3; ++i) {
    GameObject* star = Element("Star" + std::to_string(i), m);
    const float s = i == 1 ? 150.0f : 120.0f;
    Place(star, {0.5f, 0.5f}, {0.5f, 0.5f}, at[i], {s, s});
    AddImage(star, art::IconSprite(art::Icon::Star, Px(H * 0.25f * s / 512)), kPlainStar);
  }
  return m;
}

}  // namespace

void BuildShopAndMedals(GameObject* ui, GameObject* canvas3D, GameObject* so, std::shared_ptr<sb::Material> blockMaterial) {
  if (!ui || !canvas3D || !so) return;
  auto* shop = so->GetComponent<ShopBehaviour>();
  auto* path = so->GetComponent<PlayPathUI>();
  if (!shop) return;
  const float W = static_cast<float>(sb::Screen::width()), H = static_cast<float>(sb::Screen::height());

  auto* scroll = so->AddComponent<ShopScrollBehaviour>();
  scroll->SetEnabled(false);  // until the store opens

  // The store's backdrop, first on the 3D canvas so the items and the cube stand on it.
  GameObject* panel = Element("StorePanel", canvas3D);
  Rect(panel)->Stretch();
  AddImage(panel, nullptr, kBackdrop, true)->preserveAspect = false;
  for (int i = 0; i < 2; ++i) {
    GameObject* line = Element("Line" + std::to_string(i), panel);
    Place(line, {0, 1}, {0.5f, 1}, {(0.245f + 0.25f * static_cast<float>(i)) * W, -0.03f * H},
          {std::max(2.0f, 0.004f * H), 0.94f * H});
    AddImage(line, nullptr, kColumnLine)->preserveAspect = false;
  }
  panel->SetActive(false);
  panel->transform().SetSiblingIndex(0);
  shop->shopPanel = panel;

  // Templates wait hidden.
  GameObject* holder = Element("StoreTemplates", canvas3D);
  holder->SetActive(false);
  shop->itemTemplate = MakeItemTemplate(holder, W, H, blockMaterial);
  shop->checkMark = art::IconSprite(art::Icon::Check, Px(H * 0.08f));
  shop->shopBorderThick = art::ShopFrameSprite(static_cast<int>(0.17f * W), static_cast<int>(0.125f * H));

  // The big cube: the blocks' own material, so it shows exactly what the blocks wear.
  GameObject* cube = Element("CubePreview", canvas3D);
  Place(cube, {0, 1}, {0.5f, 0.5f}, {0.88f * W, -0.6f * H}, {1, 1});
  AddImage(cube, nullptr, {1, 1, 1, 0}, true);
  cube->AddComponent<sb::PointerHandler>();
  cube->AddComponent<ShopCubeBehaviour>();
  Cube("CubeMesh", cube, blockMaterial);
  cube->SetActive(false);
  shop->previewCube = cube;

  // The way on: Kip's ship takes off to the next level.
  GameObject* proceed = Element("ShopProceedButton", ui);
  const float p = kProceedSize * H;
  Place(proceed, {1, 0}, {1, 0}, {-0.03f * H, 0.04f * H}, {p, p});
  AddImage(proceed, art::RoundButtonSprite(Px(p)), kProceedColour, true);
  sb::Handle<ShopBehaviour> shopHandle(shop);
  proceed->AddComponent<sb::Button>()->onClick.AddListener([shopHandle] {
    if (shopHandle) shopHandle->ProceedButton();
  });
  GameObject* arrow = Element("ShopProceedIcon", proceed);
  Rect(arrow)->Stretch({p * 0.22f, p * 0.22f}, {-p * 0.22f, -p * 0.22f});
  AddImage(arrow, art::IconSprite(art::Icon::Skip, Px(p * 0.56f)), Color::white());
  proceed->SetActive(false);
  shop->proceedButton = proceed;
  if (auto* uiScript = so->GetComponent<UIScript>()) shop->diamondText = uiScript->comboTxt;

  // ---- the medals
  auto* medals = so->AddComponent<AchievementSystem>();
  medals->pathUI = path;
  GameObject* button = Element("AchievementsButton", ui);
  // By the layout height, as the corner row it stands under (a screen held upright keeps it beside the counter).
  const float L = presentation::LayoutHeight();
  const float b = kMedalButton * L;
  Place(button, {1, 1}, {0.5f, 0.5f}, {-kMedalButtonX * L, -kMedalButtonY * L}, {b, b});
  AddImage(button, art::RoundButtonSprite(Px(b)), kMedalButtonColour, true);
  sb::Handle<AchievementSystem> medalsHandle(medals);
  button->AddComponent<sb::Button>()->onClick.AddListener([medalsHandle] {
    if (medalsHandle) medalsHandle->ActivatePanelButton();
  });
  GameObject* icon = Element("AchievementsIcon", button);
  Rect(icon)->Stretch({b * 0.2f, b * 0.2f}, {-b * 0.2f, -b * 0.2f});
  AddImage(icon, art::MedalIconSprite(Px(b * 0.6f)), Color::white());
  medals->achievementButton = button;

  GameObject* veil = Element("AchievementPanel", ui);
  Rect(veil)->Stretch();
  AddImage(veil, nullptr, kVeil, true)->preserveAspect = false;
  GameObject* card = Element("AchievementCard", veil);
  Rect(card)->Stretch({0.04f * W, 0.02f * H}, {-0.04f * W, -0.02f * H});
  auto* cardImage = AddImage(card, nullptr, kCard);
  cardImage->preserveAspect = false;
  cardImage->cornerRadius = 0.05f * H;
  GameObject* label = Element("LabelHeadline", veil);
  Place(label, {0.5f, 1}, {0.5f, 1}, {0, -0.03f * H}, {0.6f * W, 0.09f * H});
  medals->headlineText = AddText(label, lang::Text("medals.heading"), static_cast<int>(H / 15), Color::white());
  GameObject* close = Element("CloseAchievementsButton", veil);
  const float c = std::trunc(0.08f * H);
  Place(close, {1, 1}, {0.5f, 0.5f}, {-std::trunc(0.75f * c) - 0.04f * W, -std::trunc(0.8f * c)}, {c * 1.3f, c * 1.3f});
  AddImage(close, art::RoundButtonSprite(Px(c * 1.3f)), {1.0f, 0.62f, 0.28f, 1}, true);
  close->AddComponent<sb::Button>()->onClick.AddListener([medalsHandle] {
    if (medalsHandle && medalsHandle->PanelShown()) medalsHandle->ActivatePanelButton();
  });
  GameObject* cross = Element("CloseAchievementsIcon", close);
  Rect(cross)->Stretch({c * 0.35f, c * 0.35f}, {-c * 0.35f, -c * 0.35f});
  AddImage(cross, art::CrossIconSprite(Px(c * 0.6f)), Color::white());
  GameObject* parent = Element("AchievementParent", veil);
  // The grid of medals under the headline, a little smaller so three rows of planets fit below it.
  Rect(parent)->Stretch({0.04f * W, 0}, {-0.04f * W, -0.15f * H});
  Rect(parent)->pivot = {0.5f, 1};
  parent->transform().SetLocalScale({0.82f, 0.82f, 1});
  medals->achievementParent = parent;
  medals->panel = veil;
  veil->SetActive(false);
  GameObject* medalHolder = Element("MedalTemplates", ui);
  medalHolder->SetActive(false);
  medals->medalTemplate = MakeMedalTemplate(medalHolder, H);
  medals->medalIcon = art::LockedMedalSprite(Px(H * 0.25f));

  // The journey to the next world has arrived: the planet's medal, the balance catching up, and the store.
  if (path) {
    path->journeyHandOver = [shopHandle, medalsHandle] {
      if (medalsHandle) medalsHandle->GainPlanetMedal();
      if (!shopHandle) return;
      shopHandle->ExtraDiamonds(10, false);
      shopHandle->ReDrawStore();
    };
  }
}

}  // namespace scenes
