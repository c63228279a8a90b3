/*
 * Dresses the building blocks in the colour, texture and surface the player's inventory has in
 * use, and runs the store where other styles are offered. ApplyShop rebuilds the item lists with
 * ItemOptions and passes the chosen indices to ChangePieceOptions, which writes them into the
 * blocks' shared material. ViewStore sets the scene, then DrawItems builds one column per kind and
 * AppearStore grows it into view; ReDrawStore empties the store and goes through ViewStore again.
 * The lists must be filled before ItemCount, Price or the selected indices mean anything, so both
 * paths call ItemOptions first. Flags such as storeOpen, planetShown and moved keep the one-time
 * steps from being repeated by a redraw.
 */
#include "rewards/ShopBehaviour.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "core/Data.hpp"
#include "core/PiecesList.hpp"
#include "presentation/Effects.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/PlayerInfo.hpp"
#include "rewards/ShopCatalogue.hpp"
#include "rewards/ShopPickerBehaviour.hpp"
#include "rewards/ShopScrollBehaviour.hpp"
#include "scoring/Animations.hpp"
#include "scoring/UIScript.hpp"
#include "camera/TouchScreenCamera.hpp"

namespace {

constexpr float kPi = 3.14159265f;

// Null and destroyed objects match no prefix, so callers can pass children unchecked. A negated
// test is therefore true for them.
bool Starts(const sb::GameObject* o, std::string_view prefix) {
  return o && !o->IsDestroyed() && std::string_view(o->name).starts_with(prefix);
}

// Looks at direct children only and returns the first match in child order, or null when the
// parent is null or nothing matches.
sb::GameObject* FirstChild(sb::GameObject* parent, std::string_view prefix) {
  if (!parent) return nullptr;
  for (sb::GameObject* c : parent->transform().children())
    if (Starts(c, prefix)) return c;
  return nullptr;
}

float ScreenW() { return static_cast<float>(sb::Screen::width()); }
float ScreenH() { return static_cast<float>(sb::Screen::height()); }

// An index out of range gives element 0 instead of failing, so the list must hold at least one
// element. Callers check the optional lists for emptiness first.
template <class T>
const T& At(const std::vector<T>& v, int i) {
  return v[static_cast<size_t>(i >= 0 && i < static_cast<int>(v.size()) ? i : 0)];
}

}  // namespace

// Price text scales with the screen: a height of 1080 gives a font size of 54, the fraction being
// cut off.
void ShopBehaviour::Awake() { priceSize = static_cast<int>(ScreenH() / 20); }

// Picks up the player from Data on first need and keeps it, so this may return null early on and
// succeed later. Callers test the result each time.
PlayerInfo* ShopBehaviour::Player() {
  if (!pI) pI = Data::pI;
  return pI.get();
}

// ---------------------------------------------------------------- the catalogue and the styles in use

void ShopBehaviour::ItemOptions() {
  // The three lists are rebuilt from scratch, and their sizes are what ItemCount reports and what
  // every later range check relies on.
  colorItem.assign(shop::kColourCount, ColorItem{});
  for (int i = 0; i < shop::kColourCount; ++i) {
    colorItem[static_cast<size_t>(i)].col = shop::Colours()[static_cast<size_t>(i)];
    colorItem[static_cast<size_t>(i)].price = shop::ColourPrice(i);
  }
  textureItem.assign(textures.size(), TextureItem{});
  for (int i = 0; i < static_cast<int>(textures.size()); ++i)
    textureItem[static_cast<size_t>(i)].price = shop::StylePrice(i, static_cast<int>(textures.size()));
  // A surface needs its detail texture too: only as many surfaces as both lists have.
  const size_t surfaces = std::min(normals.size(), normalTextures.size());
  // The shorter list decides: with 5 normal maps and 4 detail textures there are 4 surfaces, and
  // the same index is valid in both lists.
  normalItem.assign(surfaces, NormalItem{});
  for (int i = 0; i < static_cast<int>(surfaces); ++i)
    normalItem[static_cast<size_t>(i)].price = shop::StylePrice(i, static_cast<int>(surfaces));
}

int ShopBehaviour::ItemCount(int kind) const {
  switch (kind) {
    case 0: return static_cast<int>(colorItem.size());
    case 1: return static_cast<int>(textureItem.size());
    case 2: return static_cast<int>(normalItem.size());
    default: return 0;
  }
}

// The main texture for texture t on surface s. The faceMaker is asked only when there are
// surfaces, and when it returns nothing the plain texture t is used. A t out of range becomes 0;
// null comes back only when there are no textures or the stored entry is itself null.
std::shared_ptr<sb::Texture> ShopBehaviour::Face(int t, int s) const {
  if (textures.empty()) return nullptr;
  if (t < 0 || t >= static_cast<int>(textures.size())) t = 0;
  if (faceMaker && !normalItem.empty())
    if (auto f = faceMaker(t, s)) return f;
  return textures[static_cast<size_t>(t)];
}

int ShopBehaviour::Price(int kind, int i) const {
  // This check also rejects unknown kinds, since ItemCount gives 0 for them; the default branch
  // below is thus reached only by kind 2.
  if (i < 0 || i >= ItemCount(kind)) return -1;
  switch (kind) {
    case 0: return colorItem[static_cast<size_t>(i)].price;
    case 1: return textureItem[static_cast<size_t>(i)].price;
    default: return normalItem[static_cast<size_t>(i)].price;
  }
}

void ShopBehaviour::CheckItemCase(int& itemCase, int i, int itemIndex) { itemCase = CheckItemCase(i, itemIndex); }

// Here i is the item and itemIndex the kind, the reverse of the order ItemCase takes them in. As
// DrawItems uses the result, 2 is in use, 1 is owned and 0 is still to be bought; without a player
// everything counts as 0.
int ShopBehaviour::CheckItemCase(int i, int itemIndex) {
  PlayerInfo* p = Player();
  return p ? shop::ItemCase(p->Inventory, itemIndex, i) : 0;
}

void ShopBehaviour::ApplyShop(bool immediate) {
  if (Data::editorMode) return;
  // Must come before the loop below, because InUse is given the list sizes.
  ItemOptions();
  PlayerInfo* p = Player();
  for (int k = 0; k < shop::kKinds; ++k)
    selected[static_cast<size_t>(k)] = p ? shop::InUse(p->Inventory, k, ItemCount(k)) : 0;
  chosenColID = selected[0];
  // The practice options may show other styles; everywhere else the blocks wear the styles the child chose.
  std::array<int, 3> show = selected;
  // Only the local copy is replaced: selected keeps the player's own choice, so the override
  // changes the blocks' look and not what counts as chosen.
  if (p && p->customShop && p->customMode) show = p->overRideShop;
  ChangePieceOptions(show[0], show[1], show[2], immediate);
}

// Reaches the material through the third entry of the piece list and changes it in place, so
// whatever shares that material changes with it. It returns without touching anything when the
// holder, the piece, its renderer or the colour list is not there yet.
void ShopBehaviour::ChangePieceOptions(int colorID, int textID, int normalID, bool immediate) {
  if (!Data::pieceHolder) return;
  auto* list = Data::pieceHolder->GetComponent<PiecesList>();
  if (!list || list->Pieces.size() < 3 || !list->Pieces[2]) return;
  rend = list->Pieces[2]->GetComponentInChildren<sb::Renderer>(true);
  if (!rend || !rend->sharedMaterial || colorItem.empty()) return;
  // Indices from outside (the practice options, a hand-edited file) fall back to the first style.
  if (colorID < 0 || colorID >= ItemCount(0)) colorID = 0;
  // With an empty list even index 0 is out of range, so the fallback alone is not enough; the
  // emptiness checks further down protect the texture and surface lookups.
  if (textID < 0 || textID >= ItemCount(1)) textID = 0;
  if (normalID < 0 || normalID >= ItemCount(2)) normalID = 0;
  sb::Material& m = *rend->sharedMaterial;
  const sb::Color col = colorItem[static_cast<size_t>(colorID)].col;
  if (immediate)
    m.SetColor(col);
  else
    StartRoutine(SmoothColorChange(col));
  if (!normalItem.empty()) {
    m.SetTexture("_DetailAlbedoMap", normalTextures[static_cast<size_t>(normalID)]);
    m.SetTexture("_BumpMap", normals[static_cast<size_t>(normalID)]);
  }
  if (!textureItem.empty()) m.SetMainTexture(Face(textID, normalID));
  const sb::Color light = colorItem[static_cast<size_t>(colorID)].lightCol;
  // The sum of squares tests for a colour that is practically zero (length under 0.00001). Such a
  // colour leaves the effects' emission as it was.
  if (light.r * light.r + light.g * light.g + light.b * light.b + light.a * light.a >= 1e-10f && Data::effects)
    Data::effects->emissionColor = light;
  sb::Debug::Log("Block style: colour " + std::to_string(colorID) + ", texture " + std::to_string(textID) +
                 ", surface " + std::to_string(normalID));
}

// Blends in a straight line from the current colour to the new one, one step a frame. With 60
// cycles, step 15 has t = 0.25, and the last step has t = 1 and so lands on the new colour.
sb::Routine ShopBehaviour::SmoothColorChange(sb::Color newColor) {
  const int cycles = std::max(1, Data::Frames(60));
  // A handle of its own keeps the fade on the renderer it began with even if rend is set again
  // meanwhile. It is tested each frame because the renderer may be gone after a wait.
  sb::Handle<sb::Renderer> r = rend;
  if (!r || !r->sharedMaterial) co_return;
  const sb::Color start = r->sharedMaterial->color();
  for (int i = 1; i <= cycles; ++i) {
    if (!r || !r->sharedMaterial) co_return;
    const float t = std::clamp(static_cast<float>(i) / static_cast<float>(cycles), 0.0f, 1.0f);
    r->sharedMaterial->SetColor({start.r + (newColor.r - start.r) * t, start.g + (newColor.g - start.g) * t,
                                 start.b + (newColor.b - start.b) * t, start.a + (newColor.a - start.a) * t});
    co_await sb::WaitForEndOfFrame{};
  }
}

// ---------------------------------------------------------------- the balance

void ShopBehaviour::ShowBalance(int stars) {
  // Only the displayed number is limited to 0 to 10000; the balance itself is untouched, so 12000
  // stars show as 10000.
  if (auto* ui = Data::UIscript.get()) ui->SetComboText(std::to_string(std::clamp(stars, 0, 10000)));
}

void ShopBehaviour::ExtraDiamonds(int amount, bool immediate) { StartRoutine(ExtraDiamondsRoutine(amount, immediate)); }

sb::Routine ShopBehaviour::ExtraDiamondsRoutine(int amount, bool immediate) {
  // The world's stars are in the balance and saved already (with the step that completed the world); here the
  // shown number only catches up with the balance, one star at a time, never past it.
  if (!immediate) co_await sb::WaitForSeconds{0.6f};
  PlayerInfo* p = Player();
  if (!p) co_return;
  int shown = p->Stars - amount;
  if (diamondText) {
    try {
      shown = std::stoi(diamondText->text);
    } catch (const std::exception&) {
    }
  }
  // Counting starts from the number on screen, held between the balance before the gain and the
  // balance now. With 25 stars, an amount of 5 and "22" on screen it starts at 22 and takes three
  // steps; with "7" it starts at 20. Text that is not a number leaves the start at balance minus
  // amount.
  shown = std::clamp(shown, std::max(0, p->Stars - amount), std::max(0, p->Stars));
  ShowBalance(shown);
  for (int i = 0; i < amount && diamondText; ++i) {
    p = Player();
    if (!p || shown >= p->Stars) break;
    if (auto* s = Data::sounds.get()) s->Effects(5);
    co_await sb::WaitForSeconds{0.08f};
    // The player is fetched again after the wait, and the balance is read afresh, so a change
    // during the count is respected.
    p = Player();
    if (!p) co_return;
    shown = std::min(shown + 1, p->Stars);
    ShowBalance(shown);
  }
  // Brings the display to the exact balance even when the loop stopped early or never ran.
  if ((p = Player())) ShowBalance(p->Stars);
}

// ---------------------------------------------------------------- the store

void ShopBehaviour::ReDrawStore() { StartRoutine(ReDrawRoutine()); }

sb::Routine ShopBehaviour::ReDrawRoutine() {
  if (sb::GameObject* panel = shopPanel.get()) {
    // The loop runs over a copy of the child list because destroying children may alter the
    // original. Children named "Load..." and "Line..." stay; the lines are the ones AppearLines
    // stretches.
    for (sb::GameObject* c : std::vector<sb::GameObject*>(panel->transform().children()))
      if (!Starts(c, "Load") && !Starts(c, "Line")) sb::Destroy(c);
  }
  // The items go at once (their preview materials with them): nothing can tap an old item from here on.
  for (auto& item : shopItems)
    if (item) sb::Destroy(item.get());
  shopItems.clear();
  if (sb::GameObject* c3 = Data::canvas3D.get())
    for (sb::GameObject* c : std::vector<sb::GameObject*>(c3->transform().children()))
      if (Starts(c, "Shop")) sb::Destroy(c);
  index = 0;
  // Two frames pass between clearing the old items and building the new ones.
  co_await sb::WaitForEndOfFrame{};
  co_await sb::WaitForEndOfFrame{};
  ViewStore();
}

// Serves both the first opening and every redraw. Steps that must happen once are guarded by
// flags, while the item lists, the selection and the items are made anew each time.
void ShopBehaviour::ViewStore() {
  const bool first = !storeOpen;
  storeOpen = true;
  if (first) sb::Debug::Log("Shop: open");
  if (first)
    if (sb::GameObject* camObj = Data::mainCamera.get())
      if (auto* cam = camObj->GetComponent<sb::Camera>()) {
        // The store covers the level: only the starry sky is drawn behind it, without the grid, the shadows and
        // the light shafts, which the child cannot see there.
        cam->cullingMask = 0;
        cam->lightShaftIntensity = 0;
      }
  if (sb::GameObject* m = Data::model.get()) m->SetActive(false);
  if (sb::GameObject* m = Data::infoModel.get()) m->SetActive(false);
  // The rotation is relative, so without this flag each redraw would tilt the light another 25
  // further.
  if (!lightAdjusted) {
    lightAdjusted = true;
    if (sb::GameObject* light = sb::GameObject::FindWithTag("SceneLight")) {
      if (auto* l = light->GetComponent<sb::Light>()) l->intensity = 1.2f;
      light->transform().Rotate(sb::Vector3{1, 0, 0}, -25, sb::Transform::Space::Self);
    }
  }
  if (!planetShown) {
    HideGems();
    // The building controls rest while the store is open: only the store, the balance, home and the medals.
    if (sb::GameObject* canvas = Data::canvas.get())
      for (const char* name : {"LayerUpButton", "LayerDownButton", "ClearButton", "CheckButton", "SkipButton",
                               "TrackOfComboRing", "ComboBanner", "TrackOfMistakesRing", "MistakesBanner"})
        if (sb::Transform* t = canvas->transform().Find(name)) t->gameObject()->SetActive(false);
    StartRoutine(ShowPlanet());
  }
  if (!moved) StartRoutine(ModelPiece());
  if (previewCube) StartRoutine(ProlongedRotate(previewCube));
  // Called for its side effect: it fills pI, which the code below and DrawItems read directly.
  Player();
  if (sb::GameObject* panel = shopPanel.get()) panel->SetActive(true);
  // Once the flight is done, a redraw no longer brings the proceed button back.
  if (proceedButton && !Data::scriptObject->GetComponent<Animations>()->flightDone) proceedButton->SetActive(true);
  ItemOptions();
  for (int k = 0; k < shop::kKinds; ++k)
    selected[static_cast<size_t>(k)] = pI ? shop::InUse(pI->Inventory, k, ItemCount(k)) : 0;
  chosenColID = selected[0];
  shopItems.reserve(static_cast<size_t>(ItemCount(0) + ItemCount(1) + ItemCount(2)));
  // Comes after the selection is set, since the previews in each column are drawn with the chosen
  // colour, texture and surface.
  for (int k = 0; k < shop::kKinds; ++k) DrawItems(k, ItemCount(k));
  buyLock = false;
  if (auto* cam = Data::touchScreenCamera.get()) cam->SetEnabled(false);
  if (auto* scroll = GetComponent<ShopScrollBehaviour>()) {
    scroll->SetEnabled(true);
    // The pickers sit on the items just created, so they can be gathered only after DrawItems.
    scroll->GatherPickers();
  }
}

// Builds the column for kind k with n items from the template, then hands it to AppearStore. Each
// item's look follows from its state: in use, owned, affordable or too dear.
void ShopBehaviour::DrawItems(int k, int n) {
  const float W = ScreenW(), H = ScreenH();
  // Screens wider than 3:2 get taller items and rows further apart. For example 1920 by 1080
  // (1.78) is wide and 1024 by 768 (1.33) is not.
  wideScreen = W / H > 1.5f;
  const float h = wideScreen ? 0.125f * H : 0.1f * H;
  const float r = wideScreen ? 0.17f : 0.15f;
  // Kept as fractions of the screen height, the same measures that place the rows below.
  y_Size = h / H;
  y_Offset = r;
  itemSize[static_cast<size_t>(k)] = static_cast<float>(n);
  sb::GameObject* canvas = Data::canvas3D.get();
  sb::GameObject* tmpl = itemTemplate.get();
  if (!canvas || !tmpl) return;
  std::vector<sb::GameObjectRef> column;
  for (int i = 0; i < n; ++i) {
    sb::GameObject* item = sb::Instantiate(tmpl, &canvas->transform(), false);
    item->name = "ShopItem_" + std::to_string(k) + "_" + std::to_string(i);
    item->SetActive(true);
    auto* rt = item->GetComponent<sb::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = {0.17f * W, h};
    // Measured from the top left corner: columns sit at 0.12, 0.37 and 0.62 of the width, and rows
    // go downwards. On a wide screen row 2 is at 0.12 + 2 * 0.17 = 0.46 of the height.
    rt->SetAnchoredPosition({(0.12f + 0.25f * static_cast<float>(k)) * W, (-0.12f - r * static_cast<float>(i)) * H});
    const int state = CheckItemCase(i, k);
    auto* picker = item->GetComponent<ShopPickerBehaviour>();
    if (picker) {
      // Packs state, kind and item into one number: item 7 of kind 2 that is owned gets 7 + 10000
      // + 2000 + 1000 = 13007. The parts stay separable only while a column has fewer than 1000
      // items.
      picker->ID = i + state * 10000 + k * 1000 + 1000;
      picker->pI = pI;
      picker->shop = this;
    }
    if (auto* b = item->GetComponent<sb::Button>()) b->colors.pressedColor = pressedColor;
    auto* img = item->GetComponent<sb::Image>();
    sb::GameObject* price = nullptr;
    for (sb::GameObject* c : item->transform().children()) {
      if (Starts(c, "Price")) price = c;
    }
    if (state == 2) {
      if (img) {
        if (shopBorderThick) img->sprite = shopBorderThick;
        img->color = chosenColor;
      }
    } else if (state == 1) {
      if (img) img->color = ownedCol;
    } else {
      const int cost = Price(k, i);
      if (picker) picker->price = cost;
      // A balance equal to the cost is enough to buy. Without a player the item is shown as too
      // dear.
      const bool dear = !pI || pI->Stars < cost;
      if (price) {
        for (auto* t : price->GetComponentsInChildren<sb::Text>(true)) {
          t->fontSize = priceSize;
          t->text = std::to_string(cost);
          // The shadow copy of the price keeps its own colour, but takes the same size and text so
          // that the two stay aligned.
          if (t->gameObject()->name.find("Shadow") == std::string::npos)
            t->color = dear ? unAvailablePriceColor : availablePriceColor;
        }
      }
      if (dear) {
        if (img) img->color = unavailableColor;
        for (sb::GameObject* c : item->transform().children()) {
          if (Starts(c, "Lock")) c->SetActive(true);
          if (Starts(c, "Collectible"))
            if (auto* ci = c->GetComponent<sb::Image>()) ci->color = {1, 1, 1, 0.5f};
        }
      } else {
        if (img) img->color = availableColor;
        StartRoutine(MagnifyBriefly(item));
      }
    }
    // A copy of the child list again, as the price may be destroyed inside the loop. Owned items
    // and those in use lose their price and swap the collectible's picture for a check mark, grey
    // for owned and green for in use.
    for (sb::GameObject* c : std::vector<sb::GameObject*>(item->transform().children())) {
      if (Starts(c, "Item")) ShopItemVisualProperties(c, item, k, i);
      if (state != 0) {
        if (Starts(c, "Collectible"))
          if (auto* ci = c->GetComponent<sb::Image>()) {
            if (checkMark) ci->sprite = checkMark;
            ci->color = state == 1 ? sb::Color{0.5f, 0.5f, 0.5f, 1} : sb::Color{0.2f, 1, 0.2f, 1};
          }
        if (Starts(c, "Price")) sb::Destroy(c);
      }
    }
    shopItems.emplace_back(item);
    column.emplace_back(item);
    ++index;
  }
  StartRoutine(AppearStore(std::move(column)));
}

// Previews the block as it would look with this one style swapped in: a texture is shown in the
// chosen colour on the chosen surface, a surface in the chosen colour with the chosen texture. The
// colour column changes the colour alone.
void ShopBehaviour::ShopItemVisualProperties(sb::GameObject* cube, sb::GameObject* item, int k, int i) {
  (void)item;
  if (auto* picker = item->GetComponent<ShopPickerBehaviour>()) picker->StartRotate(cube);
  const float s = (wideScreen ? 0.1f : 0.09f) * ScreenH();
  // Only the first child is scaled, by a tenth of the screen height on wide screens: 108 at a
  // height of 1080.
  if (!cube->transform().children().empty()) cube->transform().children().front()->transform().SetLocalScale({s, s, s});
  auto* r = cube->GetComponentInChildren<sb::Renderer>(true);
  if (!r) return;
  // The item's own copy of the block material, tinted and textured for this style; it goes with the item.
  sb::Material* m = r->material();
  if (!m) return;
  const sb::Color tint = At(colorItem, chosenColID).col;
  switch (k) {
    case 0:
      m->SetColor(At(colorItem, i).col);
      break;
    case 1:
      m->SetColor(tint);
      if (!textures.empty()) m->SetMainTexture(Face(i, selected[2]));
      break;
    default:
      m->SetColor(tint);
      if (!normalItem.empty()) {
        m->SetTexture("_BumpMap", At(normals, i));
        m->SetTexture("_DetailAlbedoMap", At(normalTextures, i));
        m->SetMainTexture(Face(selected[1], i));
      }
      break;
  }
}

// Switches the objects off rather than destroying them, and looks only at the canvas's direct
// children and those of the success panel.
void ShopBehaviour::HideGems() {
  sb::GameObject* canvas = Data::canvas.get();
  if (!canvas) return;
  for (sb::GameObject* c : canvas->transform().children()) {
    if (Starts(c, "SuccessPanel"))
      for (sb::GameObject* s : c->transform().children())
        if (Starts(s, "Star") || Starts(s, "Replay")) s->SetActive(false);
    if (Starts(c, "Mistake")) c->SetActive(false);
  }
}

sb::Routine ShopBehaviour::ShowPlanet() {
  // Set before the first wait, so that a ViewStore during the pause does not start this a second
  // time. The ship is shifted relative to where it stands, and a second run would shift it again.
  planetShown = true;
  co_await sb::WaitForSeconds{0.05f};
  sb::GameObject* progress = FirstChild(Data::canvas.get(), "Progress");
  if (!progress) co_return;
  // Only the planet reached stays, with Kip's ship on it, up at the right beside the big cube.
  sb::GameObject* planet = nullptr;
  for (sb::GameObject* c : progress->transform().children())
    if (Starts(c, "Start")) planet = c;
  for (sb::GameObject* c : progress->transform().children())
    if (c != planet) c->SetActive(false);
  if (!planet) co_return;
  sb::GameObject* ship = nullptr;
  for (sb::GameObject* c : planet->transform().children())
    if (Starts(c, "Space")) ship = c;
  // With no ship found, every child of the planet is switched off.
  for (sb::GameObject* c : planet->transform().children())
    if (c != ship) c->SetActive(false);
  progress->SetActive(true);
  planet->SetActive(true);
  const float W = ScreenW(), H = ScreenH();
  if (auto* prt = progress->GetComponent<sb::RectTransform>()) {
    // Stretches the progress object over its whole parent, so that the planet's anchors below are
    // fractions of that full area.
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 1};
    prt->SetOffsetMin({0, 0});
    prt->SetOffsetMax({0, 0});
  }
  if (auto* rt = planet->GetComponent<sb::RectTransform>()) {
    // Up at the right, clear of the medal button above it and of the big cube below it.
    rt->anchorMin = {0.74f, 0.62f};
    rt->anchorMax = {0.74f, 0.62f};
    const float side = 0.16f * H;
    rt->sizeDelta = {side, side};
    rt->SetAnchoredPosition({0, 0});
  }
  planet->transform().SetLocalScale({1, 1, 1});
  if (ship) {
    ship->SetActive(true);
    ship->transform().Translate(sb::Vector3{0.005f * W, -0.02f * H, 0});
    if (auto* a = GetComponent<Animations>()) a->SendSpaceShip(ship);
  }
}

// Places the big preview cube and then turns it a little each frame for as long as it exists. The
// moved flag keeps a redraw from starting a second loop, which would double the speed.
sb::Routine ShopBehaviour::ModelPiece() {
  moved = true;
  sb::GameObjectRef cube = previewCube;
  if (!cube) co_return;
  const float W = ScreenW(), H = ScreenH();
  cube->SetActive(true);
  // A quarter of the screen height in whole numbers, reduced on narrower screens: 1080 gives 270
  // on a wide screen, while 1024 by 768 gives 192 * 0.8 = 153.6.
  float c = static_cast<float>(static_cast<int>(H) / 4);
  if (W / H < 1.5f) c *= 0.8f;
  cube->transform().SetLocalScale({c, c, c});
  if (auto* rt = cube->GetComponent<sb::RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->SetAnchoredPosition({0.88f * W, -0.6f * H});
  }
  while (cube) {
    cube->transform().Rotate(sb::Vector3{0.5f, 1, 0}, sb::Transform::Space::Self);
    co_await sb::WaitForEndOfFrame{};
  }
}

// Adds a flourish on top of ModelPiece's steady turning: a spin that swells and fades over m
// frames, with a quicker one and a change of size during the first m2.
sb::Routine ShopBehaviour::ProlongedRotate(sb::GameObjectRef cube) {
  // The pause gives ModelPiece time to set the cube's scale before it is read as the base.
  co_await sb::WaitForSeconds{0.1f};
  const int m = std::max(1, Data::Frames(120)), m2 = std::max(1, Data::Frames(60));
  const sb::Vector3 base = cube ? cube->transform().localScale() : sb::Vector3{1, 1, 1};
  for (int i = 0; i <= m && cube; ++i) {
    const float t = std::sin(static_cast<float>(i) * kPi / static_cast<float>(m));
    cube->transform().Rotate(sb::Vector3{0.75f * t, 1.5f * t, 0}, sb::Transform::Space::Self);
    if (i >= 1 && i <= m2) {
      const float u = std::sin(static_cast<float>(i) * kPi / static_cast<float>(m2));
      cube->transform().Rotate(sb::Vector3{2 * u, 4 * u, 0}, sb::Transform::Space::Self);
      // A full sine wave around the base size: with m2 = 60 the cube is 2.5 larger at frame 15,
      // 2.5 smaller at frame 45 and back to normal at frame 60.
      const float g = 2.5f * std::sin(2 * kPi * static_cast<float>(i) / static_cast<float>(m2));
      cube->transform().SetLocalScale({base.x + g, base.y + g, base.z + g});
    }
    co_await sb::WaitForEndOfFrame{};
  }
  if (cube) cube->transform().SetLocalScale(base);
}

// Grows a column from nothing to full size along a quarter sine, fast at first and slowing towards
// 1. Halfway through the steps the scale is already about 0.71.
sb::Routine ShopBehaviour::AppearStore(std::vector<sb::GameObjectRef> items) {
  if (!linesAppear) StartRoutine(AppearLines());
  const int m = std::max(1, Data::Frames(30));
  for (auto& it : items)
    if (it) it->transform().SetLocalScale({0, 0, 1});
  for (int i = 1; i <= m; ++i) {
    const float s = std::sin(static_cast<float>(i) * kPi / 2 / static_cast<float>(m));
    for (auto& it : items) {
      // One vanished item means the column is being replaced, so the whole routine stops.
      if (!it) co_return;
      const sb::Vector3 sc = it->transform().localScale();
      // An item marked as chosen is left alone, so its scale is not overwritten here.
      if (auto* p = it->GetComponent<ShopPickerBehaviour>(); p && p->chosen) continue;
      it->transform().SetLocalScale({s, s, sc.z});
    }
    co_await sb::WaitForEndOfFrame{};
    co_await sb::WaitForEndOfFrame{};
  }
}

sb::Routine ShopBehaviour::AppearLines() {
  // Marks the lines as shown at the start, so later columns and redraws leave them at full length.
  linesAppear = true;
  std::vector<sb::GameObjectRef> lines;
  if (sb::GameObject* panel = shopPanel.get())
    for (sb::GameObject* c : panel->transform().children())
      if (Starts(c, "Line") && lines.size() < 2) lines.emplace_back(c);
  const int m = std::max(1, Data::Frames(60));
  for (int i = 1; i <= m; ++i) {
    const float s = std::sin(static_cast<float>(i) * kPi / 2 / static_cast<float>(m));
    for (auto& l : lines)
      if (l) l->transform().SetLocalScale({1, s, 1});
    co_await sb::WaitForEndOfFrame{};
  }
}

// Makes an affordable item swell and shrink once. The flag is set only at the end, so items
// started together all pulse, while those drawn after a finished pulse stay still.
sb::Routine ShopBehaviour::MagnifyBriefly(sb::GameObjectRef item) {
  if (haveMagnified) co_return;
  // AppearStore sets the scale outright and would wipe out these small steps, so the pulse waits
  // while the column grows.
  co_await sb::WaitForSeconds{1.5f};
  const int m = std::max(1, Data::Frames(60));
  for (int i = 1; i <= m && item; ++i) {
    // Each step is added to the current scale, and over the full wave the steps cancel out. With m
    // = 60 the item is about 0.14 larger at step 30 and back at its starting size at step 60.
    const float d = 0.0075f * std::sin(2 * kPi * static_cast<float>(i) / static_cast<float>(m));
    const sb::Vector3 s = item->transform().localScale();
    item->transform().SetLocalScale({s.x + d, s.y + d, s.z});
    co_await sb::WaitForEndOfFrame{};
    co_await sb::WaitForEndOfFrame{};
  }
  haveMagnified = true;
}

// Hides the button before the flight starts, so the same button cannot be tapped again while it
// stays hidden.
void ShopBehaviour::ProceedButton() {
  if (sb::GameObject* b = proceedButton.get()) b->SetActive(false);
  sb::Debug::Log("Shop: proceed");
  if (auto* a = GetComponent<Animations>()) a->MascotFlight();
}
