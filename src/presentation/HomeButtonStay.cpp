#include "presentation/HomeButtonStay.hpp"

#include "platform/ui/Ui.hpp"

namespace {

void Put(sb::GameObject* o, const HomeButtonStay::Place& p) {
  auto* rt = o ? o->GetComponent<sb::RectTransform>() : nullptr;
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = p.anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = p.size;
  rt->SetAnchoredPosition(p.position);
}

}  // namespace

HomeButtonStay::Layout HomeButtonStay::Compute(float W, float H, float L, bool withSettings, float practiceSize,
                                               size_t comboCount) {
  Layout out;
  const int S = static_cast<int>(0.13f * L);
  const int D = static_cast<int>(0.1f * static_cast<float>(S));
  out.S = S;
  out.D = D;
  const float s = static_cast<float>(S), d = static_cast<float>(D);
  if (withSettings) {
    // Home, settings and practice in a row from the corner; the practice button is wider and moves further left.
    Place* row[] = {&out.home, &out.settings, &out.practice};
    for (int i = 0; i < 3; ++i) {
      float x = -static_cast<float>(i) * (s + 2 * d) - 0.5f * s - d;
      if (i == 2) x -= (practiceSize - 1) * 0.5f * s;
      row[i]->position = {static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(-d - 0.5f * s))};
      row[i]->size = {s, 2 * s};
    }
    out.practice.size = {static_cast<float>(static_cast<int>(practiceSize * s)), s};
    out.practiceFontSize = static_cast<int>(L / 18);
    const float FW = static_cast<float>(static_cast<int>(3 * s)), FH = static_cast<float>(static_cast<int>(0.6f * s));
    out.feedback = {{1, 0}, {-d - 0.5f * FW, 0.5f * FH + d}, {FW, FH}};
    const float Q = static_cast<float>(static_cast<int>(L / 13));
    out.info = {{1, 1}, {-s - 2 * d - Q / 2, -d - Q / 2}, {Q, Q}};
  } else {
    const float tall = static_cast<float>(static_cast<int>(1.5f * s));
    const float B = static_cast<float>(-S / 2);
    const float x = static_cast<float>(static_cast<int>(B - 0.013f * L));
    // The home button is as high as it is wide: its picture is round, and a box 1.5 S high at this place would
    // reach off the top of the screen and over the next-level button under it.
    out.home = {{1, 1}, {x, static_cast<float>(static_cast<int>(B - 0.013f * L))}, {s, s}};
    out.medals = {{1, 1}, {x, static_cast<float>(static_cast<int>(B - 0.026f * L - s))}, {s, tall}};
    out.nextLevel = {{1, 1}, {static_cast<float>(-S / 2 - D), static_cast<float>(static_cast<int>(-2 * d - 1.5f * s))},
                     {s, s}};
    const float C = static_cast<float>(static_cast<int>(0.8f * s));
    for (size_t i = 0; i < comboCount; ++i) {
      if (i < 3)
        out.combo.push_back({{1, 1}, {-3 * d - 1.5f * C - static_cast<float>(static_cast<int>(0.2f * C)), -d - 0.5f * C},
                             {C, C}});
      else
        out.combo.push_back({{1, 1}, {0, 0}, {W / 8, H / 10}});
    }
    if (!out.combo.empty()) out.combo[0].position.y += static_cast<float>(static_cast<int>(0.005f * L));
    // Wider than 1.5 : 1 (as a ratio of floats: 16:9 is wider), the replay button's box grows from the left.
    const float aspect = W / std::max(H, 1.0f);
    if (aspect > 1.5f) out.replayAnchorGrowth = (aspect - 1.3333334f) * 0.09f;
  }
  return out;
}

void HomeButtonStay::Apply() {
  const float W = presentation::ScreenW(), H = presentation::ScreenH(), L = presentation::LayoutHeight();
  const Layout l = Compute(W, H, L, static_cast<bool>(settingsButton), practiceButtonSize, comboItems.size());
  Put(gameObject(), l.home);
  if (settingsButton) {
    Put(settingsButton.get(), l.settings);
    if (customModeButton) {
      Put(customModeButton.get(), l.practice);
      int texts = 0;
      for (sb::Text* t : customModeButton->GetComponentsInChildren<sb::Text>())
        if (texts++ < 2) t->fontSize = l.practiceFontSize;
    }
    Put(feedBackRect.get(), l.feedback);
    Put(infoRect.get(), l.info);
    return;
  }
  Put(achievementsButton.get(), l.medals);
  Put(nextLevelRect.get(), l.nextLevel);
  for (size_t i = 0; i < comboItems.size() && i < l.combo.size(); ++i) Put(comboItems[i].get(), l.combo[i]);
  if (auto* rt = replayRect ? replayRect->GetComponent<sb::RectTransform>() : nullptr) {
    if (!replayKept_) {
      replayAnchorMinX_ = rt->anchorMin.x;
      replayKept_ = true;
    }
    rt->anchorMin.x = replayAnchorMinX_ + l.replayAnchorGrowth;  // from its own place, however often it is laid out
  }
}
