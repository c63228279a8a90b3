/*
 * Runs the result panel from its first appearance to the next scene load. The buttons fade in and
 * the earned stars appear in routines spread over frames, while one of two buttons ends the panel
 * by going on or replaying. willGetStars has to be set before the stars start, since it decides
 * how many appear, which sounds play and where the balance count begins. Both buttons share the
 * leaving_ latch, so the first press wins. starAnimationFinished is how the star routine tells the
 * world journey that it may begin.
 */
#include "scoring/VictoryPanelBehaviour.hpp"

#include <cmath>
#include <type_traits>
#include <utility>

#include "camera/ComputerCamera.hpp"
#include "camera/TouchScreenCamera.hpp"
#include "core/Data.hpp"
#include "presentation/MusicScript.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/PlayPathUI.hpp"
#include "progress/PlayerInfo.hpp"
#include "progress/SaveHistory.hpp"
#include "scoring/Animation_LevelComplete.hpp"
#include "scoring/ComboBehaviour.hpp"
#include "scoring/UIScript.hpp"
#include "scoring/VictoryCheck.hpp"

namespace {

constexpr int kPlayerSelectScene = 0;
constexpr int kBuildScene = 1;
constexpr float kPi = sb::Mathf::PI;
constexpr float kButtonsDelay = 0.3f;
constexpr float kPanelFadeDelay = 0.75f;
constexpr float kNextLevelDelay = 0.3f;
constexpr float kStarWaitStep = 0.05f;
constexpr int kStarWaitChecks = 80;
constexpr float kJourneyDelay = 0.5f;
constexpr float kMusicPause = 8;
constexpr float kHighlightSwell = 0.15f;


void Show(const sb::GameObjectRef& o, bool on) {
  if (o) o->SetActive(on);
}

// Every image of a button, with the alpha it was made with, so that a fade-in ends where the scene set it.
std::vector<std::pair<sb::Handle<sb::Image>, float>> ImagesOf(sb::GameObject* o) {
  std::vector<std::pair<sb::Handle<sb::Image>, float>> out;
  if (!o) return out;
  for (sb::Image* img : o->GetComponentsInChildren<sb::Image>(true)) out.emplace_back(img, img->color.a);
  return out;
}

void SetUsable(const sb::GameObjectRef& o, bool on) {
  if (!o) return;
  if (auto* b = o->GetComponent<sb::Button>()) b->interactable = on;
}

// The world path's journey, when the path has one to start.
template <class Path>
bool StartJourney(Path* path) {
  // Decided at compile time, so this builds whether or not the path type has a ReachDestination.
  // False means that nothing was started, and the caller has to lead on by itself.
  if constexpr (requires { path->ReachDestination(); }) {
    if (!path) return false;
    // A ReachDestination that returns a routine is handed to the path's own StartRoutine; with
    // another return type a plain call is enough.
    if constexpr (std::is_same_v<decltype(path->ReachDestination()), sb::Routine>)
      path->StartRoutine(path->ReachDestination());
    else
      path->ReachDestination();
    return true;
  } else {
    (void)path;
    return false;
  }
}

// The music's pause for the journey, when the music has one.
template <class Music>
void PauseMusic(Music* music) {
  if constexpr (requires { music->FadeMusicFor(kMusicPause); }) {
    if (music) music->FadeMusicFor(kMusicPause);
  } else {
    (void)music;
  }
}

}  // namespace

void VictoryPanelBehaviour::Start() {
  comboBeha = GetComponent<ComboBehaviour>();
  if (!nextLevelButton)
    if (auto* check = GetComponent<VictoryCheck>()) nextLevelButton = check->nextLevelButton;
}

bool VictoryPanelBehaviour::Won() const {
  auto* check = GetComponent<VictoryCheck>();
  return check && check->won;
}

void VictoryPanelBehaviour::ShowBalance(int value) {
  if (auto* ui = Data::UIscript.get()) ui->SetComboText(std::to_string(value));
}

void VictoryPanelBehaviour::ShowStarCollection() {
  if (Data::editorMode) return;
  Show(collectedStars, true);
  if (PlayerInfo* pI = Data::pI.get()) ShowBalance(pI->Stars);
}

// ---- the panel and its buttons

void VictoryPanelBehaviour::DelayProceedButton() {
  // Both panel buttons are hidden until ShowButtons brings them back; the skip button is not shown
  // again here.
  Show(victoryPanel, true);
  Show(proceedButton, false);
  Show(nextLevelButton, false);
  Show(replayLevelBtt, false);
  StartRoutine(ShowButtons());
}

sb::Routine VictoryPanelBehaviour::ShowButtons() {
  co_await sb::WaitForSeconds{kButtonsDelay};
  // Going on during the wait has already put the buttons away, and showing them now would bring
  // them back.
  if (leaving_) co_return;
  Show(proceedButton, true);
  Show(replayLevelBtt, true);
  auto images = ImagesOf(proceedButton.get());
  for (auto& e : ImagesOf(replayLevelBtt.get())) images.push_back(e);
  // At least one step, so the division below never has a zero divisor.
  const int F = std::max(Data::Frames(20), 1);
  for (int i = 0; i <= F; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(F);
    for (auto& [img, base] : images)
      if (img) img->color.a = base * t;
    // Two waits for each step: 20 steps counted from 0 to 20 take 42 frames.
    co_await sb::WaitForEndOfFrame{};
    co_await sb::WaitForEndOfFrame{};
  }
}

// ---- the stars

void VictoryPanelBehaviour::AdjustStars() {
  // The balance counter joins the panel where it stands on the screen.
  if (collectedStars && victoryPanel) {
    auto* rt = collectedStars->GetComponent<sb::RectTransform>();
    // Changing the parent may shift the counter, so its screen centre is measured before and after
    // and the difference added back: a centre that went from x 100 to x 90 is moved by +10.
    const sb::Vector2 before = rt ? rt->screenCenter() : sb::Vector2{0, 0};
    collectedStars->transform().SetParent(&victoryPanel->transform(), true);
    if (rt) rt->SetAnchoredPosition(rt->anchoredPosition() + (before - rt->screenCenter()));
  }
  // Reset before the routine starts, because StarsRoutine takes its star index from here.
  currentStar = 0;
  StartRoutine(StarsRoutine());
}

sb::Routine VictoryPanelBehaviour::StarsRoutine() {
  auto* anim = GetComponent<Animation_LevelComplete>();
  sb::Handle<Animation_LevelComplete> animRef = anim;
  // Asked anew at each use, so the routine returns to one step a frame as soon as the animation
  // ends or its component is gone.
  auto animating = [&animRef] { return animRef && animRef->animationGoing; };
  auto* history = GetComponent<SaveHistory>();
  // A world's own stars were added with the step that completed it; the panel counts the level's stars only.
  const int worldStars = history ? history->worldStars : 0;
  for (;;) {
    const int k = currentStar;
    const int F = std::max(Data::Frames(24), 1);
    // A missing star image gives null; the pass still runs, with its sound and its balance step.
    sb::Image* star = k >= 0 && k < static_cast<int>(stars.size()) ? stars[static_cast<size_t>(k)].get() : nullptr;
    for (int i = 0; i <= F; ++i) {
      if (star) star->color.a = static_cast<float>(i) / static_cast<float>(F);
      // The first star sounds at step 3, later ones at step 5. While the animation runs only the
      // last earned star sounds, as the others would fall on the same frame.
      if ((k == 0 && i == 3) || (k > 0 && i == 5))
        if (!animating() || k == willGetStars - 1)
          if (auto* s = Data::sounds.get()) s->Stars(k, 1);
      if (i == F / 2 && k == 2 && !animating())
        if (comboBeha) comboBeha->AdjustCounter();
      if (i == static_cast<int>(static_cast<float>(F) * 0.25f)) {
        // Stars already holds this win, so the count starts below it. With Stars 57, 10 world
        // stars and 3 earned, the steps show 45, 46 and 47, leaving the world's ten out.
        if (PlayerInfo* pI = Data::pI.get()) ShowBalance(pI->Stars - worldStars - willGetStars + k + 1);
        if (willGetStars == 3 && k == 2) StartRoutine(Highlight());
      }
      // While the level-complete animation runs the stars are shown all at once.
      if (!animating()) co_await sb::WaitForEndOfFrame{};
    }
    currentStar += 1;
    // Another star follows only if it was earned: 2 stars stop after k 1, 3 stars after k 2.
    if ((k == 0 && willGetStars >= 2) || (k == 1 && willGetStars == 3)) continue;
    starAnimationFinished = true;
    co_return;
  }
}

sb::Routine VictoryPanelBehaviour::Highlight() {
  // The latch is not reset here, so the stars swell once even if both the star routine and the
  // practice skip ask for it.
  if (hilight) co_return;
  hilight = true;
  const int F = std::max(Data::Frames(30), 1);
  for (int i = 0; i <= F; ++i) {
    // Half a sine wave: the scale goes from 1 up to 1.15 at the middle step and back to 1.
    const float s = 1 + kHighlightSwell * std::sin(static_cast<float>(i) * kPi / static_cast<float>(F));
    for (auto& star : stars)
      if (star) star->transform().SetLocalScale({s, s, 1});
    co_await sb::WaitForEndOfFrame{};
  }
}

// ---- going on

void VictoryPanelBehaviour::ProceedButton() {
  if (leaving_) return;
  leaving_ = true;
  SetUsable(proceedButton, false);
  SetUsable(replayLevelBtt, false);
  if (auto* touch = Data::touchScreenCamera.get()) touch->SetEnabled(false);
  if (auto* mouse = Data::computerCamera.get()) mouse->SetEnabled(false);
  Show(replayLevelBtt, false);

  PlayerInfo* pI = Data::pI.get();
  auto* path = GetComponent<PlayPathUI>();
  const bool won = Won();
  // A won level with a journey to play comes before the sequence check below, and the journey then
  // has charge of the next scene.
  if (path && path->playAnimation && won) {
    Show(proceedButton, false);
    PauseMusic(Data::music.get());
    StartRoutine(WorldJourney());
    if (pI) pI->sequenceState += 1;
    return;
  }
  // Outside a sequence there is no next level, so the player goes back to the selection scene.
  if (!pI || !pI->sequence) {
    sb::SceneManager::LoadScene(kPlayerSelectScene);
    return;
  }
  FadeStars(kPanelFadeDelay);
  Show(proceedButton, false);
  pI->sequenceState += 1;
  if (won) {
    if (auto* anim = GetComponent<Animation_LevelComplete>()) {
      // No scene is loaded on this way out; that happens here only when the animation component is
      // absent.
      anim->RandomAnim();
      return;
    }
    sb::SceneManager::LoadScene(kBuildScene);
    return;
  }
  StartRoutine(NextLevelAfterFail());
}

// The wait for the stars is bounded at about 4 seconds, so the journey goes ahead even if
// starAnimationFinished is never set.
sb::Routine VictoryPanelBehaviour::WorldJourney() {
  // The stars finish first (at most 80 checks 0.05 s apart).
  for (int n = 0; n < kStarWaitChecks && !starAnimationFinished; ++n) co_await sb::WaitForSeconds{kStarWaitStep};
  co_await sb::WaitForSeconds{kJourneyDelay};
  // The journey leads on to the next level; a path without one must not leave the child waiting.
  if (!StartJourney(GetComponent<PlayPathUI>())) sb::SceneManager::LoadScene(kBuildScene);
}

sb::Routine VictoryPanelBehaviour::NextLevelAfterFail() {
  if (auto* s = Data::sounds.get()) s->Select(0);
  co_await sb::WaitForSeconds{kNextLevelDelay};
  sb::SceneManager::LoadScene(kBuildScene);
}

void VictoryPanelBehaviour::ReplayLevelButton() {
  // Shares the latch with ProceedButton: once the player has gone on, a late press here cannot
  // take back the recorded win.
  if (leaving_) return;
  leaving_ = true;
  SetUsable(proceedButton, false);
  SetUsable(replayLevelBtt, false);
  // Takes back what the win recorded and marks the level for replay (its errors are logged, never in the way).
  if (PlayerInfo* pI = Data::pI.get()) pI->RevertSave();
  sb::SceneManager::LoadScene(kBuildScene);
}

// ---- fading

void VictoryPanelBehaviour::FadeStars(float wait) { StartRoutine(FadeStarsRoutine(wait)); }

sb::Routine VictoryPanelBehaviour::FadeStarsRoutine(float wait) {
  if (wait > 0) co_await sb::WaitForSeconds{wait};
  // What is still visible fades: the stars shown, the outlines, the mistakes ring and its text.
  std::vector<sb::Handle<sb::Image>> visible;
  for (auto& star : stars) {
    if (!star) continue;
    // Judged after the wait. A star at alpha 0 has to stay out, because the fade below starts at
    // full alpha and would make it flash up.
    if (star->gameObject()->activeInHierarchy() && star->color.a > 0) visible.push_back(star);
    if (sb::Transform* o = star->transform().GetChild(0))
      if (auto* outline = o->gameObject()->GetComponent<sb::Image>())
        if (o->gameObject()->activeInHierarchy() && outline->color.a > 0) visible.push_back(outline);
  }
  // A missing ring or text gets a placeholder colour that is not used, as each step checks the
  // handle again.
  const sb::Color ringFrom = mistakes ? mistakes->color : sb::Color::clear();
  const sb::Color textFrom = mistakeText ? mistakeText->color : sb::Color::clear();
  const int F = std::max(Data::Frames(15), 1);
  for (int i = 0; i <= F; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(F);
    for (auto& img : visible)
      if (img) img->color = {1, 1, 1, 1 - t};
    if (mistakes) mistakes->color = sb::Color::Lerp(ringFrom, sb::Color::clear(), t);
    if (mistakeText) mistakeText->color = sb::Color::Lerp(textFrom, sb::Color::clear(), t);
    co_await sb::WaitForEndOfFrame{};
    co_await sb::WaitForEndOfFrame{};
  }
}

sb::Routine VictoryPanelBehaviour::FadeImage(sb::Handle<sb::Image> image, int frames, bool fadeOut) {
  // The length is scaled by the frame rate divider: 30 frames at a divider of 0.5 become 15 steps,
  // and never fewer than 1.
  const int n = std::max(static_cast<int>(static_cast<float>(frames) * Data::fpsDivider), 1);
  if (!image) co_return;
  const float A = image->color.a;
  for (int i = 1; i <= n; ++i) {
    // The image can be destroyed between two frames, so the handle is tested after each wait.
    if (!image) co_return;
    const float t = static_cast<float>(i) / static_cast<float>(n);
    // Fading out goes from the starting alpha to 0, fading in from it to 1: from 0.4, the halfway
    // values are 0.2 and 0.7.
    image->color.a = fadeOut ? A - A * t : A + (1 - A) * t;
    co_await sb::WaitForEndOfFrame{};
  }
}

// ---- a practice skip

void VictoryPanelBehaviour::PrepareForCustomJump() {
  Show(victoryPanel, true);
  Show(replayLevelBtt, false);
  if (comboBeha) comboBeha->AdjustCounter();
  StartRoutine(Highlight());
  for (size_t k = 0; k < stars.size() && k < 3; ++k) {
    sb::Image* star = stars[k].get();
    if (!star) continue;
    if (static_cast<int>(k) < willGetStars) {
      // Set to opaque white first, because FadeImage starts from the alpha it finds and an unshown
      // star would have nothing to fade.
      star->color = sb::Color::white();
      StartRoutine(FadeImage(star, 30, true));
    }
    // The outline fades for unearned stars too.
    if (sb::Transform* o = star->transform().GetChild(0))
      if (auto* outline = o->gameObject()->GetComponent<sb::Image>()) StartRoutine(FadeImage(outline, 30, true));
  }
  // The full balance appears at once, without the star by star count of StarsRoutine.
  if (PlayerInfo* pI = Data::pI.get()) ShowBalance(pI->Stars);
  // The index of the last earned star, the same one StarsRoutine sounds during the animation: 3
  // stars give 2.
  if (auto* s = Data::sounds.get()) s->Stars(willGetStars - 1, 1);
}
