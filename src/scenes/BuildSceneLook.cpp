#include "scenes/BuildSceneLook.hpp"

#include "presentation/FollowsScreen.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "art/BlockStyles.hpp"
#include "art/Icons.hpp"
#include "art/panels/PanelArt.hpp"
#include "art/SceneArt.hpp"
#include "core/Data.hpp"
#include "core/GridClick.hpp"
#include "core/ObjectClick.hpp"
#include "core/PieceInfo.hpp"
#include "core/PiecesList.hpp"

namespace scenes::look {

namespace {

using sb::Color;
using sb::GameObject;
using sb::Vector2;
using sb::Vector3;

// ---- scene values of the light and the backdrop ----

// The sun stands high, behind the player's right shoulder: faces turned to the camera are lit, and each block's
// soft shadow falls behind it onto the grid, where the child sees it.
constexpr Vector3 kSunAngles{52, -28, 0};
constexpr Color kSunColour{1.0f, 0.97f, 0.92f, 1};
constexpr float kSunIntensity = 1.0f;
// Shadows soft and light: they ground the blocks without dark holes.
constexpr float kShadowStrength = 0.42f;
// Ambient light from the sky (cool) and from below (a faint violet), so no face is ever black.
constexpr Color kAmbientSky{0.44f, 0.5f, 0.7f, 1};
constexpr Color kAmbientGround{0.24f, 0.22f, 0.32f, 1};

// The usual level's camera, for placing the far planets of the backdrop.
constexpr Vector3 kBackdropCameraAt{0, 12, -1.5f};
constexpr float kBackdropCameraPitch = 67;
constexpr float kBackdropFieldOfView = 49;  // after the opening zoom on a 16:9 screen
constexpr float kBackdropAspect = 16.0f / 9.0f;
constexpr float kBackdropDistance = 70;
constexpr float kPlanetSize = 11;  // diameters: about a fifth and a twelfth of the view's height
constexpr float kMoonSize = 4.5f;
constexpr Color kPlanetTint{0.85f, 0.85f, 0.88f, 1};  // far things a little dimmer than the blocks

// ---- scene values of the buttons (fractions of the screen height) ----

constexpr float kMarginFraction = 0.03f;       // between a button and the screen edge
constexpr float kCheckButtonFraction = 0.24f;  // the big one: the most important press of a level
constexpr float kLayerButtonFraction = 0.15f;  // big enough for a small finger
constexpr float kHomeButtonFraction = 0.13f;   // the corner buttons' size
constexpr float kIconFraction = 0.56f;         // of its button
constexpr Color kCheckColour{0.3f, 0.8f, 0.38f, 1};
constexpr Color kLayerColour{0.42f, 0.52f, 1.0f, 1};
constexpr Color kHomeColour{1.0f, 0.62f, 0.28f, 1};
constexpr Color kSkipColour{0.7f, 0.5f, 1.0f, 1};
constexpr Color kClearColour{0.6f, 0.64f, 0.8f, 1};  // quiet: a button to find when wanted, not to press by chance
constexpr float kClearButtonFraction = 0.09f;

// The opening sparkles: a burst of little stars where the grid stands.
constexpr int kSparkleCount = 22;
constexpr float kSparkleSeconds = 1.9f;
constexpr float kSparkleReach = 3.0f;  // world units they fly out to
constexpr float kSparkleLift = 2.0f;   // towards the camera, so the grid never hides them
constexpr float kSparkleSize = 1.3f;
constexpr Color kSparkleColours[] = {{1.0f, 0.92f, 0.4f, 1}, {0.55f, 0.9f, 1.0f, 1}, {1.0f, 0.6f, 0.85f, 1}};

GameObject* Hidden(GameObject* holder, const std::string& name) {
  GameObject* t = GameObject::Create(name, &holder->transform());
  return t;
}

sb::MeshRenderer* AddMesh(GameObject* o, std::shared_ptr<sb::Mesh> mesh, std::shared_ptr<sb::Material> material) {
  auto* r = o->AddComponent<sb::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = std::move(material);
  return r;
}

// ---- look-only components ----

// A plate under the target model, so the model to copy stands apart from the player's grid. It is made once
// the start-up has built the target (its grid tells how big the plate must be), as a child of the target, so it
// turns, sinks and goes with it.
class TargetPlate : public sb::Behaviour<TargetPlate> {
 public:
  void Start() override {
    GameObject* info = Data::infoModel.get();
    if (!info) return;
    sb::Transform* grid = info->transform().Find("Grid");
    if (!grid || grid->childCount() == 0) return;
    // The cells' spread in the target's own space.
    Vector3 lo{1e9f}, hi{-1e9f};
    for (GameObject* cell : grid->children()) {
      const Vector3 p = info->transform().InverseTransformPoint(cell->transform().position());
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // In the symmetry exercise the plate stops at the symmetry line, which runs half a cell from the target.
    const float cellSize = Data::symmetryMode ? 1.0f : 0.5f;
    const float edge = cellSize * (0.5f + (Data::symmetryMode ? kPlateMarginBySymmetryLine : kPlateMargin));
    const float w = hi.x - lo.x + 2 * edge, d = hi.z - lo.z + 2 * edge;
    GameObject* plate = GameObject::Create("TargetPlate", &info->transform());
    plate->transform().SetLocalPosition({(lo.x + hi.x) / 2, lo.y - 0.07f, (lo.z + hi.z) / 2});
    auto material = sb::Material::Create(sb::ShaderKind::Tile, kPlateColour);
    material->name = "TargetPlate";
    material->SetMainTexture(art::PlateTexture());
    auto* r = AddMesh(plate, art::PlateMesh(w, d), material);
    r->shadowCastingMode = sb::ShadowCastingMode::Off;
  }
  bool WantsUpdate() const override { return false; }
};

// The opening burst of stars: little stars fly out from the middle, grow, and fade.
class OpeningSparkles : public sb::Behaviour<OpeningSparkles> {
 public:
  void Start() override {
    auto sprite = art::GlowStarSprite(64);
    for (int i = 0; i < kSparkleCount; ++i) {
      GameObject* s = GameObject::Create("Sparkle", &transform());
      // Face the camera: this object looks at it, and a sprite shows its face towards -z.
      s->transform().SetLocalRotation(sb::Quat::Euler(0, 180, 0));
      auto* r = s->AddComponent<sb::SpriteRenderer>();
      r->sprite = sprite;
      r->color = kSparkleColours[i % 3];
      r->shadowCastingMode = sb::ShadowCastingMode::Off;
      r->receiveShadows = false;
      const float a = 6.2831853f * (static_cast<float>(i) + 0.37f * static_cast<float>(i % 3)) / kSparkleCount;
      const float reach = kSparkleReach * (0.55f + 0.45f * static_cast<float>((i * 7) % 5) / 4.0f);
      sparkles_.push_back({sb::Handle<sb::SpriteRenderer>(r), Vector2{std::cos(a), std::sin(a)} * reach});
    }
    Step(0);
  }
  void Update() override {
    time_ += sb::Time::deltaTime();
    Step(time_);
  }

 private:
  struct Sparkle {
    sb::Handle<sb::SpriteRenderer> r;
    Vector2 to;
  };
  void Step(float t) {
    const float k = std::clamp(t / kSparkleSeconds, 0.0f, 1.0f);
    const float out = 1 - (1 - k) * (1 - k);  // fast at first, gently slowing
    for (Sparkle& s : sparkles_) {
      if (!s.r) continue;
      GameObject* o = s.r->gameObject();
      o->transform().SetLocalPosition({s.to.x * out, s.to.y * out, kSparkleLift});
      const float size = kSparkleSize * std::sin(std::min(1.0f, k * 1.15f) * 3.1415926f) + 0.05f;
      o->transform().SetLocalScale({size, size, size});
      Color c = s.r->color;
      c.a = 1 - k * k;
      s.r->color = c;
    }
  }
  std::vector<Sparkle> sparkles_;
  float time_ = 0;
};

}  // namespace

Templates MakeTemplates(GameObject* pieceHolder) {
  Templates t;
  // Templates wait in a hidden holder: they are active themselves, so a copy comes out shown, but nothing of
  // them is drawn, tapped or found by name while they wait.
  GameObject* holder = GameObject::Create("Templates", &pieceHolder->transform());
  holder->SetActive(false);

  // Materials shared by every copy: the shop's style changes every block at once.
  t.blockMaterial = sb::Material::Create(sb::ShaderKind::Standard, kFirstBlockColour);
  t.blockMaterial->name = "Block";
  t.blockMaterial->SetFloat("_Glossiness", kBlockGloss);
  if (!art::BlockTextures().empty()) t.blockMaterial->SetMainTexture(art::BlockTextures()[0]);
  if (!art::SurfaceNormalMaps().empty()) t.blockMaterial->SetTexture("_BumpMap", art::SurfaceNormalMaps()[0]);
  if (!art::SurfaceDetailTextures().empty())
    t.blockMaterial->SetTexture("_DetailAlbedoMap", art::SurfaceDetailTextures()[0]);
  t.tileMaterial = sb::Material::Create(sb::ShaderKind::Tile, kTileColour);
  t.tileMaterial->name = "GridTile";
  t.tileMaterial->SetMainTexture(art::CellTileTexture());

  // The grid cell: a rounded tile that answers taps.
  t.cell = Hidden(holder, "GridCell");
  t.cell->transform().SetPosition({0, kCellTemplateY, 0});
  {
    auto* r = AddMesh(t.cell, art::CellTileMesh(), t.tileMaterial);
    r->shadowCastingMode = sb::ShadowCastingMode::Off;
    t.cell->AddComponent<PieceInfo>()->pieceID = 0;
    t.cell->AddComponent<GridClick>();
    auto* box = t.cell->AddComponent<sb::BoxCollider>();
    // The whole tile and a little above it, so a tap near its rim still lands.
    box->size = {art::kCellMeshSide, 0.2f, art::kCellMeshSide};
    box->center = {0, art::kCellHeight - 0.1f, 0};
  }

  // The block: a softly bevelled cube in the chosen style.
  t.block = Hidden(holder, "Block");
  t.block->tag = "ModelPiece";
  t.block->transform().SetLocalScale({kBlockScale, kBlockScale, kBlockScale});
  {
    AddMesh(t.block, art::BlockMesh(), t.blockMaterial);
    t.block->AddComponent<PieceInfo>()->pieceID = 2;
    t.block->AddComponent<ObjectClick>();
    t.block->AddComponent<sb::BoxCollider>();  // the unit cube, scaled with the block
    t.block->AddComponent<sb::Rigidbody>();
  }

  t.gridParent = Hidden(holder, "GridParent");
  t.gridParent->tag = "GridParent";
  t.pieceParent = Hidden(holder, "PiecesParent");
  t.pieceParent->tag = "PiecesParent";
  t.layerParent = Hidden(holder, "LayerParent");

  // The symmetry line: a glowing bar, laid along the grid's depth by the symmetry set-up.
  t.separationLine = Hidden(holder, "SymmetryLine");
  {
    auto material = sb::Material::Create(sb::ShaderKind::Unlit, kSymmetryLineColour);
    material->name = "SymmetryLine";
    auto* r = AddMesh(t.separationLine, art::SymmetryBarMesh(), material);
    r->shadowCastingMode = sb::ShadowCastingMode::Off;
    r->receiveShadows = false;
  }

  // The orientation mark: a warm jewel in front of the grid and of the target.
  t.dirSpot = Hidden(holder, "DirSpot");
  t.dirSpot->transform().SetLocalScale({kGemScale, kGemScale, kGemScale});
  {
    auto material = sb::Material::Create(sb::ShaderKind::Standard, kGemColour);
    material->name = "Gem";
    material->SetFloat("_Glossiness", 0.8f);
    material->SetColor("_EmissionColor", {0.3f, 0.12f, 0.0f, 1});
    AddMesh(t.dirSpot, art::GemMesh(), material);
  }

  t.starSystem = Hidden(holder, "OpeningStars");
  t.starSystem->AddComponent<OpeningSparkles>();

  if (auto* list = pieceHolder->GetComponent<PiecesList>()) {
    list->Pieces.assign(3, sb::GameObjectRef());
    list->Pieces[0] = t.cell;
    list->Pieces[2] = t.block;
  }
  return t;
}

GameObject* MakeSceneLight() {
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform().SetEulerAngles(kSunAngles);
  auto* light = sun->AddComponent<sb::Light>();
  light->type = sb::LightType::Directional;
  light->color = kSunColour;
  light->intensity = kSunIntensity;
  light->shadows = sb::LightShadows::Soft;
  light->shadowStrength = kShadowStrength;
  sb::RenderSettings::SetAmbient(kAmbientSky, kAmbientGround);
  return sun;
}

// Where a point of the view lies, far away, as the camera of a usual level sees it (its place changes a little
// from level to level; so far out that makes no difference). Viewport x, y in 0..1.
Vector3 FarInView(float vx, float vy) {
  const float halfHeight = std::tan(kBackdropFieldOfView * 0.5f * sb::Mathf::Deg2Rad);
  const Vector3 dir =
      sb::Vec::Normalize({(2 * vx - 1) * halfHeight * kBackdropAspect, (2 * vy - 1) * halfHeight, 1.0f});
  const sb::Quaternion turn = sb::Quat::Euler(kBackdropCameraPitch, 0, 0);
  return kBackdropCameraAt + (turn * dir) * kBackdropDistance;
}

void MakeBackdrop(sb::Camera* mainCamera) {
  if (mainCamera) mainCamera->clearFlags = sb::Camera::Clear::SpaceBackdrop;
  // The camera looks down at the grid, so the far planets float deep below it, placed where the view has room
  // for them: between the layer buttons and the counters at the top, and at the right edge.
  GameObject* backdrop = GameObject::Create("Backdrop");
  auto planetMaterial = [](std::shared_ptr<sb::Texture> tex) {
    auto m = sb::Material::Create(sb::ShaderKind::Standard, kPlanetTint);
    m->SetMainTexture(std::move(tex));
    m->SetColor("_EmissionColor", {0.12f, 0.1f, 0.16f, 1});  // never quite dark on its night side
    return m;
  };
  auto quiet = [](sb::MeshRenderer* r) {
    r->shadowCastingMode = sb::ShadowCastingMode::Off;
    r->receiveShadows = false;
  };
  GameObject* planet = GameObject::Create("BandedPlanet", &backdrop->transform());
  planet->transform().SetPosition(FarInView(0.3f, 0.84f));
  planet->transform().SetLocalScale({kPlanetSize, kPlanetSize, kPlanetSize});
  // Its poles up and down as the camera sees it, so its bands run across, a little aslant.
  planet->transform().SetEulerAngles({kBackdropCameraPitch, 0, 14});
  quiet(AddMesh(planet, sb::Meshes::Sphere(), planetMaterial(art::BandedPlanetTexture())));
  GameObject* moon = GameObject::Create("Moon", &backdrop->transform());
  moon->transform().SetPosition(FarInView(0.93f, 0.6f));
  moon->transform().SetLocalScale({kMoonSize, kMoonSize, kMoonSize});
  quiet(AddMesh(moon, sb::Meshes::Sphere(), planetMaterial(art::MoonTexture())));
}

void AddTargetPlate(GameObject* controller) {
  if (controller) controller->AddComponent<TargetPlate>();
}

GameObject* MakeRoundButton(const std::string& name, GameObject* parent, art::Icon icon, Color colour, float sizePx,
                            std::function<void()> onClick) {
  GameObject* b = sb::CreateUiObject(name, parent);
  auto* rt = b->GetComponent<sb::RectTransform>();
  rt->sizeDelta = {sizePx, sizePx};
  auto* img = b->AddComponent<sb::Image>();
  img->sprite = art::RoundButtonSprite(art::PictureSizeFor(sizePx));
  img->color = colour;
  img->preserveAspect = true;
  auto* button = b->AddComponent<sb::Button>();
  button->colors.highlightedColor = {1.0f, 1.0f, 1.0f, 1};
  button->colors.pressedColor = {0.82f, 0.82f, 0.86f, 1};
  if (onClick) button->onClick.AddListener(std::move(onClick));

  GameObject* i = sb::CreateUiObject("Icon", b);
  auto* irt = i->GetComponent<sb::RectTransform>();
  // On the button's face, which sits a little above the middle (its lip shows below).
  const float half = kIconFraction / 2;
  irt->anchorMin = {0.5f - half, 0.53f - half};
  irt->anchorMax = {0.5f + half, 0.53f + half};
  irt->sizeDelta = {0, 0};
  irt->SetAnchoredPosition({0, 0});
  auto* iimg = i->AddComponent<sb::Image>();
  iimg->sprite = art::IconSprite(icon, art::PictureSizeFor(sizePx * kIconFraction));
  iimg->preserveAspect = true;
  iimg->raycastTarget = false;
  return b;
}

Buttons MakeButtons(GameObject* canvas, const ButtonHandlers& h) {
  Buttons out;
  // Sizes follow the layout height (the screen's height, or its width on a screen held upright); the interface
  // canvas's scaler keeps them in step when the screen changes shape.
  const float H = presentation::LayoutHeight();
  const float margin = std::floor(kMarginFraction * H);

  // The check button stands in the bottom right corner, square on every screen.
  const float check = std::floor(kCheckButtonFraction * H);
  out.check = MakeRoundButton("CheckButton", canvas, art::Icon::Check, kCheckColour, check, h.check);
  {
    auto* rt = out.check->GetComponent<sb::RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 0};
    rt->pivot = {1, 0};
    rt->sizeDelta = {check, check};
    rt->SetAnchoredPosition({-margin, margin});
  }

  const float s = std::floor(kLayerButtonFraction * H);
  out.layerUp = MakeRoundButton("LayerUpButton", canvas, art::Icon::ArrowUp, kLayerColour, s, h.layerUp);
  out.layerDown = MakeRoundButton("LayerDownButton", canvas, art::Icon::ArrowDown, kLayerColour, s, h.layerDown);
  for (auto [button, dir] : {std::pair{out.layerUp, 1.0f}, std::pair{out.layerDown, -1.0f}}) {
    auto* rt = button->GetComponent<sb::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    rt->SetAnchoredPosition({margin + s / 2, dir * (s / 2 + margin / 2)});
  }

  // The home button in the top right corner, where the corner-button layout puts it.
  const float S = std::floor(kHomeButtonFraction * H);
  if (h.home) {
    out.home = MakeRoundButton("HomeButton", canvas, art::Icon::Home, kHomeColour, S, h.home);
    auto* rt = out.home->GetComponent<sb::RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    const float at = std::floor(-S / 2 - 0.013f * H);
    rt->SetAnchoredPosition({at, at});
  }

  // The clear button (start the level afresh): small, in the bottom left corner under the layer buttons, with
  // the round arrow of the replay button.
  if (h.clear) {
    const float c = std::floor(kClearButtonFraction * H);
    out.clear = MakeRoundButton("ClearButton", canvas, art::Icon::Home, kClearColour, c, h.clear);
    if (sb::Transform* icon = out.clear->transform().Find("Icon"))
      if (auto* img = icon->gameObject()->GetComponent<sb::Image>())
        img->sprite = art::PanelIconSprite(art::PanelIcon::Replay, art::PictureSizeFor(c * kIconFraction));
    auto* rt = out.clear->GetComponent<sb::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->SetAnchoredPosition({margin + s / 2, margin + c / 2});
  }
  return out;
}

GameObject* MakeSkipButton(GameObject* canvas, std::function<void()> onClick) {
  const float H = presentation::LayoutHeight();
  const float margin = std::floor(kMarginFraction * H), s = std::floor(kHomeButtonFraction * H);
  GameObject* b = MakeRoundButton("NextLevelButton", canvas, art::Icon::Skip, kSkipColour, s, std::move(onClick));
  auto* rt = b->GetComponent<sb::RectTransform>();
  rt->anchorMin = rt->anchorMax = {1, 0};
  rt->SetAnchoredPosition({-margin - kCheckButtonFraction * H / 2, 2 * margin + kCheckButtonFraction * H + s / 2});
  return b;
}

}  // namespace scenes::look
