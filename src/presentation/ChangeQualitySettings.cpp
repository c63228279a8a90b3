/*
 * Builds a one-button canvas at start and lets the button switch the quality level, with the label
 * showing the level the engine reports afterwards.
 */
#include "presentation/ChangeQualitySettings.hpp"

std::string ChangeQualitySettings::LevelName(int level) {
  static const char* const kNames[] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  // A level outside 0 to 5 is shown as its number, so 7 gives "7".
  return level >= 0 && level < 6 ? kNames[level] : std::to_string(level);
}

void ChangeQualitySettings::Start() {
  if (!kShown) return;
  const float W = static_cast<float>(std::max(1, sb::Screen::width()));
  const float H = static_cast<float>(std::max(1, sb::Screen::height()));
  sb::GameObject* canvas = sb::CreateCanvas("QualityCanvas", sb::Canvas::RenderMode::Overlay, 100);
  sb::GameObject* b = sb::CreateUiObject("QualityButton", canvas);
  auto* rt = b->GetComponent<sb::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};  // measured from the top left, as the tool draws
  rt->pivot = {0, 1};
  rt->sizeDelta = {0.125f * W, 0.125f * H};
  // The y is negative because the anchor is the top edge: 800 pixels high gives 100 down.
  rt->SetAnchoredPosition({0.375f * W, -0.125f * H});
  b->AddComponent<sb::Image>()->color = {0.2f, 0.2f, 0.2f, 0.85f};
  // The listener holds a handle, so a press after this component is gone does nothing.
  sb::Handle<ChangeQualitySettings> self = this;
  b->AddComponent<sb::Button>()->onClick.AddListener([self] {
    if (self) self->Press();
  });
  sb::GameObject* t = sb::CreateUiObject("Label", b);
  t->GetComponent<sb::RectTransform>()->Stretch();
  auto* text = t->AddComponent<sb::Text>();
  text->text = LevelName(sb::QualitySettings::GetQualityLevel());
  text->fontSize = static_cast<int>(H / 40);
  text->color = sb::Color::white();
  text->alignment = sb::TextAnchor::MiddleCenter;
  label_ = text;
}

void ChangeQualitySettings::Press() {
  sb::QualitySettings::SetQualityLevel(index);
  // The index is the level the next press will set, not the current one.
  index = index == 0 ? 1 : 0;
  if (label_) label_->text = LevelName(sb::QualitySettings::GetQualityLevel());
}
