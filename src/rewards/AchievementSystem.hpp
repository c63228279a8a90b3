// The medals: every planet of the world path has one. When a world is completed and the ship reaches the next
// planet, that planet's medal shows up in the middle of the screen, its stars pulse and it flies into the medal
// button at the top right. The button opens the medal panel: a grid of every planet's medal; during the first
// lap of the path the planets not reached yet show a plain locked medal, and on later laps the medals' stars turn
// silver and then gold. Nothing about medals is stored: they follow from the path's world and the number of laps.
#pragma once

#include "platform/Platform.hpp"

class PlayPathUI;

// What decides how medals look: the path's world (-1 right after the path started over), the number of planets,
// the laps completed (PlayerInfo::gamePlayCycle) and whether the world has just been completed.
struct MedalState {
  int world = 0;
  int planets = 11;
  int laps = 0;
  bool worldJustCompleted = false;

  bool LapJustCompleted() const { return world == -1 && worldJustCompleted; }
  bool Reached(int i) const { return i <= world || (i == world + 1 && worldJustCompleted); }
  // 0 shown, 1 locked, 2 no more slots.
  int Protocol(int index) const;
  // The star colour of a shown medal: 0 the plain stars, 1 silver, 2 gold.
  int StarTone(int index) const;
  // The tone of the medal awarded as the ship reaches planet world + 1.
  int AwardTone() const;
};

class AchievementSystem : public sb::Behaviour<AchievementSystem> {
 public:
  // ---- given by the scene set-up
  sb::GameObjectRef panel;              // the medal panel ("Close..." button, "Label..." texts)
  sb::GameObjectRef achievementParent;  // the panel's container of medals
  sb::GameObjectRef achievementButton;  // opens and closes the panel
  sb::Handle<sb::Text> headlineText;
  sb::GameObjectRef medalTemplate;      // "Planet", "Shadow" and "Star" children, an image and a button
  std::shared_ptr<sb::Sprite> medalIcon;
  sb::Color silver{1, 1, 1, 1};
  sb::Color gold{1, 0.94509804f, 0.2f, 1};
  bool panelPrepared = false;
  sb::Handle<PlayPathUI> pathUI;
  sb::GameObjectRef medal;  // the last awarded medal

  void Start() override;
  bool WantsUpdate() const override { return false; }

  void SwapHeadlineLanguage();
  void GainPlanetMedal();
  void ActivatePanelButton();
  void PrepareAchievementPanel();
  MedalState State() const;
  bool PanelShown() const;

 private:
  sb::GameObject* MakeMedal(sb::GameObject* parent, int planet);
  void Tint(sb::GameObject* medalObj, int tone);
  sb::Routine GainMedal();
  sb::Routine AttentionStar(sb::GameObjectRef star, int cycles);
  sb::Routine AttentionButton(int delayFrames);
  // The controls switched off while the panel is open, given back as they were when it closes.
  bool keptCamera_ = false, keptScroll_ = false, keptPath_ = false, keptInfo_ = false;
};

// A medal in the panel: a tap makes it and its stars pulse.
class AchievementMedalBehaviour : public sb::Behaviour<AchievementMedalBehaviour> {
 public:
  bool allowPress = true;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  void PressMedal();

 private:
  sb::Routine ReactPress();
};
