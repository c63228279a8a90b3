// The corner buttons: the home button (the element this stands on) and its neighbours, sized by the screen and
// kept in the top right corner. Two layouts: with a settings button, a row of home, settings and practice
// buttons with the feedback and information elements; otherwise the home and medals buttons, the next-level
// button under them and the combo items. Laid out again whenever the screen's shape changes.
//
// S = int(0.13 L) and D = int(0.1 S), where L is the layout height (the screen's height, or its width when the
// screen stands upright).
#pragma once

#include <vector>

#include "presentation/FollowsScreen.hpp"

class HomeButtonStay : public presentation::FollowsScreen<HomeButtonStay> {
 public:
  sb::GameObjectRef settingsButton;
  sb::GameObjectRef customModeButton;    // the practice button
  sb::GameObjectRef achievementsButton;  // the medals button
  sb::GameObjectRef feedBackRect;
  std::vector<sb::GameObjectRef> comboItems;
  float practiceButtonSize = 3.25f;
  sb::GameObjectRef nextLevelRect;
  sb::GameObjectRef replayRect;
  sb::GameObjectRef infoRect;

  // Where one element goes: anchors, anchored position and size, as the layout computes them.
  struct Place {
    sb::Vector2 anchor{1, 1};
    sb::Vector2 position{0, 0};
    sb::Vector2 size{0, 0};
  };
  struct Layout {
    int S = 0, D = 0;
    Place home, settings, practice, feedback, info, medals, nextLevel;
    std::vector<Place> combo;
    int practiceFontSize = 0;
    float replayAnchorGrowth = 0;  // added to the replay button's own anchorMin.x on wide screens
  };
  // The layout for a screen of W x H pixels (L: the layout height) with `comboCount` combo items.
  static Layout Compute(float W, float H, float L, bool withSettings, float practiceButtonSize, size_t comboCount);

  void Apply();

 private:
  bool replayKept_ = false;
  float replayAnchorMinX_ = 0;  // the replay button's own anchorMin.x, before any growth
};
