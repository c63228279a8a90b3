// The world path: a strip at the left of the building scene that shows where the child stands on the path of
// worlds. A start planet at the bottom, a destination planet at the top, one marker per level of the world
// between them, and the ship with Kip that flies to the marker of the level about to be played. Dragging the strip
// up or down shows the worlds before and after; past the first or the last world it eases back. When the level
// that completes a world is won, the ship flies up to the destination, the view moves on to the next pair of
// planets and a new planet comes into view while the world's ten stars arrive in the balance.
//
// The ten world stars are put in the balance (and saved) together with the step that completes the world, by the
// world history; the journey only shows them arriving.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.hpp"

class PlayPathUI : public sb::Behaviour<PlayPathUI> {
 public:
  // ---- given by the scene set-up
  sb::GameObjectRef destination, startPoint;  // planets; children of the progress panel ("Desti...", "Start...")
  std::vector<std::shared_ptr<sb::Sprite>> collectible, collectibleBorder;  // per world
  // Draws a world's collectible (or its outline) for an empty place of the lists above: only the pictures of
  // the world being played are made at the level's start.
  std::function<std::shared_ptr<sb::Sprite>(int world, bool outline)> collectibleMaker;
  std::shared_ptr<sb::Sprite> asteroid, asteroidFilled, asteroidLine;  // marker won, marker ahead, trail between
  std::shared_ptr<sb::Sprite> spaceShip;
  std::vector<std::shared_ptr<sb::Texture>> planets;  // at least 11; their number enters PlayerInfo.gamePlayCycle
  sb::GameObjectRef victoryCollectibles, defeatCollectibles;  // star groups of the result panels
  sb::GameObjectRef collectionCounter;                        // the balance counter's icon
  // Called when the journey to the next world has ended; unset, Kip lifts off in the ship and the next level
  // starts. The block-style shop and the medals take over here (the shop's proceed button then sends the ship
  // off with Animations::MascotFlight).
  std::function<void()> journeyHandOver;

  // ---- kept by the path
  std::shared_ptr<sb::Texture> curCollectible;  // the current world's collectible (the combo's diamonds)
  bool playAnimation = false;                   // the level being played is the last of its world
  sb::GameObjectRef mascotShip;
  int levelCount = 10;
  int playedLevels = 0;  // 1-based number of the level about to be played in the world, at most levelCount
  int world = 0;
  float step = 0;  // pixels between markers
  int shownWorld = 0;
  sb::Color origCol = sb::Color::white();
  bool reachDestCycle = false;
  float moveAmount = 0;
  bool control = false;
  bool isMoving = false;
  sb::Vector3 mouseOrigin{0, 0, 0};
  int speed = 150;
  bool revokeControl = false;
  // Seconds a look at another world lasts without a touch before the strip goes back to the child's own world
  // by itself (0: it stays).
  float returnAfter = 6;

  void Start() override;
  void Update() override;

  // The journey to the next world (the victory panel starts it when playAnimation is set and the level was won).
  void ReachDestination();
  // Where the journey hands over (see journeyHandOver).
  void HandOverAfterJourney();

  // The number of the last planet (planets.size() - 1, at least 0).
  int LastPlanet() const;
  // The progress panel (the parent of the destination).
  sb::GameObject* Panel() const;
  // A world-change slide, a bounce-back or an ease back to rest is running (the strip takes no drag meanwhile).
  bool Sliding() const { return sliding_; }

 private:
  sb::Routine PathDisplay();
  sb::Routine ChangeWorld(int d);
  sb::Routine Journey();
  sb::Routine FadePath();
  sb::Routine HideModel();
  sb::Routine EaseToRest();
  sb::Routine StarsArrive();
  sb::Routine LiftOff();
  void NeighbourHints(bool e);
  void ShowCollectibles(int c);
  void SetPlanet(sb::GameObject* o, int index);
  std::shared_ptr<sb::Sprite> PlanetSprite(int index);
  void ShowCurrentWorld(sb::GameObject* panel);
  bool PointerInDragZone(sb::Vector2 p) const;

  std::vector<std::shared_ptr<sb::Sprite>> planetSprites_;
  bool sliding_ = false;
  bool started_ = false;
  float unit_ = 36;  // marker size u = H / 30
  float lastTouch_ = 0;  // game time of the last drag or world change
};
