// What the editor's grid size controls share: taking away the blocks a smaller grid no longer holds, keeping
// the turn centre and the camera on the grid's middle, and showing the size on the controls.
#pragma once

#include "platform/Platform.hpp"

namespace editor {

// The largest grid side the game's reader takes (and so the editor makes).
int MaxGridSide();

// Every block standing outside the grid of Data.gridX x Data.gridZ goes, with its count: a level file has no
// cell for it, so it must not stay on the screen or in the count.
void RemoveBlocksOutsideGrid();

// After the grid changed from oldX x oldZ to Data.gridX x Data.gridZ: "Model" turns about the new middle (what it
// holds stays where it is), and the camera and its anchor move with the middle and rise with the grid.
void FollowGridMiddle(int oldX, int oldZ);

// The camera keeps its pitch and moves so that the middle of the grid is in the middle of the view, as far back
// as it stood or as the whole grid needs to show on this screen.
void FrameGrid();

// The size controls show Data.gridX and Data.gridZ: the sliders named "SliderX" and "SliderZ" (without calling
// their handlers) and the text "GridSizeText".
void ShowGridSize();

// The editor canvas's message line (CreateTextFile.Say), from any editor component on the controller.
void Say(const std::string& role);

}  // namespace editor
