/*
 * Builds round icon buttons from two stacked image elements, and picks a font size by measuring
 * the text once and scaling down in proportion.
 */
#include "playerselect/PickerWidgets.hpp"

#include <algorithm>
#include <cmath>

#include "art/Icons.hpp"
#include "platform/render/Font.hpp"

sb::GameObject* IconRoundButton(const std::string& name, sb::GameObject* parent, std::shared_ptr<sb::Sprite> icon,
                                sb::Color colour, float size, float iconInset, std::function<void()> onClick) {
  sb::GameObject* b = sb::CreateUiObject(name, parent);
  b->GetComponent<sb::RectTransform>()->sizeDelta = {size, size};
  auto* face = b->AddComponent<sb::Image>();
  face->sprite = art::RoundButtonSprite(art::PictureSizeFor(size));
  face->color = colour;
  face->preserveAspect = true;
  b->AddComponent<sb::Button>()->onClick.AddListener(std::move(onClick));
  sb::GameObject* i = sb::CreateUiObject(name + "Icon", b);
  const float inset = size * iconInset;
  // The offsets mirror each other, so the icon stays centred: size 100 with an iconInset of 0.2
  // keeps 20 clear on each side.
  i->GetComponent<sb::RectTransform>()->Stretch({inset, inset}, {-inset, -inset});
  auto* img = i->AddComponent<sb::Image>();
  img->sprite = std::move(icon);
  img->preserveAspect = true;
  // Otherwise the icon, lying over the face, could take the press meant for the button.
  img->raycastTarget = false;
  return b;
}

int FittedFontSize(const std::string& text, int px, float width, bool bold) {
  constexpr int kSmallestFont = 12;
  sb::text::Font* font = sb::text::Font::Default();
  if (!font || text.empty()) return px;
  sb::TextStyle style;
  style.bold = bold;
  style.wrap = false;
  style.fontSizePx = px;
  const float w = font->Measure(text, style).x;
  if (w <= width) return px;
  // Rounds down so the result does not exceed the width: 40 px measuring 400 in a width of 300
  // gives 30. Very long text stops at 12 and may still run over.
  return std::max(kSmallestFont, static_cast<int>(std::floor(static_cast<float>(px) * width / w)));
}
