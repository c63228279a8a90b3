#include "scoring/UIScript.hpp"

#include "presentation/FollowsScreen.hpp"

#include <algorithm>
#include <cmath>

#include "core/Data.hpp"
#include "guidance/HintSystem.hpp"

namespace {

constexpr float kPi = sb::Mathf::PI;
constexpr int kPulseFrames = 30;
constexpr float kPulseGrowth = 0.35f;
constexpr float kQuietStart = 0.5f;  // seconds of a level in which the texts do not pulse
constexpr float kFadeWait = 0.1f;
constexpr float kFadeStep = 0.025f;
const sb::Color kPulseTextColor{1, 1, 1, 0.5f};

// The remainder as the game's arithmetic has it: the sign of the dividend (-1 mod 6 is -1).
int Mod(int a, int b) { return b == 0 ? 0 : a % b; }

void SetAlpha(sb::Image* image, float a) {
  if (image) image->color.a = a;
}

}  // namespace

void UIScript::Awake() { textSize = static_cast<int>(presentation::LayoutHeight()) / 15; }

sb::Image* UIScript::ComboRing() const {
  sb::GameObject* banner = comboBanner.get();
  return banner ? banner->GetComponentInChildren<sb::Image>(true) : nullptr;
}

void UIScript::Start() {
  if (Data::editorMode) return;
  if (comboBanner) comboBanner->SetActive(true);
  if (sb::Image* ring = ComboRing()) ring->fillAmount = 0;
  if (mistakesBanner) mistakesBanner->fillAmount = 0;
  if (comboTxt) comboTxt->fontSize = textSize;
  if (comboTxtShadow) comboTxtShadow->fontSize = textSize;
  LayOutComboSegments();
}

void UIScript::LayOutComboSegments() {
  sb::GameObject* holder = comboSegments.get();
  if (!holder || holder->transform().childCount() == 0) return;
  sb::GameObject* notch = holder->transform().GetChild(0)->gameObject();
  auto* holderRect = holder->GetComponent<sb::RectTransform>();
  const float radius = holderRect ? holderRect->width() / 2 : 0;
  const int d = std::max(Data::comboDiv, 1);
  for (int k = 0; k < d; ++k) {
    sb::GameObject* n = k == 0 ? notch : sb::Instantiate(notch, &holder->transform(), false);
    n->name = "Notch" + std::to_string(k);
    // Clockwise from the top, where the ring starts filling.
    const float degrees = 90.0f - 360.0f * static_cast<float>(k) / static_cast<float>(d);
    if (auto* rt = n->GetComponent<sb::RectTransform>())
      rt->SetAnchoredPosition(
          {radius * std::cos(degrees * sb::Mathf::Deg2Rad), radius * std::sin(degrees * sb::Mathf::Deg2Rad)});
    n->transform().SetLocalEulerAngles({0, 0, degrees - 90.0f});
    n->SetActive(true);
  }
}

void UIScript::SetComboText(const std::string& line) {
  if (comboTxt) comboTxt->text = line;
  if (comboTxtShadow) comboTxtShadow->text = line;
}

void UIScript::SetComboTextColor(sb::Color col, bool additive) {
  if (!comboTxt) return;
  if (additive) {
    sb::Color& c = comboTxt->color;
    c = {c.r + col.r, c.g + col.g, c.b + col.b, c.a + col.a};
  } else {
    comboTxt->color = col;
  }
}

// ---- the combo ring

void UIScript::AdjustCombo(int dir) {
  if (dir < 0) ++drops_;
  StartRoutine(ComboRingRoutine(dir >= 0));
}

sb::Routine UIScript::ComboRingRoutine(bool correct) {
  const int c = Data::Combo;
  const int d = std::max(Data::comboDiv, 1);
  const int drops = drops_;
  float f = static_cast<float>(Mod(c - 1, d)) / static_cast<float>(d);
  if (!correct || Mod(c, d) == 1) f = 0;
  sb::Image* ring = ComboRing();
  if (!ring) co_return;
  sb::Handle<sb::Image> ringRef = ring;
  if (!correct) {
    ring->fillAmount = 0;
    co_return;
  }
  // The next segment fills over about ten frames.
  for (float t = 0; t <= 1; t += 0.1f) {
    // A mistake meanwhile has emptied the ring: this segment must not come back.
    if (!ringRef || drops_ != drops) co_return;
    ringRef->fillAmount = f + (0.1f + t) / static_cast<float>(d);
    co_await sb::WaitForEndOfFrame{};
  }
  if (c == 0 || Mod(c, d) != 0) co_return;

  // A full ring fades out, unless the combo goes on meanwhile (then it gives its alpha back).
  co_await sb::WaitForSeconds{kFadeWait};
  if (!ringRef) co_return;
  const float a = ringRef->color.a;
  float taken = 0;
  while (a - taken > 0) {
    if (!ringRef) co_return;
    if (Data::Combo != c) {
      ringRef->color.a = a;
      co_return;
    }
    taken += kFadeStep;
    ringRef->color.a = a - taken;
    co_await sb::WaitForEndOfFrame{};
  }
  if (!ringRef) co_return;
  ringRef->fillAmount = 0;
  ringRef->color.a = a;
}

// ---- the mistakes ring

void UIScript::SetMistakes() {
  if (Data::Mistakes <= 0) return;
  if (mistakesBanner) mistakesBanner->gameObject()->SetActive(true);
  if (mistakesTrack) mistakesTrack->SetActive(true);
  StartRoutine(MistakesFill());
  AdjustText(mistTxt, false);
}

sb::Routine UIScript::MistakesFill() {
  if (!mistakesBanner) co_return;
  // The ring fills to the mistakes made, one fifth each with five allowed, from wherever it stands now: a
  // mistake that comes while the ring is still filling for the one before ends at its own share, not short of
  // it. The newest fill takes over from an older one still running.
  const int fill = ++mistakesFills_;
  const float g = mistakesBanner->fillAmount;
  StartRoutine(Blink());
  const float max = static_cast<float>(std::max(Data::maxMistakes, 1));
  const float to = std::clamp(static_cast<float>(Data::Mistakes) / max, 0.0f, 1.0f);
  for (float a = 0; a <= 1.1f; a += 0.1f) {
    if (!mistakesBanner || fill != mistakesFills_) co_return;
    mistakesBanner->fillAmount = g + (to - g) * std::min(a, 1.0f);
    co_await sb::WaitForEndOfFrame{};
  }
  if (!mistakesBanner || fill != mistakesFills_) co_return;
  mistakesBanner->fillAmount = Data::Mistakes == Data::maxMistakes ? 1.0f : to;
}

sb::Routine UIScript::Blink() {
  for (int i = 1; i <= kPulseFrames; ++i) {
    if (!mistakesBanner) co_return;
    mistakesBanner->color.a = 0.5f + 0.5f * std::sin(static_cast<float>(i) * kPi / kPulseFrames);
    co_await sb::WaitForEndOfFrame{};
  }
}

// ---- the text pulse

void UIScript::AdjustText(sb::Handle<sb::Text> text, bool combo) {
  if (Data::editorMode || !text) return;
  // The first half second of a level stays quiet (the rings are set up then).
  if (Data::hints && Data::hints->time < kQuietStart) return;
  StartRoutine(TextPulse(text, combo));
}

sb::Routine UIScript::TextPulse(sb::Handle<sb::Text> text, bool combo) {
  if (combo) {
    text->text = std::to_string(Data::Combo);
  } else {
    const int left = Data::maxMistakes - Data::Mistakes;
    text->text = left < 0 ? "0" : std::to_string(left);
  }
  text->color = kPulseTextColor;
  sb::Transform* parent = text->transform().parent();
  sb::Handle<sb::Image> holder = parent ? parent->gameObject()->GetComponent<sb::Image>() : nullptr;
  SetAlpha(holder.get(), 0.5f);
  if (combo && Mod(Data::Combo, std::max(Data::comboDiv, 1)) != 0) co_return;
  for (int i = 1; i <= kPulseFrames; ++i) {
    if (!text) co_return;
    const float s = std::sin(static_cast<float>(i) * kPi / kPulseFrames);
    SetAlpha(holder.get(), 0.5f + 0.5f * s);
    text->fontSize = static_cast<int>((1 + kPulseGrowth * s) * static_cast<float>(textSize));
    co_await sb::WaitForEndOfFrame{};
  }
}
