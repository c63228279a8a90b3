// Turns a tap on a player tag or an exercise-type heading of the progress graph into the graph's choice, and
// anything else into nothing: a press that travels further than a drag's start (in any direction, finger or
// mouse) is a drag, never a tap; a press held longer than half a second is no tap either, but a child's slow tap
// up to then still counts. The choice is made 0.2 seconds after the finger lifts, and only while the graph has
// finished drawing.
#pragma once

#include "platform/Platform.hpp"

class DrawGraph;

class PlayerTagBehaviour : public sb::Behaviour<PlayerTagBehaviour> {
 public:
  sb::Handle<DrawGraph> graph;
  static constexpr int kLongestTapFrames = 30;  // half a second at 60 frames a second

  void Start() override;
  bool WantsUpdate() const override { return false; }

  void Procedure();

 private:
  sb::Routine CheckClickMeaning(sb::Vector2 at);
  bool checking_ = false;
};
