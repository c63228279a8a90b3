// The result panel of a won level: the stars earned appear one after another while the balance counts up, then
// the child goes on (the next level, or first the journey to the next world) or plays the level again. Going on
// from the fail panel comes here too.
#pragma once

#include <vector>

#include "platform/Platform.hpp"

class ComboBehaviour;

class VictoryPanelBehaviour : public sb::Behaviour<VictoryPanelBehaviour> {
 public:
  sb::GameObjectRef victoryPanel;
  int starCount = 3;
  int currentStar = 0;
  int willGetStars = 0;               // set by the check
  sb::GameObjectRef collectedStars;   // the balance counter (its text and its icon)
  sb::GameObjectRef proceedButton;    // "NextButton"
  sb::GameObjectRef replayLevelBtt;   // "ReplayButton"
  sb::GameObjectRef nextLevelButton;  // the practice skip button (taken from the check when not given)
  sb::Handle<ComboBehaviour> comboBeha;
  bool starAnimationFinished = false;
  std::vector<sb::Handle<sb::Image>> stars;  // the three star images; the first child of each is its outline
  sb::Handle<sb::Image> mistakes;            // the mistakes ring and its text, faded out when going on
  sb::Handle<sb::Text> mistakeText;
  bool hilight = false;

  void Start() override;
  bool WantsUpdate() const override { return false; }

  // At start-up: the balance counter shows the star balance.
  void ShowStarCollection();
  // The panel appears, its buttons fade in.
  void DelayProceedButton();
  // The earned stars appear one after another.
  void AdjustStars();
  // The result of a practice skip on a complete model.
  void PrepareForCustomJump();
  // The panel's buttons (the fail panel's going-on button calls ProceedButton too).
  void ProceedButton();
  void ReplayLevelButton();
  // The stars and the mistakes ring fade out, after `wait` seconds.
  void FadeStars(float wait);

  // True once a button has sent the player on: a second press before the next scene loads does nothing.
  bool leaving() const { return leaving_; }

 private:
  sb::Routine ShowButtons();
  sb::Routine StarsRoutine();
  sb::Routine Highlight();
  sb::Routine FadeStarsRoutine(float wait);
  sb::Routine WorldJourney();
  sb::Routine NextLevelAfterFail();
  sb::Routine FadeImage(sb::Handle<sb::Image> image, int frames, bool fadeOut);
  bool Won() const;
  void ShowBalance(int value);
  bool leaving_ = false;
};
