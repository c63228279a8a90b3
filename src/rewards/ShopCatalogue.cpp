/*
 * Builds the price lists and applies the inventory rules on plain arrays of codes, keeping no
 * state between calls. Walks over the inventory start at slot 0 and stop at the first 0, so a code
 * behind a gap does not count. Buy makes its checks before anything changes and leaves the change
 * of states to PutInUse; ItemCase and InUse read the result back from the same codes.
 */
#include "rewards/ShopCatalogue.hpp"

namespace shop {

const std::array<sb::Color, kColourCount>& Colours() {
  static const std::array<sb::Color, kColourCount> colours = {{
      {0.5019608f, 0.7294118f, 1, 1},  // sky blue, every new player's
      {0.5f, 1, 0.5f, 1},
      {1, 1, 0.5f, 1},
      {1, 0.5f, 0.5f, 1},
      {1, 0.5f, 1, 1},
      {0.6f, 0.6f, 0.6f, 1},
      {1, 0.65f, 0, 1},
      {0.61f, 0.19f, 1, 1},
      {0.5f, 1, 0.83f, 1},
      {1, 1, 1, 1},
      {0.18f, 1, 0.18f, 1},
      {1, 0.71f, 0.76f, 1},
      {0.75f, 1, 0.24f, 1},
      {1, 0.08f, 0.58f, 1},
      {0.12f, 0.56f, 1, 1},
  }};
  return colours;
}

namespace {
constexpr int kFirstPrices[] = {0, 30, 40, 50, 60};
constexpr int kFirstColourPrices[] = {0, 20, 40, 50, 60};
}  // namespace

int ColourPrice(int index) {
  if (index < 0 || index >= kColourCount) return -1;
  if (index < 5) return kFirstColourPrices[index];
  return index < kColourCount - 2 ? 70 : 100;
}

int StylePrice(int index, int count) {
  if (index < 0 || index >= count) return -1;
  if (index < 5) return kFirstPrices[index];
  // The five fixed prices win over the end prices, so the order of these tests matters. With 7
  // items, index 5 costs 90 and index 6 costs 100; with 5 items, the last one still costs 60.
  if (index == count - 1) return 100;
  if (index == count - 2) return 90;
  return 70;
}

std::vector<int> Prices(int kind, int count) {
  if (kind == 0) count = kColourCount;
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(kind == 0 ? ColourPrice(i) : StylePrice(i, count));
  return out;
}

int ItemCase(std::span<const int32_t> inventory, int kind, int index) {
  const int owned = Code(1, kind, index), inUse = Code(2, kind, index);
  for (int32_t code : inventory) {
    if (code == 0) break;
    if (code == owned) return 1;
    if (code == inUse) return 2;
  }
  return 0;
}

int InUse(std::span<const int32_t> inventory, int kind, int count) {
  for (int i = 0; i < count; ++i)
    if (ItemCase(inventory, kind, i) == 2) return i;
  return 0;
}

int FreeSlot(std::span<const int32_t> inventory) {
  for (size_t i = 0; i < inventory.size(); ++i)
    if (inventory[i] == 0) return static_cast<int>(i);
  return -1;
}

bool PutInUse(std::span<int32_t> inventory, int key, bool addNew) {
  bool present = false;
  int end = static_cast<int>(inventory.size());
  for (int i = 0; i < end; ++i) {
    if (inventory[i] == 0) {
      end = i;
      break;
    }
    if (KeyOf(inventory[i]) == key) present = true;
  }
  if (!present && addNew && end >= static_cast<int>(inventory.size())) return false;  // no room
  // For key 2003 this is 2, so the in-use codes of that kind run from 22000 to 22999: 22001
  // becomes 12001, while 12003 becomes 22003.
  const int kind1 = key / 1000;
  for (int i = 0; i < end; ++i) {
    int32_t& code = inventory[i];
    if (KeyOf(code) == key) {
      code = key + 20000;
    } else if (code >= kind1 * 1000 + 20000 && code < kind1 * 1000 + 21000) {
      code -= 10000;  // the style of the same kind in use before: owned now
    }
  }
  if (!present && addNew) inventory[static_cast<size_t>(end)] = key + 20000;
  return present || addNew;
}

Purchase Buy(std::span<int32_t> inventory, int32_t& stars, int key, int price) {
  for (int32_t code : inventory) {
    if (code == 0) break;
    if (KeyOf(code) == key) return Purchase::AlreadyOwned;
  }
  if (FreeSlot(inventory) < 0) return Purchase::NoRoom;
  // A price of -1, given for an index outside the kind, is refused here; subtracting it would
  // raise the balance.
  if (price < 0 || stars < price) return Purchase::TooDear;
  if (!PutInUse(inventory, key, true)) return Purchase::NoRoom;
  stars -= price;
  return Purchase::Bought;
}

}  // namespace shop
