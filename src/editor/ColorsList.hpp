// The level editor's colour palette: a block shown beside the grid whose colour changes at each press. It sits
// on a palette object that also carries a PiecesList, whose block it shows. Nothing else reads the palette: the
// colour is not written into the level.
#pragma once

#include <memory>
#include <vector>

#include "platform/Platform.hpp"

class ColorsList : public sb::Behaviour<ColorsList> {
 public:
  std::vector<std::shared_ptr<sb::Material>> Materials;  // scene setting
  std::vector<sb::Color> Colors;                         // scene setting: the colours a press cycles through
  std::shared_ptr<sb::Material> chosenMaterial;          // scene setting
  float colorpickersize = 0;                             // scene setting, not read
  sb::Color chosenColor = sb::Color::white();
  int currentColor = 0;
  float colorPickerSize = 0;
  sb::GameObjectRef shownPiece;  // the block made by CreateShownPiece

  // The shown block's size on a screen this wide: the width times 0.2 over 1920.
  static float PickerSizeFor(int screenWidth);

  void Awake() override;
  void Start() override;
  // Shows a copy of PiecesList.Pieces[index] of this object, made small and untappable.
  void CreateShownPiece(int index);

  bool WantsUpdate() const override { return false; }
};

// On the shown piece: a press on it gives it the palette's next colour.
class ColorChangeObject_Script : public sb::Behaviour<ColorChangeObject_Script> {
 public:
  void OnMouseDown() override;
  bool WantsUpdate() const override { return false; }
};
