// The rolling drum of players: the list is dragged up and down with a finger or the mouse, keeps rolling after
// it is let go and slows down, wraps round so the entries come back from the other end, and bends so that the
// entries near the top and bottom edges sit further in and are wider. The wheel and the up and down keys roll it
// by one entry. While the progress graph is shown, the same drag moves the graph's player tags instead.
//
// Distances are in canvas units: the screen is 500 units high whatever its size in pixels, so a drag, a flick
// and the drum's slowing down feel the same on a phone and on a big screen.
#pragma once

#include <vector>

#include "platform/Platform.hpp"

class TouchControlPlayerSelect : public sb::Behaviour<TouchControlPlayerSelect> {
 public:
  float speed = 500;          // drag gain: viewport distance x speed = movement in canvas units
  sb::GameObjectRef pickers;  // "PickerParent", set when the list is built
  int routines = 0;
  float curSpeed = 0;  // canvas units per frame
  float limitPerPicker = 0.12f;
  sb::Vector3 mouseOrigin{0, 0, 0};
  bool isMoving = false;
  bool hasMoved = false;
  sb::GameObjectRef canvas;  // parent of the graph's player tags ("pTag...")
  bool controlEnabled = true;
  bool byPassLimits = false;
  bool pickersGathered = false;
  std::vector<sb::Handle<sb::RectTransform>> pRect;
  std::vector<sb::Handle<sb::Image>> img;
  sb::Handle<sb::Camera> cam;
  float xPos = 0;
  sb::Vector2 pRectDelta{0, 0};

  // The progress graph sets this while it is shown and has drawn at least one player.
  bool graphShown = false;
  // A tap has been taken and the game is starting (or the name input is opening): nothing else starts.
  bool starting = false;
  // Panels in front of the list (the name input, the player's options): while one is shown the list stands still
  // and takes no taps.
  std::vector<sb::GameObjectRef> blockingPanels;

  static constexpr float kUnitsHigh = 500;  // canvas units from the bottom of the screen to the top
  static float PixelsPerUnit();

  void PickerCurvature();
  void GraphPickersFlow(sb::RectTransform* rect);
  void ApplyAlphaPlayerTags() {}
  bool PanelOpen() const;
  // A press on the drum while it rolls stops it; true when it was rolling (the press is then no tap).
  bool CatchRolling();
  // The entry nearest the middle of the screen's height (the one the keys pick), or null.
  sb::GameObject* MiddleEntry() const;
  // Rolls the list by this many entries (positive: the entries move up), gliding.
  void RollBy(float entries);
  // Moves the list up by this many canvas units (the drum shape follows).
  void MoveList(float units);

  void Start() override;
  void Update() override;

 private:
  sb::Routine Inertia();
  void StartInertia();
  void Gather();
  bool ReadPointer(bool& down, bool& pressed, bool& released, sb::Vector2& position);
  void Keys();
  void ShowKeyFocus();
  void FollowScreen();
  int screenW_ = 0, screenH_ = 0;  // the screen the list was laid out for
  float glide_ = 0;
  bool keyFocus_ = false;   // the keys have been used: a ring shows the entry Return would start
  sb::GameObjectRef ring_;  // canvas units still to roll for the wheel and the keys
  int primaryFinger_ = -1;
  bool dragging_ = false;  // the press has travelled far enough to roll the list
  float pressY_ = 0;
};
