// The diamond earned by a full combo ring: it rises from the block where it was earned and fades, the star balance
// goes up by one, and the balance counter pulses.
#pragma once

#include <memory>

#include "platform/Platform.hpp"

class ComboBehaviour : public sb::Behaviour<ComboBehaviour> {
 public:
  // The scene layer of the diamond: drawn by the hint camera on top of the blocks, never hit by a tap.
  static constexpr int kHintUiLayer = 8;

  sb::Vector3 pos2{0, 0, 0};              // where a diamond of the deconstruction exercise starts (the removed block)
  sb::GameObjectRef starCollection;       // not used
  sb::Handle<sb::Image> collectionImage;  // the balance counter's icon
  sb::Handle<sb::RectTransform> comboTextRect;
  sb::Handle<sb::RectTransform> comboShadowRect;
  sb::Handle<sb::Text> comboTxt;
  sb::Handle<sb::Text> comboStxt;
  // The diamond's picture; unset, the current world's collectible is taken the first time a diamond shows.
  std::shared_ptr<sb::Sprite> collectible;

  void GetDiamond();
  // The pulse of the balance counter (also started by the result panel).
  void AdjustCounter();
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine DiamondFlight();
  sb::Routine CounterPulse();
};
