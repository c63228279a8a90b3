/*
 * Creates and places UI elements, fits text to its box, and keeps built elements in proportion
 * when the window changes. Callers multiply their fractions by Unit() once, while building;
 * KeepInUnits then attaches a FollowUnit, which compares the current unit with the built one and
 * scales the element by their ratio. Elements are therefore placed first and handed to KeepInUnits
 * afterwards. RoundButton and VeilAround are put together from the smaller helpers.
 */
#include "scenes/SettingsPanelKit.hpp"

#include <algorithm>
#include <cmath>

#include "art/Icons.hpp"
#include "platform/render/Font.hpp"

namespace scenes::kit {

namespace {
constexpr float kIconFraction = 0.56f;  // of its button, as on the scene's other buttons
constexpr float kNarrowest = 1.05f;     // the panels are at most this many units wide
// FitText goes no lower than this, so a very long text can still be wider than its box.
constexpr int kSmallestFont = 10;
}  // namespace

// At 1920x1080 the height is the smaller value and the unit is 1080. At 1080x1920 it is 0.96 *
// 1080 / 1.05, rounded down to 987, so a panel 1.05 units wide takes 96% of the width.
float Unit() {
  const float w = static_cast<float>(std::max(1, sb::Screen::width()));
  const float h = static_cast<float>(std::max(1, sb::Screen::height()));
  return std::floor(std::min(h, 0.96f * w / kNarrowest));
}

sb::GameObject* Element(const std::string& name, sb::GameObject* parent) { return sb::CreateUiObject(name, parent); }

// The element must already have a RectTransform. Both anchors are the same point, so sizeDelta is
// the element's real size, which FitText relies on when it reads the width.
void Place(sb::GameObject* o, sb::Vector2 anchor, sb::Vector2 pivot, sb::Vector2 position, sb::Vector2 size) {
  auto* rt = o->GetComponent<sb::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
}

sb::Image* AddImage(sb::GameObject* o, std::shared_ptr<sb::Sprite> sprite, sb::Color colour, bool takesPresses) {
  auto* img = o->AddComponent<sb::Image>();
  img->sprite = std::move(sprite);
  img->color = colour;
  img->preserveAspect = true;
  img->raycastTarget = takesPresses;
  return img;
}

// Wrapping is off because FitText measures the text as a single line.
sb::Text* AddText(sb::GameObject* o, int size, sb::Color colour, sb::TextAnchor alignment) {
  auto* t = o->AddComponent<sb::Text>();
  t->fontSize = size;
  t->color = colour;
  t->bold = true;
  t->wrap = false;
  t->alignment = alignment;
  return t;
}

void FitText(sb::Text* t, int maxPx) {
  if (!t) return;
  auto* rt = t->gameObject()->GetComponent<sb::RectTransform>();
  const float width = rt ? rt->sizeDelta.x : 0;
  // Back to the full size first, so a text that was shrunk for a long word grows again for a short
  // one. An empty text or a box without width keeps this size.
  t->fontSize = maxPx;
  if (width <= 0 || t->text.empty()) return;
  sb::text::Font* font = sb::text::Font::Default();
  sb::TextStyle style;
  style.bold = t->bold;
  style.wrap = false;
  auto measure = [&](int px) {
    // Without a font the width is estimated at 0.6 of the size per character. Decoding first makes
    // a letter of several bytes count once.
    if (!font) return static_cast<float>(sb::text::DecodeUtf8(t->text).size()) * static_cast<float>(px) * 0.6f;
    style.fontSizePx = px;
    return font->Measure(t->text, style).x;
  };
  const float w = measure(maxPx);
  if (w <= width) return;
  // Starts from the proportional size: 54 px measuring 400 in a box of 300 gives 40. Width does
  // not shrink exactly with the size, so the loop then steps down until the text fits.
  int px = std::max(kSmallestFont, static_cast<int>(std::floor(static_cast<float>(maxPx) * width / w)));
  while (px > kSmallestFont && measure(px) > width) --px;
  t->fontSize = px;
}

sb::GameObject* RoundButton(const std::string& name, sb::GameObject* parent, std::shared_ptr<sb::Sprite> icon,
                            sb::Color colour, float size, std::function<void()> onClick) {
  sb::GameObject* b = Element(name, parent);
  // Centred on the parent for now; callers move it afterwards.
  Place(b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
  AddImage(b, art::RoundButtonSprite(art::PictureSizeFor(size)), colour, true);
  auto* button = b->AddComponent<sb::Button>();
  button->colors.highlightedColor = {1, 1, 1, 1};
  button->colors.pressedColor = {0.82f, 0.82f, 0.86f, 1};
  button->onClick.AddListener(std::move(onClick));
  sb::GameObject* i = Element("Icon", b);
  // On the face, which sits a little above the middle (its lip shows below).
  Place(i, {0.5f, 0.53f}, {0.5f, 0.5f}, {0, 0}, {size * kIconFraction, size * kIconFraction});
  AddImage(i, std::move(icon), sb::Color::white());
  return b;
}

// The holder has the card's size and centre, and the strips are placed from its middle, so scaling
// the holder moves all four together. For a card of 1000 by 905 the inset is 131, which leaves an
// opening of 738 by 643.
sb::GameObject* VeilAround(sb::GameObject* parent, sb::Vector2 cardSize, sb::Color colour) {
  sb::GameObject* holder = Element("Veil", parent);
  Place(holder, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, cardSize);
  // The panel card's see-through edge: its soft shadow and its rounded corners (a tenth of its shorter side), and
  // a little more.
  const float inset = std::ceil(0.14f * std::min(cardSize.x, cardSize.y) + 4);
  // Far more than the screen needs, so the strips still reach past its edges when the window grows
  // or the holder is scaled down.
  const float far = 4 * static_cast<float>(std::max({sb::Screen::width(), sb::Screen::height(), 1}));
  const float hx = cardSize.x / 2 - inset, hy = cardSize.y / 2 - inset;
  struct Strip {
    const char* name;
    sb::Vector2 pivot, at, size;
  };
  // The top and bottom strips run the full width, while the side strips fill only the height
  // between them. They meet without overlapping, as an overlap would show as a darker patch.
  const Strip strips[] = {
      {"VeilTop", {0.5f, 0}, {0, hy}, {2 * far, far}},
      {"VeilBottom", {0.5f, 1}, {0, -hy}, {2 * far, far}},
      {"VeilLeft", {1, 0.5f}, {-hx, 0}, {far, 2 * hy}},
      {"VeilRight", {0, 0.5f}, {hx, 0}, {far, 2 * hy}},
  };
  for (const Strip& st : strips) {
    sb::GameObject* o = Element(st.name, holder);
    Place(o, {0.5f, 0.5f}, st.pivot, st.at, st.size);
    auto* img = o->AddComponent<sb::Image>();
    img->color = colour;
    img->raycastTarget = true;
  }
  return holder;
}

void FollowUnit::Start() {
  // Where the scene left it once it stood (a scene may move an element after it was built).
  if (auto* rt = gameObject()->GetComponent<sb::RectTransform>()) builtPosition = rt->anchoredPosition() * (builtUnit / shownUnit);
}

// Scale and position are worked out from the built values, not from the last ones, so repeated
// resizes add up no error. From 1080 to 720 the factor is two thirds. Any other scale set on the
// element is overwritten.
void FollowUnit::Update() {
  const float now = Unit();
  if (now == shownUnit || builtUnit <= 0) return;
  shownUnit = now;
  const float k = now / builtUnit;
  transform().SetLocalScale({k, k, 1});
  if (auto* rt = gameObject()->GetComponent<sb::RectTransform>()) rt->SetAnchoredPosition(builtPosition * k);
}

// Use it on an element or on one of its parents, not both, or the scales would multiply.
void KeepInUnits(sb::GameObject* element) {
  if (!element) return;
  auto* f = element->AddComponent<FollowUnit>();
  f->builtUnit = f->shownUnit = Unit();
  if (auto* rt = element->GetComponent<sb::RectTransform>()) f->builtPosition = rt->anchoredPosition();
}

}  // namespace scenes::kit
