// The block-style catalogue and the rules of the player's inventory, apart from any scene so that they can be
// checked on their own: the colours, the prices, the item codes kept in Skill.dat, and what a purchase or a
// change of the style in use does to the inventory.
//
// An item code names a style and the player's state of it: state * 10000 + (kind + 1) * 1000 + index, with
// kind 0 colour, 1 texture, 2 surface, and state 1 owned, 2 owned and in use (0, in the shop's item
// identifiers only, for sale). Colour 3 owned is 11003, texture 0 in use 22000, surface 4 in use 23004.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.hpp"

namespace shop {

inline constexpr int kKinds = 3;  // colour, texture, surface
inline constexpr int kColourCount = 15;

// The fifteen colours, in shop order. Index 0 is every new player's light blue.
const std::array<sb::Color, kColourCount>& Colours();

// The price of item `index` of a kind with `count` items: 0, 20, 40, 50, 60, then 70, and 100 for the last two
// colours; textures and surfaces 0, 30, 40, 50, 60, then 70, with 90 for the one before last and 100 for the
// last. An index outside the kind has no price (-1).
int ColourPrice(int index);
int StylePrice(int index, int count);
// The price list of a kind with `count` items (kind 0 always has the fifteen colours).
std::vector<int> Prices(int kind, int count);

// The code of a style in the given state (0 for sale, 1 owned, 2 in use), and its parts.
constexpr int Code(int state, int kind, int index) { return state * 10000 + (kind + 1) * 1000 + index; }
constexpr int StateOf(int code) { return code / 10000; }
constexpr int KeyOf(int code) { return code % 10000; }           // kind and index, without the state
constexpr int KindOf(int code) { return KeyOf(code) / 1000 - 1; }
constexpr int IndexOf(int code) { return KeyOf(code) % 1000; }

// The player's state of a style, read from the inventory as the shop reads it: from slot 0 up to the first empty
// slot, the first code of the style decides (1 owned, 2 in use); none gives 0.
int ItemCase(std::span<const int32_t> inventory, int kind, int index);
// The style of each kind in use: the lowest index of the kind (below `count`) whose state is 2, else 0.
int InUse(std::span<const int32_t> inventory, int kind, int count);
// The first empty slot, or -1 when the inventory is full.
int FreeSlot(std::span<const int32_t> inventory);

// Puts the style `key` (kind and index) in use: every other style of its kind in use becomes owned, and the
// style is added in the first empty slot when `addNew` and it is not in the inventory yet. Only codes before the
// first empty slot count, as everywhere. False (nothing changed) when a new style finds no empty slot.
bool PutInUse(std::span<int32_t> inventory, int key, bool addNew);

// A purchase, all or nothing: refused (nothing changes) when the style is already in the inventory, when there
// is no empty slot, or when the balance cannot pay the price; otherwise the price leaves the balance, the style
// joins the inventory in use and the one in use before of its kind becomes owned.
enum class Purchase { Bought, TooDear, NoRoom, AlreadyOwned };
Purchase Buy(std::span<int32_t> inventory, int32_t& stars, int key, int price);

}  // namespace shop
