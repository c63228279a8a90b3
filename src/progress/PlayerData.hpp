// The record stored in a player's skill file "Skill.dat": the progress counters, the best combo, the star
// balance, the seconds played per exercise type and rank, and the shop inventory. It is written as one
// "PlayerData" object in the binary record format of the platform's serialiser, laid out exactly as the
// platform's own binary formatter lays it out, so that a skill file of ours reads wherever that format does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A two-dimensional array stored row by row, as the skill file holds it (the last index varies fastest).
template <class T>
struct Grid2D {
  int rows = 0;
  int columns = 0;
  std::vector<T> cells;

  Grid2D() = default;
  Grid2D(int r, int c) : rows(r), columns(c), cells(static_cast<size_t>(r) * static_cast<size_t>(c), T{}) {}
  T& at(int i, int j) { return cells[static_cast<size_t>(i) * columns + j]; }
  const T& at(int i, int j) const { return cells[static_cast<size_t>(i) * columns + j]; }
};

class PlayerData {
 public:
  static constexpr int kRows = 50;         // exercise types
  static constexpr int kRankColumns = 7;   // rank, rise counter, wins, failures, seconds, pieces, mistakes
  static constexpr int kTimeColumns = 20;  // seconds played per rank
  static constexpr int kInventorySize = 200;
  // The library the class is said to come from.
  static constexpr const char* kLibraryName = "Starblocks, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  // A new record: every cell and member 0.
  PlayerData();

  Grid2D<int32_t> rank;  // 50 x 7 when written by us; other sizes are read as they are
  int32_t combo = 0;
  int32_t stars = 0;
  Grid2D<float> skillTime;         // 50 x 20
  std::vector<int32_t> inventory;  // 200

  // The skill file's bytes.
  std::vector<uint8_t> ToBytes() const;
  // Reads a skill file written by us or by any writer of the same format: members are found by name and
  // references followed by id, whatever the library name, the object ids or the order of the records.
  // Throws sb::Nrbf::FormatError for anything that is not a PlayerData record of this shape.
  static PlayerData FromBytes(std::span<const uint8_t> bytes);
};
