// A hand builder of skill-file streams, written from the record layouts of the binary format and sharing no
// code with the game's reader and writer, so that a fault in one cannot hide in the other. It writes the skill
// file as the platform's own binary formatter writes it, and the variations another writer of the same format
// may make (other library name, other object ids, other record order, other array records, other sizes).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace skillbytes {

struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u8(int v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& f32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return i32(static_cast<int32_t>(v));
  }
  // Length-prefixed string: the byte count 7 bits at a time, low bits first, high bit set when more follow.
  Bytes& lps(const std::string& s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
      uint8_t x = n & 0x7F;
      n >>= 7;
      if (n) x |= 0x80;
      b.push_back(x);
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& raw(const std::vector<uint8_t>& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
};

// What goes into one stream, and how it is laid out.
struct Layout {
  std::string library = "Starblocks, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  std::string className = "PlayerData";
  int32_t rootId = 1, libraryId = 2, rankId = 3, timeId = 4, inventoryId = 5;
  bool arraysFirst = false;  // the three arrays before the class record (backward references)
  enum class Inventory {
    ArraySinglePrimitive,
    BinaryArraySingle,
    BinaryArraySingleOffset
  } inventory = Inventory::ArraySinglePrimitive;
  bool rankWithOffsets = false;  // rank as a RectangularOffset array with lower bounds 0, 0
  int rankRows = 50, rankColumns = 7, timeRows = 50, timeColumns = 20, inventorySize = 200;
  int32_t combo = 0, stars = 0;
  // Cell values: rank[i][j] = rankValue(i, j), etc.
  int32_t (*rankValue)(int, int) = [](int, int) { return 0; };
  float (*timeValue)(int, int) = [](int, int) { return 0.0f; };
  int32_t (*inventoryValue)(int) = [](int) { return 0; };
};

// The records of one stream, each as its bytes, in stream order (header first, MessageEnd last).
inline std::vector<std::vector<uint8_t>> Records(const Layout& l) {
  Bytes header;
  header.u8(0).i32(l.rootId).i32(-1).i32(1).i32(0);

  Bytes library;
  library.u8(12).i32(l.libraryId).lps(l.library);

  Bytes cls;
  cls.u8(5).i32(l.rootId).lps(l.className).i32(5);
  cls.lps("rank").lps("combo").lps("stars").lps("skillTime").lps("inventory");
  cls.u8(3).u8(0).u8(0).u8(3).u8(7);  // SystemClass, Primitive x2, SystemClass, PrimitiveArray
  cls.lps("System.Int32[,]").u8(8).u8(8).lps("System.Single[,]").u8(8);
  cls.i32(l.libraryId);
  cls.u8(9).i32(l.rankId).i32(l.combo).i32(l.stars).u8(9).i32(l.timeId).u8(9).i32(l.inventoryId);

  Bytes rank;
  rank.u8(7).i32(l.rankId).u8(l.rankWithOffsets ? 5 : 2).i32(2).i32(l.rankRows).i32(l.rankColumns);
  if (l.rankWithOffsets) rank.i32(0).i32(0);
  rank.u8(0).u8(8);
  for (int i = 0; i < l.rankRows; ++i)
    for (int j = 0; j < l.rankColumns; ++j) rank.i32(l.rankValue(i, j));

  Bytes time;
  time.u8(7).i32(l.timeId).u8(2).i32(2).i32(l.timeRows).i32(l.timeColumns).u8(0).u8(11);
  for (int i = 0; i < l.timeRows; ++i)
    for (int j = 0; j < l.timeColumns; ++j) time.f32(l.timeValue(i, j));

  Bytes inv;
  switch (l.inventory) {
    case Layout::Inventory::ArraySinglePrimitive:
      inv.u8(15).i32(l.inventoryId).i32(l.inventorySize).u8(8);
      break;
    case Layout::Inventory::BinaryArraySingle:
      inv.u8(7).i32(l.inventoryId).u8(0).i32(1).i32(l.inventorySize).u8(0).u8(8);
      break;
    case Layout::Inventory::BinaryArraySingleOffset:
      inv.u8(7).i32(l.inventoryId).u8(3).i32(1).i32(l.inventorySize).i32(0).u8(0).u8(8);
      break;
  }
  for (int i = 0; i < l.inventorySize; ++i) inv.i32(l.inventoryValue(i));

  Bytes end;
  end.u8(11);

  if (l.arraysFirst) return {header.b, library.b, rank.b, time.b, inv.b, cls.b, end.b};
  return {header.b, library.b, cls.b, rank.b, time.b, inv.b, end.b};
}

inline std::vector<uint8_t> Stream(const Layout& l) {
  Bytes all;
  for (const auto& r : Records(l)) all.raw(r);
  return all.b;
}

}  // namespace skillbytes
