// The indicators on the interface while building: the combo ring, which fills one segment for every right action
// in a row and earns a diamond when it is full; the mistakes ring, which fills one fifth for every mistake and
// shows how many are left; and the balance text, which shows the star balance. The rules that drive them are the
// combo and mistakes setters of Data; this is what the child sees.
#pragma once

#include <string>

#include "platform/Platform.hpp"

class UIScript : public sb::Behaviour<UIScript> {
 public:
  sb::Handle<sb::Image> mistakesBanner;  // the mistakes ring, filled radially; it holds mistTxt
  sb::GameObjectRef comboBanner;         // holds the combo ring image (its first image)
  sb::Handle<sb::Text> comboTxt;         // the balance text ...
  sb::Handle<sb::Text> comboTxtShadow;   // ... and its shadow copy
  sb::Handle<sb::Text> mistTxt;          // the mistakes left, inside the mistakes ring
  sb::Handle<sb::RectTransform> comboRect;
  sb::Handle<sb::RectTransform> comboShadowRect;
  int textSize = 0;  // screen height / 15, taken when the component is made
  // The dim ring the mistakes ring fills over; it shows with the mistakes ring, at the first mistake.
  sb::GameObjectRef mistakesTrack;
  // A holder inside the combo ring whose first child is a notch: at start it is copied so that the ring shows
  // comboDiv segments, one per right action of a full ring.
  sb::GameObjectRef comboSegments;

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }

  // The combo changed (dir +1 rise, -1 drop): the ring fills the next segment or empties.
  void AdjustCombo(int dir);
  // A mistake: the mistakes ring shows, fills one more fifth and blinks, and its text counts down.
  void SetMistakes();
  // Writes `line` into the balance text and its shadow.
  void SetComboText(const std::string& line);
  void SetComboTextColor(sb::Color col, bool additive);
  // The pulse of a ring's text: the mistakes left (combo false) or the combo (combo true).
  void AdjustText(sb::Handle<sb::Text> text, bool combo);

  // The combo ring's image (the first image inside comboBanner), or null.
  sb::Image* ComboRing() const;

 private:
  void LayOutComboSegments();
  sb::Routine ComboRingRoutine(bool correct);
  sb::Routine MistakesFill();
  sb::Routine Blink();
  sb::Routine TextPulse(sb::Handle<sb::Text> text, bool combo);
  int mistakesFills_ = 0;  // counts the mistakes ring's fills: only the newest one goes on
  int drops_ = 0;  // counts the drops, so that a ring still filling stops when the combo breaks meanwhile
};
