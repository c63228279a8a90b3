// One item of the store: a style for sale, owned, or in use. A tap (a press released where it began, quickly)
// on an item for sale selects it, a second tap on the selected item buys it; a tap on an owned item puts it in
// use. An item the balance cannot pay shakes, and the balance with it.
#pragma once

#include "platform/Platform.hpp"

class PlayerInfo;
class ShopBehaviour;

class ShopPickerBehaviour : public sb::Behaviour<ShopPickerBehaviour> {
 public:
  int ID = 0;      // state * 10000 + (kind + 1) * 1000 + index
  int price = 0;   // for sale only
  sb::Handle<PlayerInfo> pI;
  sb::Handle<ShopBehaviour> shop;
  bool chosen = false;
  float chosenSize = 1.3f;

  void Start() override;
  bool WantsUpdate() const override { return false; }

  void Pointer_Down();
  void CheckProcedure();
  // Puts this style in use (adding it to the inventory when `addNew`), shows it on the blocks and saves.
  void ApplyInventory(bool addNew);
  void ConfirmBuy();
  void EnlargePicker();
  void Vibrate();
  void StartRotate(sb::GameObject* cube);

 private:
  sb::Routine CheckClickMeaning();
  sb::Routine EnlargeRoutine();
  sb::Routine DiminishPicker(sb::GameObjectRef item);
  sb::Routine Attention();
  sb::Routine RotateCubes(sb::GameObjectRef cube);
  bool clickPending_ = false;
};
