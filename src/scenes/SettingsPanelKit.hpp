// Small helpers shared by the scenes' set-up (the panels of both scenes, the store, the player picker): placing
// elements, pictures, texts that shrink to fit their box in every language, and chunky round buttons.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Platform.hpp"

namespace scenes::kit {

// The panels' unit: the screen height, or less on a narrow (portrait) screen, so a panel sized in it fits whole.
float Unit();

sb::GameObject* Element(const std::string& name, sb::GameObject* parent);
void Place(sb::GameObject* o, sb::Vector2 anchor, sb::Vector2 pivot, sb::Vector2 position, sb::Vector2 size);
sb::Image* AddImage(sb::GameObject* o, std::shared_ptr<sb::Sprite> sprite, sb::Color colour, bool takesPresses = false);
sb::Text* AddText(sb::GameObject* o, int size, sb::Color colour, sb::TextAnchor alignment = sb::TextAnchor::MiddleCenter);

// Makes the text's font as big as `maxPx` allows while its current text fits the element's width on one line.
void FitText(sb::Text* t, int maxPx);

// A round button in the scene's chunky style with a white icon on its face.
sb::GameObject* RoundButton(const std::string& name, sb::GameObject* parent, std::shared_ptr<sb::Sprite> icon,
                            sb::Color colour, float size, std::function<void()> onClick);

// A veil over the whole screen round a card of `cardSize` centred on the parent: four strips that take every press
// and leave out only the card's opaque inside (the card is drawn over it anyway, so the software renderer is spared
// blending a million pixels twice). Make it before the card, so the card lies on top of the strips' edges.
sb::GameObject* VeilAround(sb::GameObject* parent, sb::Vector2 cardSize, sb::Color colour);

// Keeps an element at its size in panel units when the window changes size (a resize, F11): it is scaled about
// its pivot, and its place from its anchor with it (the place the scene gave it, read when it starts).
struct FollowUnit : sb::Behaviour<FollowUnit> {
  float builtUnit = 0;
  sb::Vector2 builtPosition{0, 0};
  float shownUnit = 0;
  void Start() override;
  void Update() override;
};
void KeepInUnits(sb::GameObject* element);

}  // namespace scenes::kit
