// The game's look in one calm picture, and the renderer's measuring scene. The player-selection scene stands on
// the calm picture: the deep-blue space backdrop with stars, a 5 x 5 grid of rounded tiles and a few bevelled
// blocks in friendly colours casting a soft shadow, seen on the right half of the screen.
//
// The measuring scene (--bench-scene) is the heavy form: 300 blocks on a 10 x 10 grid, shadows, light shafts
// and a full interface.
#include "art/Textures.hpp"
#include "platform/Platform.hpp"
#include "presentation/MusicScript.hpp"
#include "scenes/GameScenes.hpp"

#include <algorithm>
#include <string>

namespace scenes {

namespace {

using namespace sb;

// Friendly block colours: tomato, sunflower, sky, leaf, tangerine, lilac.
const Color kBlockColors[] = {{0.96f, 0.38f, 0.36f}, {1.0f, 0.80f, 0.26f}, {0.33f, 0.62f, 1.0f},
                              {0.42f, 0.84f, 0.44f}, {1.0f, 0.58f, 0.22f}, {0.72f, 0.52f, 0.96f}};
// The grid cells: a soft periwinkle, light enough to read against the deep blue.
const Color kTileColor{0.60f, 0.68f, 0.94f};
constexpr float kTileTop = 0.1f;     // the tile mesh's top face: blocks stand on it
constexpr float kTileScale = 0.94f;  // a thin gap of space between neighbouring cells

struct Look {
  std::shared_ptr<Material> tile;
  std::vector<std::shared_ptr<Material>> blocks;
};

Look MakeLook() {
  Look look;
  look.tile = Material::Create(ShaderKind::Tile, kTileColor);
  look.tile->name = "Tile";
  look.tile->SetFloat("_Glossiness", 0.2f);
  auto bevel = art::BevelNormalMap(128);
  auto grain = art::SoftGrain(128, 7, 0.035f);
  for (Color c : kBlockColors) {
    auto m = Material::Create(ShaderKind::Standard, c);
    m->name = "Block";
    m->SetTexture("_BumpMap", bevel);
    m->SetTexture("_DetailAlbedoMap", grain);
    m->SetFloat("_Glossiness", 0.45f);
    look.blocks.push_back(m);
  }
  return look;
}

GameObject* MakeCameraAndLight(float distance, float shift = 0) {
  auto* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  auto* c = cam->AddComponent<Camera>();
  c->fieldOfView = 45;
  c->clearFlags = Camera::Clear::SpaceBackdrop;
  // A sideways shift of the camera and of the point it looks at moves the grid across the screen.
  cam->transform().SetPosition({shift, distance * 0.86f, -distance});
  cam->transform().LookAt(Vector3{shift, 0.35f, 0.4f});

  auto* sun = GameObject::Create("Sun");
  sun->tag = "SceneLight";
  auto* l = sun->AddComponent<Light>();
  l->type = LightType::Directional;
  l->color = {1.0f, 0.96f, 0.90f};
  l->intensity = 1.1f;
  l->shadows = LightShadows::Soft;
  l->shadowStrength = 0.7f;
  sun->transform().SetEulerAngles({50, 62, 0});
  return cam;
}

void MakeGrid(const Look& look, int n) {
  auto* grid = GameObject::Create("Grid");
  float half = (n - 1) * 0.5f;
  for (int x = 0; x < n; ++x)
    for (int z = 0; z < n; ++z) {
      auto* t = GameObject::Create("grid_X" + std::to_string(x) + "_Z" + std::to_string(z), &grid->transform());
      t->transform().SetLocalPosition({x - half, 0, z - half});
      t->transform().SetLocalScale({kTileScale, 1, kTileScale});
      auto* r = t->AddComponent<MeshRenderer>();
      r->mesh = Meshes::Tile();
      r->sharedMaterial = look.tile;
      r->shadowCastingMode = ShadowCastingMode::Off;
    }
}

GameObject* MakeBlock(const Look& look, Transform* parent, int n, int x, int y, int z, int color) {
  float half = (n - 1) * 0.5f;
  auto* b = GameObject::Create("Block", parent);
  b->transform().SetLocalPosition({x - half, kTileTop + 0.5f + y, z - half});
  b->transform().SetLocalScale(Vector3(0.96f));
  auto* r = b->AddComponent<MeshRenderer>();
  r->mesh = Meshes::BevelledCube();
  r->sharedMaterial = look.blocks[color % look.blocks.size()];
  b->AddComponent<BoxCollider>();
  return b;
}

// The interface of the measuring scene: corner buttons, a score ring, a panel with texts.
void MakeInterface() {
  const float H = static_cast<float>(Screen::height());
  auto* canvas = CreateCanvas("Canvas");
  const float S = static_cast<float>(static_cast<int>(0.17f * H));
  auto star = Sprite::Create(art::StarIcon(128));
  for (int i = 0; i < 4; ++i) {
    auto* b = CreateUiObject("CornerButton" + std::to_string(i), canvas);
    auto* rt = b->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = {S * 0.7f, S * 0.7f};
    rt->SetAnchoredPosition({S * (0.5f + i * 0.85f), -S * 1.3f});
    auto* img = b->AddComponent<Image>();
    img->color = kBlockColors[i];
    img->cornerRadius = S * 0.2f;
    b->AddComponent<Button>();
    auto* ic = CreateUiObject("Icon", b);
    ic->GetComponent<RectTransform>()->Stretch({8, 8}, {-8, -8});
    auto* im = ic->AddComponent<Image>();
    im->sprite = star;
  }
  auto* ring = CreateUiObject("ComboRing", canvas);
  auto* rrt = ring->GetComponent<RectTransform>();
  rrt->anchorMin = rrt->anchorMax = {1, 1};
  rrt->sizeDelta = {S, S};
  rrt->SetAnchoredPosition({-S, -S * 1.3f});
  auto* ri = ring->AddComponent<Image>();
  ri->sprite = star;
  ri->color = {1, 0.85f, 0.3f, 1};
  ri->type = Image::Type::Filled;
  ri->fillAmount = 0.6f;
  auto* panel = CreateUiObject("Panel", canvas);
  auto* pr = panel->GetComponent<RectTransform>();
  pr->anchorMin = pr->anchorMax = {0, 0};
  pr->pivot = {0, 0};
  pr->sizeDelta = {H * 0.6f, H * 0.3f};
  pr->SetAnchoredPosition({H * 0.05f, H * 0.05f});
  auto* pi = panel->AddComponent<Image>();
  pi->color = {0.1f, 0.14f, 0.35f, 0.75f};
  pi->cornerRadius = H * 0.03f;
  for (int i = 0; i < 3; ++i) {
    auto* t = CreateUiObject("Line" + std::to_string(i), panel);
    auto* rt = t->GetComponent<RectTransform>();
    rt->anchorMin = {0, 1 - (i + 1) / 3.0f};
    rt->anchorMax = {1, 1 - i / 3.0f};
    rt->sizeDelta = {-H * 0.04f, 0};
    auto* tx = t->AddComponent<Text>();
    const char* lines[] = {"Taso 3 · Nivel 3", "Tähdet: 12", "¡Muy bien! Hienoa!"};
    tx->text = lines[i];
    tx->fontSize = static_cast<int>(H / 22);
    tx->color = Color::white();
    tx->alignment = TextAnchor::MiddleLeft;
  }
}

// The little house of the calm picture: a red and yellow wall, a blue corner with a green block on top, an
// orange one standing apart.
void MakeHouse(const Look& look) {
  struct B {
    int x, y, z, c;
  };
  const B blocks[] = {{1, 0, 1, 0}, {2, 0, 1, 1}, {3, 0, 1, 2}, {3, 0, 2, 2}, {3, 1, 2, 3}, {1, 0, 3, 4}, {0, 0, 0, 5}};
  auto* model = GameObject::Create("Model");
  for (const B& b : blocks) MakeBlock(look, &model->transform(), 5, b.x, b.y, b.z, b.c);
}

// The scenery stands to the right of the drum of players: the camera looks past the grid's left.
// On a screen held upright the house moves back and towards the middle, so it stays whole in the narrow view.
constexpr float kSceneryDistance = 8.4f;
constexpr float kSceneryShift = -2.9f;
constexpr float kSceneryWideAspect = 16.0f / 9.0f;
constexpr float kSceneryUprightAspect = 0.9f;

}  // namespace

GameObject* BuildPickerScenery() {
  Look look = MakeLook();
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, Screen::height()));
  const float narrow = std::clamp(aspect / kSceneryWideAspect, 0.0f, 1.0f);
  GameObject* cam = MakeCameraAndLight(kSceneryDistance * std::max(1.0f, kSceneryUprightAspect / aspect),
                                       kSceneryShift * narrow);
  MakeGrid(look, 5);
  MakeHouse(look);
  return cam;
}

void BuildStandInScene() {
  Look look = MakeLook();
  MusicScript::CreateMusicObject();  // the music starts with the first scene and plays on through the others
  MakeCameraAndLight(11.5f);
  Camera::main()->lightShaftIntensity = 1.5f;
  MakeGrid(look, 10);
  auto* model = GameObject::Create("Model");
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x)
      for (int z = 0; z < 10; ++z) MakeBlock(look, &model->transform(), 10, x, y, z, x + z + y);
  MakeInterface();
}

}  // namespace scenes
