// Test helpers for the interface, used with sb::Harness: find elements by name, press them through the real
// input path, read what they show.
//
//   Harness h;
//   h.LoadScene(0);
//   EXPECT_TRUE(UiTesting::Press(h, "CheckButton"));     // press and release at its centre, one frame each
//   EXPECT_EQ(UiTesting::ReadText("BalanceText"), "12");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Harness.hpp"
#include "platform/ui/Ui.hpp"

namespace sb::UiTesting {

// Interface elements (objects under a canvas) with this name, active ones first, in draw order.
std::vector<GameObject*> FindAll(std::string_view name, bool includeInactive = true);
// The first of them (an active one if there is one), or null.
GameObject* Find(std::string_view name);

// Where the element is on the screen (empty when it has no rectangle).
Rect ScreenRectOf(GameObject* element);
Vector2 CenterOf(GameObject* element);

// The front element that would take a press at this point, or null.
GameObject* FrontElementAt(Vector2 screenPoint);

// Presses and releases at the centre of the element's screen rectangle through the harness (a press in one
// frame and the release in the next). True when the element (or one of its children) was the front element
// there, so the press reached it; the press is made either way, as a child's finger would. False without pressing
// when no such element exists or it is inactive.
bool Press(Harness& h, std::string_view name);
bool Press(Harness& h, GameObject* element);

// Drags from the element's centre by `by` pixels over `frames` frames (then releases).
bool Drag(Harness& h, std::string_view name, Vector2 by, int frames = 10);

// What the element shows: its input field's text, else its own Text, else the first Text below it
// (inactive ones too). Empty when there is none.
std::string ReadText(std::string_view name);
std::string ReadText(GameObject* element);

}  // namespace sb::UiTesting
