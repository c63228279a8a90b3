#include "rewards/AchievementSystem.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "guidance/InfoItemsClick.hpp"
#include "playerselect/Languages.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/PlayPathUI.hpp"
#include "progress/PlayerInfo.hpp"
#include "rewards/ShopScrollBehaviour.hpp"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRows = 4, kColumns = 4;

bool Starts(const sb::GameObject* o, std::string_view prefix) {
  return o && !o->IsDestroyed() && std::string_view(o->name).starts_with(prefix);
}

std::shared_ptr<sb::Sprite> PlanetSprite(const PlayPathUI* path, int i) {
  if (!path || path->planets.empty()) return nullptr;
  if (i < 0 || i >= static_cast<int>(path->planets.size())) i = 0;
  auto& t = path->planets[static_cast<size_t>(i)];
  return t ? sb::Sprite::Create(t) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the rules

int MedalState::Protocol(int index) const {
  if (index >= planets) return 2;  // checked first: no slot reads past the planets
  if (world < 0) return 0;
  if (index > world + 1) return laps <= 0 ? 1 : 0;
  if (index == world + 1) return worldJustCompleted ? 0 : (laps <= 0 ? 1 : 0);
  return 0;
}

int MedalState::StarTone(int i) const {
  const bool reached = Reached(i), lap = LapJustCompleted();
  switch (std::max(0, laps)) {
    case 0: return reached && i == 0 && lap ? 1 : 0;
    case 1: return reached ? (i == 0 && lap ? 2 : 1) : (lap ? 1 : 0);
    case 2: return reached ? 2 : 1;
    default: return 2;
  }
}

int MedalState::AwardTone() const {
  // The last planet's world: the ship goes on to the first planet and the lap is complete.
  const bool lastPlanet = worldJustCompleted && (world + 1 == planets || world == -1);
  int tone = 0;
  if (laps == 1 || (laps == 0 && lastPlanet)) tone = 1;
  if (laps >= 2 || (laps == 1 && lastPlanet)) tone = 2;
  return tone;
}

MedalState AchievementSystem::State() const {
  MedalState s;
  const PlayPathUI* path = pathUI.get();
  if (path) {
    s.world = path->world;
    s.planets = static_cast<int>(path->planets.size());
    s.worldJustCompleted = path->playedLevels >= Data::levelsPerWorld && Data::levelComplete;
  }
  if (Data::pI) s.laps = Data::pI->gamePlayCycle;
  return s;
}

// ---------------------------------------------------------------- the component

void AchievementSystem::Start() {
  if (!pathUI) pathUI = GetComponent<PlayPathUI>();
  SwapHeadlineLanguage();
}

void AchievementSystem::SwapHeadlineLanguage() {
  if (headlineText) headlineText->text = lang::Text("medals.heading");
}

bool AchievementSystem::PanelShown() const { return panel && panel->activeSelf(); }

void AchievementSystem::Tint(sb::GameObject* m, int tone) {
  if (!m || tone == 0) return;
  for (sb::GameObject* c : m->transform().children())
    if (Starts(c, "Star"))
      if (auto* img = c->GetComponent<sb::Image>()) img->color = tone == 2 ? gold : silver;
}

sb::GameObject* AchievementSystem::MakeMedal(sb::GameObject* parent, int planet) {
  if (!medalTemplate || !parent) return nullptr;
  sb::GameObject* m = sb::Instantiate(medalTemplate.get(), &parent->transform(), false);
  m->SetActive(true);
  auto sprite = PlanetSprite(pathUI.get(), planet);
  for (sb::GameObject* c : m->transform().children())
    if (Starts(c, "Planet") || Starts(c, "Shadow"))
      if (auto* img = c->GetComponent<sb::Image>()) img->sprite = sprite;
  return m;
}

void AchievementSystem::GainPlanetMedal() {
  const MedalState s = State();
  const int reached = s.world + 1 >= s.planets || s.world < 0 ? 0 : s.world + 1;
  sb::GameObject* m = MakeMedal(Data::canvas.get(), reached);
  if (!m) return;
  m->name = "AwardedMedal";
  Tint(m, s.AwardTone());
  if (auto* rt = m->GetComponent<sb::RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->SetAnchoredPosition({0, 0});
  }
  medal = m;
  sb::Debug::Log("Medal: planet " + std::to_string(reached) + " awarded" +
                 (s.AwardTone() == 2 ? " (gold)" : s.AwardTone() == 1 ? " (silver)" : ""));
  StartRoutine(GainMedal());
}

sb::Routine AchievementSystem::GainMedal() {
  sb::GameObjectRef m = medal;
  if (!m) co_return;
  const int n = std::max(2, Data::Frames(60));
  if (auto* b = m->GetComponent<AchievementMedalBehaviour>()) b->allowPress = false;
  m->transform().SetLocalScale({0, 0, 0});
  co_await sb::WaitForSeconds{6.0f};
  if (!m) co_return;
  const float W = static_cast<float>(sb::Screen::width()), H = static_cast<float>(sb::Screen::height());
  auto* rt = m->GetComponent<sb::RectTransform>();
  rt->SetAnchoredPosition({std::trunc(0.29f * W), std::trunc(0.22f * H)});
  m->transform().SetAsLastSibling();
  for (int j = 1; j <= n && m; ++j) {
    const float s = 0.5f * std::sin(static_cast<float>(j) * kPi / 2 / static_cast<float>(n));
    m->transform().SetLocalScale({s, s, 0});
    co_await sb::WaitForEndOfFrame{};
  }
  if (!m) co_return;
  if (auto* s = Data::sounds.get()) s->Stars(2, 1.5f);
  int stars = 0;
  for (sb::GameObject* c : m->transform().children())
    if (Starts(c, "Star") && stars < 3) {
      ++stars;
      StartRoutine(AttentionStar(c, n / 2));
      co_await sb::WaitForSeconds{0.1f};
      if (!m) co_return;
    }
  co_await sb::WaitForSeconds{1.2f};
  if (!m) co_return;
  // Into the medal button.
  const sb::Vector2 start = rt->screenCenter();
  sb::Vector2 target{W - 0.05f * H, H - 0.05f * H};
  if (achievementButton)
    if (auto* brt = achievementButton->GetComponent<sb::RectTransform>()) target = brt->screenCenter();
  const sb::Vector2 p0 = rt->anchoredPosition();
  const sb::Vector3 s0 = m->transform().localScale();
  StartRoutine(AttentionButton(n));
  for (int k = 1; k <= n && m; ++k) {
    const float s = std::sin(static_cast<float>(k) * kPi / 2 / static_cast<float>(n));
    rt->SetAnchoredPosition(p0 + (target - start) * s);
    m->transform().SetLocalScale({s0.x * (1 - s), s0.y * (1 - s), 0});
    co_await sb::WaitForEndOfFrame{};
  }
  if (m) m->SetActive(false);
}

sb::Routine AchievementSystem::AttentionStar(sb::GameObjectRef star, int c) {
  c = std::max(1, c);
  for (int a = 1; a <= c && star; ++a) {
    const float s = 1 + 0.5f * std::sin(static_cast<float>(a) * kPi / static_cast<float>(c));
    star->transform().SetLocalScale({s, s, s});
    co_await sb::WaitForEndOfFrame{};
  }
}

sb::Routine AchievementSystem::AttentionButton(int d) {
  for (int i = 0; i < d; ++i) co_await sb::WaitForEndOfFrame{};
  sb::GameObjectRef b = achievementButton;
  for (int i = 1; i <= 30 && b; ++i) {
    const float s = 1 + 0.25f * std::sin(static_cast<float>(i) * kPi / 30);
    b->transform().SetLocalScale({s, s, 0});
    co_await sb::WaitForEndOfFrame{};
  }
  if (b) b->transform().SetLocalScale({1, 1, 1});
}

void AchievementSystem::ActivatePanelButton() {
  if (!panel) return;
  auto* cam = Data::touchScreenCamera.get();
  auto* scroll = GetComponent<ShopScrollBehaviour>();
  PlayPathUI* path = pathUI.get();
  InfoItemsClick* info = Data::infoModel ? Data::infoModel->GetComponent<InfoItemsClick>() : nullptr;
  if (PanelShown()) {
    if (auto* s = Data::sounds.get()) s->Select(0);
    panel->SetActive(false);
    // Everything gets back the state it had when the panel opened.
    if (cam) {
      cam->hasRotated = false;
      cam->control = keptCamera_;
    }
    if (scroll) scroll->control = keptScroll_;
    if (path) path->control = keptPath_;
    if (info) info->allowClick = keptInfo_;
    sb::Debug::Log("Medals: panel closed");
    return;
  }
  if (sb::GameObject* parent = achievementParent.get())
    for (sb::GameObject* c : std::vector<sb::GameObject*>(parent->transform().children())) sb::DestroyImmediate(c);
  PrepareAchievementPanel();
  if (auto* s = Data::sounds.get()) s->Select(0);
  panel->SetActive(true);
  panel->transform().SetAsLastSibling();
  if (cam) {
    keptCamera_ = cam->control;
    cam->hasRotated = true;
    cam->control = false;
  }
  if (scroll) {
    keptScroll_ = scroll->control;
    scroll->control = false;
  }
  if (path) {
    keptPath_ = path->control;
    path->control = false;
  }
  if (info) {
    keptInfo_ = info->allowClick;
    info->allowClick = false;
  }
  sb::Debug::Log("Medals: panel open");
}

void AchievementSystem::PrepareAchievementPanel() {
  sb::GameObject* parent = achievementParent.get();
  if (!parent || !panel) return;
  const float W = static_cast<float>(sb::Screen::width()), H = static_cast<float>(sb::Screen::height());
  if (!panelPrepared) {
    panelPrepared = true;
    for (sb::GameObject* c : panel->transform().children()) {
      if (Starts(c, "Label"))
        for (auto* t : c->GetComponentsInChildren<sb::Text>(true)) t->fontSize = static_cast<int>(H / 15);
    }
  }
  const MedalState s = State();
  auto* prt = panel->GetComponent<sb::RectTransform>();
  const float span = prt ? (prt->anchorMax.x - prt->anchorMin.x) * W : W;
  const float a = std::max(0.0f, std::trunc((span - std::trunc(H / 5) * 2) / 3));
  int index = 0;
  for (int r = 0; r < kRows; ++r) {
    bool rowEnded = false;
    for (int c = 0; c < kColumns; ++c) {
      const int kind = s.Protocol(index);
      if (kind == 2) {
        rowEnded = true;
        break;
      }
      sb::GameObject* m = MakeMedal(parent, index);
      if (!m) return;
      m->name = "Achievement_" + std::to_string(r) + "_" + std::to_string(c);
      auto* rt = m->GetComponent<sb::RectTransform>();
      rt->anchorMin = rt->anchorMax = {0, 1};
      const float k = H * 0.25f / 512;
      m->transform().SetLocalScale({k, k, 0});
      rt->SetAnchoredPosition({a * static_cast<float>(c) + std::trunc(H / 5), -std::trunc(H / 3) * static_cast<float>(r) - std::trunc(H / 6)});
      if (kind == 0) {
        Tint(m, s.StarTone(index));
      } else {
        // Locked: the plain medal, a little smaller, without its planet and stars.
        if (auto* img = m->GetComponent<sb::Image>()) {
          if (medalIcon) img->sprite = medalIcon;
          img->color = {1, 1, 1, 1};
        }
        m->transform().SetLocalScale({0.9f * k, 0.9f * k, 0});
        for (sb::GameObject* ch : std::vector<sb::GameObject*>(m->transform().children())) sb::DestroyImmediate(ch);
        if (auto* b = m->GetComponent<AchievementMedalBehaviour>()) b->allowPress = false;
        m->name += "_Locked";
      }
      ++index;
    }
    if (rowEnded) break;
  }
}

// ---------------------------------------------------------------- a medal in the panel

void AchievementMedalBehaviour::Start() {
  if (auto* h = GetComponent<sb::PointerHandler>())
    h->onClick = [self = sb::Handle<AchievementMedalBehaviour>(this)](sb::Vector2) {
      if (self) self->PressMedal();
    };
}

void AchievementMedalBehaviour::PressMedal() {
  if (!allowPress) return;
  allowPress = false;
  if (auto* s = Data::sounds.get()) s->Achievements(0);
  StartRoutine(ReactPress());
}

sb::Routine AchievementMedalBehaviour::ReactPress() {
  const int n = std::max(1, Data::Frames(60));
  const sb::Vector3 s0 = transform().localScale();
  std::vector<sb::GameObjectRef> stars;
  for (sb::GameObject* c : gameObject()->transform().children())
    if (Starts(c, "Star")) stars.emplace_back(c);
  for (int i = 1; i <= n; ++i) {
    const float f = 1 + 0.1f * std::sin(static_cast<float>(i) * kPi / static_cast<float>(n));
    transform().SetLocalScale({s0.x * f, s0.y * f, s0.z});
    const float st = 1 + 0.5f * std::sin(static_cast<float>(i) * kPi / static_cast<float>(n));
    for (auto& s : stars)
      if (s) s->transform().SetLocalScale({st, st, st});
    co_await sb::WaitForEndOfFrame{};
  }
  transform().SetLocalScale(s0);
  co_await sb::WaitForSeconds{1.0f};
  allowPress = true;
}
