// The look of the building scene: the templates the level is built from (grid cell, block, containers,
// symmetry line, orientation gem), their materials, the light, the space backdrop and the round buttons. The
// scene builder calls these and binds what they make; nothing here decides anything about play.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "art/Icons.hpp"
#include "platform/Platform.hpp"

namespace scenes::look {

// ---- scene values the game leaves to the scene set-up ----

// The grid cell template's own position: MakeGrid puts each cell at (x, layer + this.y - 1, z), so a cell of
// layer n lies just below height n, where the bottom of that layer's blocks is (blocks stand centred half a
// cell above their layer's floor). The tile's top is the floor of the layer.
inline constexpr float kCellTemplateY = 0.94f;
// The block template's scale: the placed blocks keep it; the target blocks are scaled to blockSize by the
// model builder, which is the same 0.9. A little gap between blocks lets a child count them.
inline constexpr float kBlockScale = 0.9f;
// Colour of the first block style (the shop repaints the shared block material at every start).
inline constexpr sb::Color kFirstBlockColour{0.5019608f, 0.7294118f, 1, 1};
// How glossy blocks are: a soft sheen, like a painted wooden toy.
inline constexpr float kBlockGloss = 0.35f;
// The tiles: a pale lilac-grey, light on the deep-blue backdrop and clearly apart from every block colour.
inline constexpr sb::Color kTileColour{0.8f, 0.8f, 0.93f, 1};
// The plate under the target model: warm, so the model to copy reads as a thing of its own beside the blue grid.
inline constexpr sb::Color kPlateColour{1.0f, 0.8f, 0.5f, 1};
// How far the plate reaches beyond the target grid on every side, in cells of the target's size.
inline constexpr float kPlateMargin = 0.45f;
inline constexpr float kPlateMarginBySymmetryLine = -0.03f;  // just short of the line
// The symmetry line: a bright cyan bar (the point-symmetry variation repaints it yellow).
inline constexpr sb::Color kSymmetryLineColour{0.55f, 0.95f, 1.0f, 1};
// The orientation gems: a warm orange jewel, easy to match between the grid and the target.
inline constexpr sb::Color kGemColour{1.0f, 0.55f, 0.18f, 1};
inline constexpr float kGemScale = 0.55f;

// ---- what the look makes ----

struct Templates {
  sb::GameObject* cell = nullptr;               // PiecesList element 0
  sb::GameObject* block = nullptr;              // PiecesList element 2
  sb::GameObject* gridParent = nullptr;         // CreateGrid.gridParent
  sb::GameObject* pieceParent = nullptr;        // CreateGrid.pieceParent
  sb::GameObject* layerParent = nullptr;        // InstantiateModelFromText.layerParent
  sb::GameObject* separationLine = nullptr;     // AwakeScripts.separationLine
  sb::GameObject* dirSpot = nullptr;            // AwakeScripts.dirSpot
  sb::GameObject* starSystem = nullptr;         // AwakeScripts.starSystem
  std::shared_ptr<sb::Material> blockMaterial;  // shared by every block made from the template
  std::shared_ptr<sb::Material> tileMaterial;   // shared by every grid cell
};

// Makes the templates as hidden children of the piece holder, and fills its PiecesList.
Templates MakeTemplates(sb::GameObject* pieceHolder);

// The sun of the scene: a warm directional light with soft shadows, and the soft ambient light.
sb::GameObject* MakeSceneLight();

// The space backdrop behind the models: the camera's starry gradient, and two far planets below the grid.
void MakeBackdrop(sb::Camera* mainCamera);

// Puts a plate under the target model once the start-up has built it (a look only component).
void AddTargetPlate(sb::GameObject* controller);

// ---- the round buttons ----

struct ButtonHandlers {
  std::function<void()> check, layerUp, layerDown, home, clear;
};
struct Buttons {
  sb::GameObject* check = nullptr;      // "CheckButton"
  sb::GameObject* layerUp = nullptr;    // "LayerUpButton"
  sb::GameObject* layerDown = nullptr;  // "LayerDownButton"
  sb::GameObject* home = nullptr;       // "HomeButton"
  sb::GameObject* clear = nullptr;      // "ClearButton"
};
// The big round check button at the bottom right, the up and down buttons on the left edge (where a drag never
// turns the camera), and the home button at the top right when a home handler is given (the scene's panels
// may bring their own). The small clear button, when a clear handler is given, sits in the bottom left
// corner under the layer buttons, across the screen from the check button. Sizes follow the screen height.
Buttons MakeButtons(sb::GameObject* canvas, const ButtonHandlers& handlers);

// The practice skip button "NextLevelButton", above the check button.
sb::GameObject* MakeSkipButton(sb::GameObject* canvas, std::function<void()> onClick);

// A round chunky button with a white icon, for other parts of the scene set-up.
sb::GameObject* MakeRoundButton(const std::string& name, sb::GameObject* parent, art::Icon icon, sb::Color colour,
                                float sizePx, std::function<void()> onClick);

}  // namespace scenes::look
