/*
 * Procedure repaints one image and switches three objects in a single pass, and a reference left
 * unset is skipped.
 */
#include "core/CustomModeHandler.hpp"

void CustomModeHandler::Procedure() {
  if (backGround)
    if (auto* image = backGround->GetComponent<sb::Image>())
      image->color = sb::Color(0.38431373f, 0.38431373f, 0.38431373f, 1);
  if (achievementsButton) achievementsButton->SetActive(false);
  if (progress) progress->SetActive(false);
  if (nextLevelButton) nextLevelButton->SetActive(true);
}
