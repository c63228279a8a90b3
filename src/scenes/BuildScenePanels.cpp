#include "scenes/BuildScenePanels.hpp"

#include <cmath>
#include <functional>
#include <string>

#include "art/Icons.hpp"
#include "art/panels/PanelArt.hpp"
#include "camera/ComputerCamera.hpp"
#include "camera/TouchScreenCamera.hpp"
#include "platform/Platform.hpp"
#include "playerselect/Languages.hpp"
#include "presentation/Effects.hpp"
#include "presentation/FollowsScreen.hpp"
#include "presentation/HomeButtonStay.hpp"
#include "scoring/Animations.hpp"
#include "scoring/ComboBehaviour.hpp"
#include "scoring/FailPanelBehaviour.hpp"
#include "scoring/QuitModelingButton.hpp"
#include "scoring/UIScript.hpp"
#include "scoring/VictoryPanelBehaviour.hpp"
#include "scenes/SettingsPanelKit.hpp"
#include "scenes/WorldPathPanel.hpp"

namespace scenes {

namespace {

// The scenes' shared element helpers.
using kit::Element;
using kit::Place;
using kit::AddImage;

using sb::Color;
using sb::GameObject;
using sb::Vector2;

// ---- scene values (sizes are fractions of the screen height, so the panels look the same on every screen) ----

// The row of indicators at the top right, left of the home button (which sits 0.013 H from the corner and is
// 0.13 H across): the balance counter, then the combo ring, then the mistakes ring.
constexpr float kCornerInset = 0.013f;
constexpr float kHomeButton = 0.13f;
constexpr float kRowGap = 0.02f;
constexpr float kPillWidth = 0.3f, kPillHeight = 0.1f;  // room for four digits at the balance's font size (H / 15)
constexpr float kBalanceIcon = 0.085f;
constexpr float kRing = 0.115f;    // a ring a child can read at a glance from arm's length
constexpr float kRingHole = 0.7f;  // the hole's radius over the ring's
constexpr float kRingGem = 0.05f;  // the diamond in the combo ring: what a full ring earns
constexpr float kNotchWidth = 0.007f;
const Color kHomeColour{1.0f, 0.62f, 0.28f, 1};     // the warm orange of the scene's corner buttons
const Color kComboColour{0.35f, 0.92f, 1.0f, 1};    // a bright, happy cyan
const Color kMistakesColour{1.0f, 0.5f, 0.45f, 1};  // a soft coral, never an alarming red
const Color kNotchColour{0.05f, 0.08f, 0.25f, 1};   // the track's own blue: the segments read as gaps
const Color kBalanceShadow{0.02f, 0.03f, 0.15f, 0.65f};
constexpr float kShadowOffset = 0.003f;

// The victory panel: a card in the middle, three stars in a gentle arc, the buttons below them.
constexpr float kVictoryWidth = 0.82f, kVictoryHeight = 0.6f;
constexpr float kSideStar = 0.19f, kMiddleStar = 0.25f;  // the middle star is the biggest, as on a podium
constexpr float kSideStarX = 0.23f, kSideStarY = 0.08f, kMiddleStarY = 0.125f;
const Color kStarGlow{1.0f, 0.84f, 0.42f, 0.5f};
constexpr float kGlowSize = 0.46f;  // behind the middle star; its area is drawn every frame the panel is up
constexpr float kNextButton = 0.19f, kReplayButton = 0.145f;  // going on is the bigger, expected press
constexpr float kButtonsY = -0.165f, kNextX = 0.15f, kReplayX = -0.17f;
const Color kNextColour{0.3f, 0.8f, 0.38f, 1};     // the green of the check button: "go"
const Color kReplayColour{0.56f, 0.52f, 1.0f, 1};  // a calm violet: "again"
constexpr float kIconFraction = 0.56f;             // of its button, as on the scene's other buttons

// The fail panel: a smaller card, three empty star places, one big button to go on.
constexpr float kFailWidth = 0.7f, kFailHeight = 0.5f;
constexpr float kFailStar = 0.13f, kFailStarX = 0.17f, kFailStarY = 0.09f;
constexpr float kFailButtonY = -0.1f;

// The veil behind the victory panel: the deep blue of the space behind, half see-through.
const Color kVictoryVeil{0.02f, 0.03f, 0.14f, 0.55f};
constexpr int kVeilCanvasOrder = -1;  // under the interface canvas

// The loading indicator: a dim veil with the star and the loading text.
const Color kVeil{0.02f, 0.03f, 0.12f, 0.78f};
constexpr float kLoadingStar = 0.16f;
constexpr float kLoadingText = 1.0f / 14;

// Kip peeking in: the picture's own box, scaled by the animation (about 0.3 H tall on screen).
constexpr Vector2 kPeekBox{90, 100};
// Kip encouraging after a failed level, in the scene: in front of where the fail drive leaves the camera
// (0, 20.92, -2.35646, looking a little up), gliding to the lower left, beside the fail panel.
constexpr float kEncourageDistance = 6.0f;
constexpr float kEncourageEndX = -0.66f, kEncourageEndY = -0.5f;  // fractions of the half view
constexpr float kFailCameraY = 20.92f, kFailCameraZ = -2.35646f, kFailLookUp = 1.3f;
constexpr float kEncourageGlide = 16;  // frames of its glide (0 .. 15)

constexpr float kWideAspect = 1.3333334f, kWideZoom = -25.0f;  // the opening zoom's narrowing on wide screens

// The hint camera that draws the combo's diamonds on top of the blocks.
constexpr float kHintCameraDepth = 1;

// ---- helpers ----

sb::RectTransform* Rect(GameObject* o) { return o->GetComponent<sb::RectTransform>(); }



sb::Text* AddText(GameObject* o, const std::string& text, int size, Color colour) {
  auto* t = o->AddComponent<sb::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = colour;
  t->bold = true;
  t->wrap = false;
  t->alignment = sb::TextAnchor::MiddleCenter;
  return t;
}

int Px(float size) { return art::PictureSizeFor(size); }
// The stars' pictures are made at most this big: a star is soft-edged, and each size is drawn once at start-up.
int StarPx(float size) { return std::min(art::PictureSizeFor(size), 256); }

// A chunky round button with a white icon, like the scene's other buttons.
GameObject* RoundButton(const std::string& name, GameObject* parent, std::shared_ptr<sb::Sprite> icon, Color colour,
                        float size, std::function<void()> onClick) {
  GameObject* b = Element(name, parent);
  Place(b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
  AddImage(b, art::RoundButtonSprite(Px(size)), colour, true);
  auto* button = b->AddComponent<sb::Button>();
  button->colors.highlightedColor = {1, 1, 1, 1};
  button->colors.pressedColor = {0.82f, 0.82f, 0.86f, 1};
  button->onClick.AddListener(std::move(onClick));
  GameObject* i = Element("Icon", b);
  // On the face, which sits a little above the middle (its lip shows below).
  Place(i, {0.5f, 0.53f}, {0.5f, 0.5f}, {0, 0}, {size * kIconFraction, size * kIconFraction});
  AddImage(i, std::move(icon), Color::white());
  return b;
}

GameObject* RoundButton(const std::string& name, GameObject* parent, art::PanelIcon icon, Color colour, float size,
                        std::function<void()> onClick) {
  return RoundButton(name, parent, art::PanelIconSprite(icon, Px(size * kIconFraction)), colour, size,
                     std::move(onClick));
}

// A star place: the sunken socket, the star itself (clear until earned) and its outline over it. Only the star is
// named "Star..." (the world path gives those its own pictures).
sb::Image* StarPlace(int k, GameObject* parent, Vector2 at, float size) {
  GameObject* socket = Element("Socket" + std::to_string(k), parent);
  Place(socket, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {size, size});
  AddImage(socket, art::StarSocketSprite(StarPx(size)), Color::white());
  GameObject* star = Element("Star" + std::to_string(k), parent);
  Place(star, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {size, size});
  sb::Image* img = AddImage(star, art::CollectibleSprite(StarPx(size)), {1, 1, 1, 0});
  GameObject* outline = Element("Outline", star);
  Rect(outline)->Stretch();
  AddImage(outline, art::CollectibleOutlineSprite(StarPx(size)), Color::white());
  return img;
}

// An empty star place of the fail panel: the socket and the star's outline.
void EmptyStarPlace(int k, GameObject* parent, Vector2 at, float size) {
  GameObject* socket = Element("Socket" + std::to_string(k), parent);
  Place(socket, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {size, size});
  AddImage(socket, art::StarSocketSprite(StarPx(size)), Color::white());
  GameObject* star = Element("Star" + std::to_string(k), parent);
  Place(star, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {size, size});
  AddImage(star, art::CollectibleOutlineSprite(StarPx(size)), Color::white());
}

// A card that fills its panel and takes presses, so nothing behind the panel is tapped through it.
void Card(GameObject* panel, float w, float h) {
  GameObject* card = Element("PanelCard", panel);
  Rect(card)->Stretch();
  // Drawn at half the size: the card is soft all over, and stretching it costs nothing to see.
  auto sprite = art::PanelCardSprite(static_cast<int>(w / 2), static_cast<int>(h / 2));
  AddImage(card, std::move(sprite), Color::white(), true)->preserveAspect = false;
}

template <class T>
T* Ensure(GameObject* o) {
  if (!o) return nullptr;
  if (T* c = o->GetComponent<T>()) return c;
  return o->AddComponent<T>();
}

GameObject* FindUnder(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (GameObject* c : root->transform().children()) {
    if (c->IsDestroyed()) continue;
    if (c->name == name) return c;
    if (GameObject* f = FindUnder(c, name)) return f;
  }
  return nullptr;
}

// The effects glow along the same screen edge (at a diamond), when they keep one.
template <class Fx>
void GiveScreenEdge(Fx* fx, GameObject* edge) {
  if constexpr (requires { fx->screenEdge = edge; }) {
    if (fx && !fx->screenEdge) fx->screenEdge = edge;
  } else {
    (void)fx;
    (void)edge;
  }
}

// ---- the parts ----

struct Sizes {
  float W, H;
  float h(float f) const { return std::floor(f * H); }
};

void BuildIndicators(GameObject* canvas, const Sizes& s, UIScript* ui, ComboBehaviour* combo,
                     VictoryPanelBehaviour* victory) {
  const float rowY = -(s.h(kCornerInset) + s.h(kHomeButton) / 2);
  float right = -(s.h(kCornerInset) + s.h(kHomeButton) + s.h(kRowGap));
  const int fontSize = static_cast<int>(s.H / 15);

  // The balance counter.
  GameObject* counter = Element("BalanceCounter", canvas);
  const Vector2 pill{s.h(kPillWidth), s.h(kPillHeight)};
  Place(counter, {1, 1}, {1, 0.5f}, {right, rowY}, pill);
  AddImage(counter, art::PillSprite(static_cast<int>(pill.x), static_cast<int>(pill.y)), Color::white())
      ->preserveAspect = false;
  GameObject* icon = Element("BalanceIcon", counter);
  Place(icon, {0, 0.5f}, {0.5f, 0.5f}, {pill.y / 2 + s.h(0.005f), 0}, {s.h(kBalanceIcon), s.h(kBalanceIcon)});
  sb::Image* iconImage = AddImage(icon, art::CollectibleSprite(Px(s.h(kBalanceIcon))), Color::white());
  const Vector2 textBox{pill.x - pill.y - s.h(0.02f), pill.y};
  const Vector2 textAt{pill.y + s.h(0.005f) + textBox.x / 2, 0};
  GameObject* shadow = Element("BalanceShadow", counter);
  Place(shadow, {0, 0.5f}, {0.5f, 0.5f}, textAt + Vector2{s.h(kShadowOffset), -s.h(kShadowOffset)}, textBox);
  sb::Text* shadowText = AddText(shadow, "0", fontSize, kBalanceShadow);
  GameObject* text = Element("BalanceText", counter);
  Place(text, {0, 0.5f}, {0.5f, 0.5f}, textAt, textBox);
  sb::Text* balanceText = AddText(text, "0", fontSize, Color::white());
  right -= pill.x + s.h(kRowGap);

  // The combo ring: a dim track, the ring that fills (the first image of "ComboBanner"), its segments and the
  // diamond in the middle.
  const float ring = s.h(kRing);
  GameObject* comboTrack = Element("TrackOfComboRing", canvas);
  Place(comboTrack, {1, 1}, {1, 0.5f}, {right, rowY}, {ring, ring});
  AddImage(comboTrack, art::RingTrackSprite(Px(ring), kRingHole), Color::white());
  GameObject* banner = Element("ComboBanner", canvas);
  Place(banner, {1, 1}, {1, 0.5f}, {right, rowY}, {ring, ring});
  sb::Image* comboRing = AddImage(banner, art::RingSprite(Px(ring), kRingHole), kComboColour);
  comboRing->type = sb::Image::Type::Filled;
  comboRing->fillOrigin = sb::FillOrigin::Top;
  comboRing->fillClockwise = true;
  comboRing->fillAmount = 0;
  GameObject* segments = Element("Segments", banner);
  const float ringMid = ring * 0.47f * (1 + kRingHole) / 2;  // halfway across the ring's band
  Place(segments, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2 * ringMid, 2 * ringMid});
  GameObject* notch = Element("Notch", segments);
  const float band = ring * 0.47f * (1 - kRingHole);
  Place(notch, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, ringMid}, {std::max(2.0f, s.h(kNotchWidth)), band + 2});
  auto* notchImage = notch->AddComponent<sb::Image>();
  notchImage->color = kNotchColour;
  notchImage->raycastTarget = false;
  GameObject* gem = Element("ComboGem", banner);
  Place(gem, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {s.h(kRingGem), s.h(kRingGem)});
  AddImage(gem, art::CollectibleSprite(Px(s.h(kRingGem))), Color::white());
  right -= ring + s.h(kRowGap) * 0.75f;

  // The mistakes ring, hidden until the first mistake, with the mistakes left inside.
  GameObject* mistakesTrack = Element("TrackOfMistakesRing", canvas);
  Place(mistakesTrack, {1, 1}, {1, 0.5f}, {right, rowY}, {ring, ring});
  AddImage(mistakesTrack, art::RingTrackSprite(Px(ring), kRingHole), Color::white());
  mistakesTrack->SetActive(false);
  GameObject* mistakes = Element("MistakesBanner", canvas);
  Place(mistakes, {1, 1}, {1, 0.5f}, {right, rowY}, {ring, ring});
  sb::Image* mistakesRing = AddImage(mistakes, art::RingSprite(Px(ring), kRingHole), kMistakesColour);
  mistakesRing->type = sb::Image::Type::Filled;
  mistakesRing->fillOrigin = sb::FillOrigin::Top;
  mistakesRing->fillClockwise = true;
  mistakesRing->fillAmount = 0;
  GameObject* left = Element("MistakesLeft", mistakes);
  Rect(left)->Stretch();
  sb::Text* leftText = AddText(left, std::to_string(5), fontSize, Color::white());
  mistakes->SetActive(false);

  if (ui) {
    ui->comboBanner = banner;
    ui->mistakesBanner = mistakesRing;
    ui->mistakesTrack = mistakesTrack;
    ui->comboSegments = segments;
    ui->comboTxt = balanceText;
    ui->comboTxtShadow = shadowText;
    ui->mistTxt = leftText;
    ui->comboRect = Rect(text);
    ui->comboShadowRect = Rect(shadow);
  }
  if (combo) {
    combo->collectionImage = iconImage;
    combo->comboTextRect = Rect(text);
    combo->comboShadowRect = Rect(shadow);
    combo->comboTxt = balanceText;
    combo->comboStxt = shadowText;
  }
  if (victory) {
    victory->collectedStars = counter;
    victory->mistakes = mistakesRing;
    victory->mistakeText = leftText;
  }
}

void BuildVictoryPanel(GameObject* canvas, const Sizes& s, VictoryPanelBehaviour* victory) {
  GameObject* panel = Element("VictoryPanel", canvas);
  const Vector2 size{s.h(kVictoryWidth), s.h(kVictoryHeight)};
  Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  Card(panel, size.x, size.y);
  GameObject* glow = Element("StarGlow", panel);
  Place(glow, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, s.h(kMiddleStarY)}, {s.h(kGlowSize), s.h(kGlowSize)});
  AddImage(glow, art::GlowSprite(256), kStarGlow);

  GameObject* group = Element("VictoryStars", panel);
  Rect(group)->Stretch();
  std::vector<sb::Handle<sb::Image>> stars;
  stars.push_back(StarPlace(0, group, {-s.h(kSideStarX), s.h(kSideStarY)}, s.h(kSideStar)));
  stars.push_back(StarPlace(1, group, {0, s.h(kMiddleStarY)}, s.h(kMiddleStar)));
  stars.push_back(StarPlace(2, group, {s.h(kSideStarX), s.h(kSideStarY)}, s.h(kSideStar)));

  sb::Handle<VictoryPanelBehaviour> v = victory;
  GameObject* next = RoundButton("NextButton", panel, art::PanelIcon::Next, kNextColour, s.h(kNextButton), [v] {
    if (v) v->ProceedButton();
  });
  Rect(next)->SetAnchoredPosition({s.h(kNextX), s.h(kButtonsY)});
  GameObject* replay =
      RoundButton("ReplayButton", panel, art::PanelIcon::Replay, kReplayColour, s.h(kReplayButton), [v] {
        if (v) v->ReplayLevelButton();
      });
  Rect(replay)->SetAnchoredPosition({s.h(kReplayX), s.h(kButtonsY) - s.h(0.01f)});
  next->SetActive(false);
  replay->SetActive(false);
  panel->SetActive(false);

  if (victory) {
    victory->victoryPanel = panel;
    victory->proceedButton = next;
    victory->replayLevelBtt = replay;
    victory->stars = stars;
  }
}

void BuildFailPanel(GameObject* canvas, const Sizes& s, FailPanelBehaviour* fail, VictoryPanelBehaviour* victory) {
  GameObject* panel = Element("FailPanel", canvas);
  const Vector2 size{s.h(kFailWidth), s.h(kFailHeight)};
  Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  Card(panel, size.x, size.y);
  GameObject* group = Element("FailStars", panel);
  Rect(group)->Stretch();
  for (int k = 0; k < 3; ++k)
    EmptyStarPlace(k, group, {s.h(kFailStarX) * static_cast<float>(k - 1), s.h(kFailStarY)}, s.h(kFailStar));
  sb::Handle<VictoryPanelBehaviour> v = victory;
  GameObject* go = RoundButton("FailContinueButton", panel, art::PanelIcon::Next, kNextColour, s.h(kNextButton), [v] {
    if (v) v->ProceedButton();
  });
  Rect(go)->SetAnchoredPosition({0, s.h(kFailButtonY)});
  panel->SetActive(false);
  if (fail) fail->panel = panel;
}

// The home button in the top right corner: the way back to the player choice at any time.
GameObject* BuildHomeButton(GameObject* canvas, const Sizes& s, QuitModelingButton* quit) {
  const float size = s.h(kHomeButton);
  sb::Handle<QuitModelingButton> q = quit;
  GameObject* home = RoundButton("HomeButton", canvas, art::IconSprite(art::Icon::Home, Px(size * kIconFraction)),
                                 kHomeColour, size, [q] {
                                   if (q) q->Quit(false);
                                 });
  const float at = -(s.h(kCornerInset) + size / 2);
  Place(home, {1, 1}, {0.5f, 0.5f}, {at, at}, {size, size});
  return home;
}

// Shows the veil while its panel is up.
class VeilWithPanel : public sb::Behaviour<VeilWithPanel> {
 public:
  sb::GameObjectRef veil;
  void OnEnable() override {
    if (veil) veil->SetActive(true);
  }
  void OnDisable() override {
    if (veil) veil->SetActive(false);
  }
  bool WantsUpdate() const override { return false; }
};

// A soft veil over the level while the victory panel is up, on a canvas under the interface: it covers the
// whole screen at every shape (the models and the grid never stick out round the panel on a wide screen), and
// the counter the stars fly into, the home button and the panel stay bright above it. It takes no presses.
void BuildVictoryVeil(GameObject* uiCanvas) {
  GameObject* panel = FindUnder(uiCanvas, "VictoryPanel");
  if (!panel) return;
  GameObject* canvas = sb::CreateCanvas("VeilCanvas", sb::Canvas::RenderMode::Overlay, kVeilCanvasOrder);
  GameObject* veil = Element("VictoryVeil", canvas);
  Rect(veil)->Stretch();
  auto* img = veil->AddComponent<sb::Image>();
  img->color = kVictoryVeil;
  img->raycastTarget = false;
  veil->SetActive(panel->activeSelf());
  panel->AddComponent<VeilWithPanel>()->veil = veil;
}

GameObject* BuildScreenEdge(GameObject* canvas) {
  GameObject* edge = Element("ScreenEdge", canvas);
  Rect(edge)->Stretch();
  AddImage(edge, art::ScreenEdgeSprite(320, 180), Color::white())->preserveAspect = false;
  edge->SetActive(false);
  return edge;
}

GameObject* BuildLoadingIndicator(GameObject* canvas, const Sizes& s) {
  GameObject* veil = Element("LoadingIndicator", canvas);
  Rect(veil)->Stretch();
  auto* img = veil->AddComponent<sb::Image>();
  img->color = kVeil;
  img->raycastTarget = true;  // nothing more is pressed while the scene changes
  GameObject* star = Element("LoadingStar", veil);
  Place(star, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, s.h(0.06f)}, {s.h(kLoadingStar), s.h(kLoadingStar)});
  AddImage(star, art::CollectibleSprite(StarPx(s.h(kLoadingStar))), Color::white());
  GameObject* text = Element("LoadingText", veil);
  Place(text, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -s.h(0.08f)}, {s.W, s.h(0.12f)});
  AddText(text, lang::Text("loading"), static_cast<int>(s.H * kLoadingText), Color::white());
  veil->SetActive(false);
  return veil;
}

GameObject* BuildPeekingMascot(GameObject* canvas) {
  GameObject* kip = Element("MascotPeek", canvas);
  Place(kip, {1, 1}, {0.5f, 0.5f}, {0, 0}, kPeekBox);
  AddImage(kip, art::MascotPeekSprite(256, false), Color::white());
  kip->SetActive(false);
  return kip;
}

GameObject* BuildEncouragingMascot(const Sizes& s, float fieldOfView) {
  GameObject* kip = GameObject::Create("MascotEncourage");
  auto* sprite = kip->AddComponent<sb::SpriteRenderer>();
  sprite->sprite = art::MascotSprite(256, true);
  sprite->shadowCastingMode = sb::ShadowCastingMode::Off;
  sprite->receiveShadows = false;
  // Where it ends: the lower left of the view the fail drive leaves, whatever the screen's shape.
  const float halfH = kEncourageDistance * std::tan(fieldOfView / 2 * sb::Mathf::Deg2Rad);
  const float halfW = halfH * s.W / std::max(s.H, 1.0f);
  const float centreY = kFailCameraY + kEncourageDistance * std::tan(kFailLookUp * sb::Mathf::Deg2Rad);
  const sb::Vector3 end{kEncourageEndX * halfW, centreY + kEncourageEndY * halfH, kFailCameraZ + kEncourageDistance};
  kip->transform().SetPosition(end - sb::Vector3{-0.12f, -0.06f, 0} * kEncourageGlide);
  kip->SetActive(false);
  return kip;
}

void BuildCameraHelpers(GameObject* mainCamera) {
  if (!mainCamera) return;
  auto* camera = mainCamera->GetComponent<sb::Camera>();
  // The hint layer is drawn by a camera of its own, on top of the blocks (the combo's diamond rises out of the
  // block where it was earned).
  GameObject* hintCam = GameObject::Create("UICamera", &mainCamera->transform());
  auto* c = hintCam->AddComponent<sb::Camera>();
  c->depth = (camera ? camera->depth : 0) + kHintCameraDepth;
  c->clearFlags = sb::Camera::Clear::DepthOnly;
  c->cullingMask = 1 << ComboBehaviour::kHintUiLayer;
  if (camera) {
    c->fieldOfView = camera->fieldOfView;
    c->nearClipPlane = camera->nearClipPlane;
    c->farClipPlane = camera->farClipPlane;
    camera->cullingMask &= ~(1 << ComboBehaviour::kHintUiLayer);
  }
  GameObject* probe = GameObject::Create("CameraProbe");
  if (auto* touch = mainCamera->GetComponent<TouchScreenCamera>()) {
    touch->UIcamera = hintCam;
    touch->dummy = probe;
  }
}

}  // namespace

void BuildScenePanels(GameObject* uiCanvas, GameObject* scriptObject, GameObject* mainCamera) {
  // Once per scene: a second call finds the panels there and leaves them.
  if (uiCanvas && FindUnder(uiCanvas, "VictoryPanel")) return;
  // Sizes by the layout height (the screen's height, or its width on a screen held upright).
  const Sizes s{presentation::ScreenW(), presentation::LayoutHeight()};
  auto* ui = scriptObject ? scriptObject->GetComponent<UIScript>() : nullptr;
  auto* combo = scriptObject ? scriptObject->GetComponent<ComboBehaviour>() : nullptr;
  auto* victory = scriptObject ? scriptObject->GetComponent<VictoryPanelBehaviour>() : nullptr;
  auto* fail = scriptObject ? scriptObject->GetComponent<FailPanelBehaviour>() : nullptr;
  auto* mascot = scriptObject ? scriptObject->GetComponent<Animations>() : nullptr;
  auto* quit = Ensure<QuitModelingButton>(scriptObject);

  BuildCameraHelpers(mainCamera);
  if (!uiCanvas) return;

  BuildIndicators(uiCanvas, s, ui, combo, victory);
  GameObject* edge = BuildScreenEdge(uiCanvas);
  if (fail) fail->screenEdge = edge;
  GiveScreenEdge(scriptObject ? scriptObject->GetComponent<Effects>() : nullptr, edge);
  BuildVictoryPanel(uiCanvas, s, victory);
  BuildFailPanel(uiCanvas, s, fail, victory);

  GameObject* peek = BuildPeekingMascot(uiCanvas);
  auto* camera = mainCamera ? mainCamera->GetComponent<sb::Camera>() : nullptr;
  // The field of view the opening zoom ends at (the fail drive leaves it so).
  float fov = camera ? camera->fieldOfView : 60.0f;
  if (s.W / s.H > kWideAspect) fov += (s.W / s.H - kWideAspect) * kWideZoom;
  GameObject* encourage = BuildEncouragingMascot(s, fov);
  if (mascot) {
    mascot->mascotEdgePeekAni = peek;
    mascot->mascotEncourageAni = encourage;
    mascot->canvas = uiCanvas;
    mascot->mirroredPeek = art::MascotPeekSprite(256, true);
  }

  GameObject* loading = BuildLoadingIndicator(uiCanvas, s);
  if (quit) quit->loadingIndicator = loading;
  // The home button: the scene's own when it has made one (then bound here unless it is bound already),
  // otherwise made here.
  if (GameObject* home = FindUnder(uiCanvas, "HomeButton")) {
    if (auto* b = home->GetComponent<sb::Button>(); b && quit && b->onClick.listenerCount() == 0) {
      sb::Handle<QuitModelingButton> q = quit;
      b->onClick.AddListener([q] {
        if (q) q->Quit(false);
      });
    }
  } else {
    BuildHomeButton(uiCanvas, s, quit);
  }
  // The corner buttons keep to the top right corner at every size: home, and the practice skip under it.
  if (GameObject* home = FindUnder(uiCanvas, "HomeButton")) {
    auto* stay = Ensure<HomeButtonStay>(home);
    if (GameObject* skip = FindUnder(uiCanvas, "NextLevelButton")) stay->nextLevelRect = skip;
  }
  BuildVictoryVeil(uiCanvas);
  BuildWorldPath(uiCanvas, scriptObject);
}

}  // namespace scenes
