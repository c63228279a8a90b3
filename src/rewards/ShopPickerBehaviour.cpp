/*
 * Turns a press on a store item into a tap, and the tap into a selection, a purchase or a change
 * of the style in use. Pointer_Down starts CheckClickMeaning, which waits over frames for the
 * release and then calls CheckProcedure, where the state digit of ID picks the branch. A purchase
 * or a change of style sets the shop's buyLock, updates the inventory and ends in ReDrawStore. The
 * flag chosen steers the size animations: growing and pulsing run while it is set, shrinking while
 * it is clear.
 */
#include "rewards/ShopPickerBehaviour.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/Data.hpp"
#include "presentation/Sounds_Basic.hpp"
#include "progress/PlayerInfo.hpp"
#include "rewards/ShopBehaviour.hpp"
#include "rewards/ShopCatalogue.hpp"
#include "rewards/ShopPointer.hpp"
#include "rewards/ShopScrollBehaviour.hpp"
#include "scoring/UIScript.hpp"

namespace {
constexpr float kPi = 3.14159265f;
constexpr int kLongPressFrames = 119;
constexpr float kTapSlack = 5;  // pixels a finger may wander and still tap
// A throb: the boxes grow and shrink about their anchors three times and end where they began (the balance's
// two boxes twice as much as the item). Wide enough for a child to see the "no".
constexpr float kThrob = 0.006f;
sb::Routine Throb(std::vector<sb::Handle<sb::RectTransform>> rts) {
  struct Box {
    sb::Handle<sb::RectTransform> rt;
    sb::Vector2 min, max;
    float k;
  };
  std::vector<Box> boxes;
  // The weight follows the position in rts, not in boxes, so the balance's boxes keep their double
  // weight even when the item is already gone.
  for (size_t i = 0; i < rts.size(); ++i)
    if (rts[i]) boxes.push_back({rts[i], rts[i]->anchorMin, rts[i]->anchorMax, i == 0 ? 1.0f : 2.0f});
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i < 10; ++i) {
      const float v = std::sin(2 * kPi * static_cast<float>(i) / 10);
      for (Box& b : boxes)
        if (b.rt) {
          const float d = kThrob * v * b.k;
          b.rt->anchorMin = {b.min.x - d, b.min.y - d};
          b.rt->anchorMax = {b.max.x + d, b.max.y + d};
        }
      co_await sb::WaitForEndOfFrame{};
    }
  // The last step has i = 9, where the sine is about -0.59, so the boxes are still slightly too
  // small here and need their stored anchors back.
  for (Box& b : boxes)
    if (b.rt) {
      b.rt->anchorMin = b.min;
      b.rt->anchorMax = b.max;
    }
}

}  // namespace

void ShopPickerBehaviour::Start() {
  if (auto* h = GetComponent<sb::PointerHandler>())
    h->onPointerDown = [self = sb::Handle<ShopPickerBehaviour>(this)](sb::Vector2) {
      if (self) self->Pointer_Down();
    };
}

void ShopPickerBehaviour::Pointer_Down() {
  if (clickPending_) return;  // a second finger on the same item adds nothing
  ShopScrollBehaviour* scroll = shop ? shop->GetComponent<ShopScrollBehaviour>() : nullptr;
  // allowBuy is tested at the press; a drag that begins later is caught by the wander test in
  // CheckClickMeaning.
  if (scroll && !scroll->allowBuy) return;
  StartRoutine(CheckClickMeaning());
}

sb::Routine ShopPickerBehaviour::CheckClickMeaning() {
  // This exit must come before clickPending_ is set: a flag left set would block later presses on
  // this item.
  if (!shop::PointerHeld()) co_return;
  clickPending_ = true;
  const sb::Vector2 origin = shop::PointerPosition();
  // A release seen within these frames, about two seconds at 60 a second, is a tap; a longer hold
  // runs out of the loop and does nothing.
  for (int frame = 0; frame < kLongPressFrames; ++frame) {
    co_await sb::WaitForNextFrame{};
    if (!shop::PointerHeld()) {
      clickPending_ = false;
      CheckProcedure();
      co_return;
    }
    const sb::Vector2 p = shop::PointerPosition();
    if (std::fabs(p.x - origin.x) > kTapSlack || std::fabs(p.y - origin.y) > kTapSlack) break;  // scrolling
  }
  clickPending_ = false;
}

void ShopPickerBehaviour::CheckProcedure() {
  if (!shop) return;
  if (shop->buyLock || shop->lastTapFrame == sb::Time::frameCount()) return;
  // Stamped before the outcome is known, so even a refused tap uses up this frame for the whole
  // shop.
  shop->lastTapFrame = sb::Time::frameCount();
  if (!pI) pI = Data::pI;
  PlayerInfo* p = pI.get();
  if (!p) return;
  // 22003 gives 2, already in use, so nothing is left to do; 12003 gives 1, owned; an ID for sale
  // such as 2003 gives 0 and goes on to the price tests.
  const int state = ID / 10000;
  Sounds_Basic* sounds = Data::sounds.get();
  if (state == 2) return;
  if (state == 1) {
    shop->buyLock = true;
    ApplyInventory(false);
    if (sounds) sounds->Shop(2);
    shop->ReDrawStore();
    return;
  }
  if (p->Stars < price) {
    sb::Debug::Log("Shop: " + std::to_string(price) + " stars for item " + std::to_string(ID) + ", balance " +
                   std::to_string(p->Stars) + ": not enough");
    if (sounds) sounds->Shop(1);
    Vibrate();
    return;
  }
  if (!chosen) {
    EnlargePicker();
    return;
  }
  // The second tap on the selected item: all or nothing, a free slot first, then the stars, then one save.
  const int before = p->Stars;
  const shop::Purchase result = shop::Buy(p->Inventory, p->Stars, shop::KeyOf(ID), price);
  if (result != shop::Purchase::Bought) {
    sb::Debug::LogWarning("Shop: item " + std::to_string(ID) + " could not be bought (" +
                          (result == shop::Purchase::NoRoom ? "no room in the inventory" : "already owned") + ")");
    if (sounds) sounds->Shop(1);
    Vibrate();
    return;
  }
  shop->buyLock = true;
  // With 100 stars and a price of 40, Buy leaves 60, this line restores 100 and ConfirmBuy brings
  // it down to 60 again. The inventory change made by Buy stays.
  p->Stars = before;  // ConfirmBuy takes the price and shows the new balance
  ConfirmBuy();
  sb::Debug::Log("Shop: bought item " + std::to_string(shop::KeyOf(ID)) + " for " + std::to_string(price) +
                 " stars, balance " + std::to_string(p->Stars));
  // Buy has already entered the style, so nothing new is added; the call is needed to show it on
  // the blocks and to save, after the balance has been lowered.
  ApplyInventory(false);
  shop->ReDrawStore();
}

void ShopPickerBehaviour::ConfirmBuy() {
  PlayerInfo* p = pI.get();
  if (!p) return;
  p->Stars = std::max(0, p->Stars - price);
  if (auto* ui = Data::UIscript.get()) ui->SetComboTextColor({0, 0, 0, 1}, true);
  ShopBehaviour::ShowBalance(p->Stars);
  if (auto* s = Data::sounds.get()) s->Shop(0);
}

void ShopPickerBehaviour::ApplyInventory(bool addNew) {
  PlayerInfo* p = pI.get();
  if (!p) return;
  // The inventory changes first, so that ApplyShop and the save both follow the new state.
  shop::PutInUse(p->Inventory, shop::KeyOf(ID), addNew);
  if (shop) shop->ApplyShop(false);
  p->InventorySave();
}

void ShopPickerBehaviour::EnlargePicker() { StartRoutine(EnlargeRoutine()); }

sb::Routine ShopPickerBehaviour::EnlargeRoutine() {
  if (auto* s = Data::sounds.get()) s->RiseBlock(0.3f, 0.9f);
  if (sb::GameObject* c3 = Data::canvas3D.get())
    for (sb::GameObject* c : c3->transform().children()) {
      if (c == gameObject() || c->IsDestroyed() || !std::string_view(c->name).starts_with("ShopItem")) continue;
      auto* other = c->GetComponent<ShopPickerBehaviour>();
      if (other && other->chosen) {
        other->chosen = false;
        // The search ends at the first chosen item, since selecting one clears the one before. The
        // shrinking runs on the other picker, whose own flag stops it if that item is selected
        // again.
        other->StartRoutine(other->DiminishPicker(c));
        break;
      }
    }
  chosen = true;
  sb::Debug::Log("Shop: item " + std::to_string(ID) + " chosen");
  const int m = std::max(1, Data::Frames(60));
  for (int i = 1; i <= m && chosen; ++i) {
    // A quarter of a sine wave, fast at first and gentle at the end: with chosenSize 1.3, half of
    // the steps give about 1.21 and the last gives 1.3.
    const float s = 1 + (chosenSize - 1) * std::sin(static_cast<float>(i) * kPi / 2 / static_cast<float>(m));
    transform().SetLocalScale({s, s, 1});
    co_await sb::WaitForEndOfFrame{};
  }
  if (chosen) StartRoutine(Attention());
}

sb::Routine ShopPickerBehaviour::DiminishPicker(sb::GameObjectRef item) {
  // At least one step, because m is a divisor below.
  const int m = std::max(1, Data::Frames(60));
  for (int i = 1; i <= m && item && !chosen; ++i) {
    const float s = chosenSize - (chosenSize - 1) * std::sin(static_cast<float>(i) * kPi / 2 / static_cast<float>(m));
    item->transform().SetLocalScale({s, s, 1});
    co_await sb::WaitForEndOfFrame{};
  }
}

sb::Routine ShopPickerBehaviour::Attention() {
  const int m = std::max(1, Data::Frames(20));
  while (chosen) {
    // Two pulses of 0.05 around chosenSize, so between 1.25 and 1.35 at the default, then a rest
    // of two seconds. Clearing chosen during the rest ends the routine when the wait is over.
    for (int pulse = 0; pulse < 2 && chosen; ++pulse)
      for (int j = 0; j < m && chosen; ++j) {
        const float s = chosenSize + 0.05f * std::sin(2 * kPi * static_cast<float>(j) / static_cast<float>(m));
        transform().SetLocalScale({s, s, 1});
        co_await sb::WaitForEndOfFrame{};
      }
    co_await sb::WaitForSeconds{2.0f};
  }
}

void ShopPickerBehaviour::Vibrate() {
  // Run by the shop, which outlives the item: the balance box is put back even when a redraw takes the item.
  std::vector<sb::Handle<sb::RectTransform>> boxes{sb::Handle<sb::RectTransform>(GetComponent<sb::RectTransform>())};
  // The item's own box has to stay first in the list, as Throb gives index 0 the single weight and
  // the others the double.
  if (auto* ui = Data::UIscript.get()) {
    boxes.push_back(ui->comboRect);
    boxes.push_back(ui->comboShadowRect);
  }
  if (shop)
    shop->StartRoutine(Throb(std::move(boxes)));
}

void ShopPickerBehaviour::StartRotate(sb::GameObject* cube) { StartRoutine(RotateCubes(cube)); }

sb::Routine ShopPickerBehaviour::RotateCubes(sb::GameObjectRef cube) {
  while (cube) {
    cube->transform().Rotate(sb::Vector3{0.15f, 0.5f, 0}, sb::Transform::Space::Self);
    co_await sb::WaitForEndOfFrame{};
  }
}
