// The block-style shop. At every level's start it puts the player's styles in use (a colour, a texture and a
// surface) on the block template's shared material, so every block of the scene wears them. After the level that
// completes a world it opens the store: three columns of styles (colours, textures, surfaces), each item a
// small turning cube with its price; a big cube that shows the styles in use; the planet reached with Kip's ship;
// and the proceed button that sends the ship on to the next level.
//
// The inventory lives in the player's record (PlayerInfo::Inventory, kept in Skill.dat) as item codes (see
// rewards/ShopCatalogue.hpp).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Platform.hpp"

class PlayerInfo;

struct ColorItem {
  sb::Color col;
  int32_t price = 0;
  sb::Color lightCol{0, 0, 0, 0};  // a glow for the blocks; all zero: none
};
struct TextureItem {
  std::shared_ptr<sb::Texture> texture;
  int32_t price = 0;
};
struct NormalItem {
  std::shared_ptr<sb::Texture> normal;
  int32_t price = 0;
};

class ShopBehaviour : public sb::Behaviour<ShopBehaviour> {
 public:
  // ---- given by the scene set-up
  std::vector<std::shared_ptr<sb::Texture>> textures, normals, normalTextures;
  // The picture of texture t with surface s for the blocks' main texture, so that a surface shows also where
  // normal and detail maps are not drawn; unset: textures[t] as it is.
  std::function<std::shared_ptr<sb::Texture>(int t, int s)> faceMaker;
  sb::GameObjectRef itemTemplate;   // one item: "Item" cube, "Lock", "Collectible", "Price" children
  sb::GameObjectRef shopPanel;      // the store's backdrop on the 3D canvas ("Line" children survive a redraw)
  sb::GameObjectRef proceedButton;  // leaves the store
  sb::GameObjectRef previewCube;    // the big turning cube ("Cube" on the 3D canvas)
  sb::Handle<sb::Text> diamondText;  // the balance text the count-up writes
  std::shared_ptr<sb::Sprite> checkMark, shopBorderThick;

  sb::Color ownedCol{0.5f, 0.5f, 0.5f, 0.8f};
  sb::Color chosenColor{0.2f, 0.8f, 0.2f, 1};
  sb::Color pressedColor{0.2f, 0.6f, 0.2f, 1};
  sb::Color availableColor{1, 1, 1, 1};
  sb::Color unavailableColor{0.3f, 0.3f, 0.3f, 0.5f};
  sb::Color availablePriceColor{1, 1, 1, 1};
  sb::Color unAvailablePriceColor{0.5f, 0.5f, 0.5f, 1};
  int priceSize = 0;  // H / 20 when the component wakes

  // ---- the catalogue and the styles in use (rebuilt by every ApplyShop)
  std::vector<ColorItem> colorItem;
  std::vector<TextureItem> textureItem;
  std::vector<NormalItem> normalItem;
  std::array<int, 3> selected{0, 0, 0};
  int chosenColID = 0;
  sb::Handle<sb::Renderer> rend;
  sb::Handle<PlayerInfo> pI;

  // ---- the store's drawing
  float y_Size = 0, y_Offset = 0;
  std::array<float, 3> itemSize{0, 0, 0};
  bool wideScreen = false;
  std::vector<sb::GameObjectRef> shopItems;
  int index = 0;
  bool linesAppear = false, haveMagnified = false, lightAdjusted = false, moved = false, planetShown = false;
  bool storeOpen = false;  // the store has been drawn in this scene
  // A purchase or a change of the style in use locks the store until it is drawn again, and one frame acts on
  // one tap only: two fingers or a double press buy once.
  bool buyLock = false;
  int lastTapFrame = -1;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  // ---- the styles
  void ApplyShop(bool immediate);
  void ItemOptions();
  void CheckItemCase(int& itemCase, int index, int itemIndex);
  int CheckItemCase(int index, int itemIndex);
  void ChangePieceOptions(int colorID, int textID, int normalID, bool immediate);
  // The number of items of a kind (0 colours, 1 textures, 2 surfaces) and the price of one (-1: none).
  int ItemCount(int kind) const;
  std::shared_ptr<sb::Texture> Face(int t, int s) const;
  int Price(int kind, int index) const;
  // Shows the balance counting up to the player's stars, at most `amount` steps (the stars themselves are
  // already in the balance and saved when this is called).
  void ExtraDiamonds(int amount, bool immediate);

  // ---- the store
  void ReDrawStore();
  void ViewStore();
  void DrawItems(int itemsIndex, int length);
  void ShopItemVisualProperties(sb::GameObject* cube, sb::GameObject* item, int itemsIndex, int i);
  void ProceedButton();
  void HideGems();
  // Shows the balance in the balance text (limited to 0..10000).
  static void ShowBalance(int stars);

 private:
  sb::Routine SmoothColorChange(sb::Color newColor);
  sb::Routine ExtraDiamondsRoutine(int amount, bool immediate);
  sb::Routine ReDrawRoutine();
  sb::Routine AppearStore(std::vector<sb::GameObjectRef> items);
  sb::Routine AppearLines();
  sb::Routine MagnifyBriefly(sb::GameObjectRef item);
  sb::Routine ModelPiece();
  sb::Routine ProlongedRotate(sb::GameObjectRef cube);
  sb::Routine ShowPlanet();
  PlayerInfo* Player();
};
