// On the target model: a tap makes it bob (or, in the symmetry exercise, wobble), so a child who taps it sees
// that it is only to be looked at.
#pragma once

#include "platform/Platform.hpp"

class InfoItemsClick : public sb::Behaviour<InfoItemsClick> {
 public:
  bool allowClick = true;

  void OnMouseUpAsButton() override;
  bool WantsUpdate() const override { return false; }

 private:
  sb::Routine Wobble();
  sb::Routine Bob();
};
