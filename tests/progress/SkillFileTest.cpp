// The skill file's bytes: our writer against a stream built by hand from the record layouts, our reader on
// streams of other writers, and damaged streams that must all be turned away with an error.
#include <gtest/gtest.h>

#include <random>

#include "SkillFileBytes.hpp"
#include "platform/Nrbf.hpp"
#include "progress/PlayerData.hpp"

namespace {

using skillbytes::Layout;

PlayerData Sample() {
  PlayerData d;
  d.rank.at(0, 0) = 2;
  d.rank.at(0, 2) = 14;
  d.rank.at(2, 6) = -3;
  d.rank.at(49, 6) = 77;
  d.combo = 9;
  d.stars = 123456;
  d.skillTime.at(0, 2) = 18.5f;
  d.skillTime.at(1, 5) = 0.1f;
  d.skillTime.at(49, 19) = 1e9f;
  d.inventory[0] = 21000;
  d.inventory[1] = 22000;
  d.inventory[199] = 23003;
  return d;
}

Layout SampleLayout() {
  Layout l;
  l.combo = 9;
  l.stars = 123456;
  l.rankValue = [](int i, int j) -> int32_t {
    if (i == 0 && j == 0) return 2;
    if (i == 0 && j == 2) return 14;
    if (i == 2 && j == 6) return -3;
    if (i == 49 && j == 6) return 77;
    return 0;
  };
  l.timeValue = [](int i, int j) -> float {
    if (i == 0 && j == 2) return 18.5f;
    if (i == 1 && j == 5) return 0.1f;
    if (i == 49 && j == 19) return 1e9f;
    return 0.0f;
  };
  l.inventoryValue = [](int i) -> int32_t { return i == 0 ? 21000 : i == 1 ? 22000 : i == 199 ? 23003 : 0; };
  return l;
}

TEST(SkillFileWriter, NewRecordIsByteForByteTheHandBuiltStream) {
  const std::vector<uint8_t> expected = skillbytes::Stream(Layout{});
  // header 17, library 71, class 125, the arrays 1420, 4020 and 810, end 1
  EXPECT_EQ(expected.size(), 6464u);
  EXPECT_EQ(PlayerData().ToBytes(), expected);
}

TEST(SkillFileWriter, FilledRecordIsByteForByteTheHandBuiltStream) {
  EXPECT_EQ(Sample().ToBytes(), skillbytes::Stream(SampleLayout()));
}

TEST(SkillFileReader, ReadsWhatTheWriterWrote) {
  const PlayerData in = Sample();
  const PlayerData out = PlayerData::FromBytes(in.ToBytes());
  EXPECT_EQ(out.rank.cells, in.rank.cells);
  EXPECT_EQ(out.skillTime.cells, in.skillTime.cells);
  EXPECT_EQ(out.inventory, in.inventory);
  EXPECT_EQ(out.combo, 9);
  EXPECT_EQ(out.stars, 123456);
}

TEST(SkillFileReader, GenericReadThenWriteGivesTheSameBytes) {
  const auto bytes = skillbytes::Stream(SampleLayout());
  EXPECT_EQ(sb::Nrbf::Write(sb::Nrbf::Read(bytes)), bytes);
}

// Streams another writer of the same format may produce: all must read as the same record.
TEST(SkillFileReader, ReadsStreamsOfOtherWriters) {
  struct Case {
    const char* what;
    void (*change)(Layout&);
  };
  const Case cases[] = {
      {"another library", [](Layout& l) { l.library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral"; }},
      {"other object ids",
       [](Layout& l) {
         l.rootId = 7;
         l.libraryId = 40;
         l.rankId = 1000;
         l.timeId = -5;
         l.inventoryId = 12;
       }},
      {"arrays before the class", [](Layout& l) { l.arraysFirst = true; }},
      {"inventory as a single binary array", [](Layout& l) { l.inventory = Layout::Inventory::BinaryArraySingle; }},
      {"inventory with a lower bound", [](Layout& l) { l.inventory = Layout::Inventory::BinaryArraySingleOffset; }},
      {"rank with lower bounds", [](Layout& l) { l.rankWithOffsets = true; }},
      {"class in a namespace", [](Layout& l) { l.className = "Starblocks.Progress.PlayerData"; }},
      {"all at once",
       [](Layout& l) {
         l.library = "x";
         l.rootId = 99;
         l.rankId = 98;
         l.timeId = 97;
         l.inventoryId = 96;
         l.libraryId = 95;
         l.arraysFirst = true;
         l.inventory = Layout::Inventory::BinaryArraySingle;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout l = SampleLayout();
    c.change(l);
    PlayerData d;
    ASSERT_NO_THROW(d = PlayerData::FromBytes(skillbytes::Stream(l)));
    EXPECT_EQ(d.rank.cells, Sample().rank.cells);
    EXPECT_EQ(d.skillTime.cells, Sample().skillTime.cells);
    EXPECT_EQ(d.inventory, Sample().inventory);
    EXPECT_EQ(d.stars, 123456);
  }
}

TEST(SkillFileReader, KeepsArraysOfOtherSizesAsTheyAre) {
  Layout l = SampleLayout();
  l.rankRows = 3;
  l.timeRows = 60;
  l.timeColumns = 25;
  l.inventorySize = 10;
  const PlayerData d = PlayerData::FromBytes(skillbytes::Stream(l));
  EXPECT_EQ(d.rank.rows, 3);
  EXPECT_EQ(d.rank.columns, 7);
  EXPECT_EQ(d.rank.at(0, 2), 14);
  EXPECT_EQ(d.rank.at(2, 6), -3);
  EXPECT_EQ(d.skillTime.rows, 60);
  EXPECT_EQ(d.skillTime.columns, 25);
  EXPECT_EQ(d.inventory.size(), 10u);
  EXPECT_EQ(d.inventory[1], 22000);
}

// ---- damaged streams ----

void ExpectRejected(const std::vector<uint8_t>& bytes, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_THROW(PlayerData::FromBytes(bytes), sb::Nrbf::FormatError);
}

TEST(SkillFileReader, RejectsAStreamCutAnywhere) {
  const auto records = skillbytes::Records(SampleLayout());
  std::vector<uint8_t> whole;
  std::vector<size_t> boundaries;
  for (const auto& r : records) {
    boundaries.push_back(whole.size());
    whole.insert(whole.end(), r.begin(), r.end());
  }
  for (size_t cut : boundaries) ExpectRejected({whole.begin(), whole.begin() + cut}, "cut at a record boundary");
  // And at every byte: no prefix of the stream is a stream.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
    EXPECT_THROW(PlayerData::FromBytes(part), sb::Nrbf::FormatError) << "cut after " << cut << " bytes";
  }
}

// Where the records of the standard stream start, and where the class record's parts lie within it:
// ObjectId at +1, the class name at +5, the member count at +16, the five binary types at +57, stars' primitive
// type at +79, the library id at +98, the reference to rank at +103.
struct Offsets {
  size_t cls, rank, time, inventory;
};
Offsets At() {
  const auto r = skillbytes::Records(SampleLayout());
  Offsets o{};
  o.cls = r[0].size() + r[1].size();
  o.rank = o.cls + r[2].size();
  o.time = o.rank + r[3].size();
  o.inventory = o.time + r[4].size();
  return o;
}

std::vector<uint8_t> Patched(size_t at, std::vector<uint8_t> bytes) {
  auto s = skillbytes::Stream(SampleLayout());
  for (size_t i = 0; i < bytes.size(); ++i) s[at + i] = bytes[i];
  return s;
}

std::vector<uint8_t> Le(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

TEST(SkillFileReader, RejectsDamagedStreams) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto standard = skillbytes::Stream(SampleLayout());
  auto withoutEnd = standard;
  withoutEnd.pop_back();
  auto trailing = standard;  // a record after the last one instead of the end
  trailing.back() = 0x55;
  trailing.push_back(11);

  const Offsets at = At();
  const size_t kClassAt = at.cls, kRankAt = at.rank, kTimeAt = at.time, kInventoryAt = at.inventory;
  const Case cases[] = {
      // Lengths that do not match the data that follows.
      {"inventory one longer than its data", Patched(kInventoryAt + 5, Le(201))},
      {"rank rows beyond the data", Patched(kRankAt + 10, Le(51))},
      {"time columns one too many", Patched(kTimeAt + 14, Le(21))},
      {"inventory shorter than its data", Patched(kInventoryAt + 5, Le(199))},
      // Lengths far beyond anything the stream holds.
      {"huge inventory", Patched(kInventoryAt + 5, Le(0x7FFFFFFF))},
      {"huge rank", Patched(kRankAt + 10, {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"negative array length", Patched(kInventoryAt + 5, Le(-1))},
      {"huge member count", Patched(kClassAt + 16, Le(0x7FFFFFFF))},
      {"negative member count", Patched(kClassAt + 16, Le(-5))},
      {"huge string length", Patched(kClassAt + 5, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
      {"string length of six bytes", Patched(kClassAt + 5, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
      {"huge rank count", Patched(kRankAt + 6, Le(0x7FFFFFFF))},
      {"rank count 0", Patched(kRankAt + 6, Le(0))},
      // Wrong types.
      {"rank of floats", Patched(kRankAt + 19, {11})},
      {"times of whole numbers", Patched(kTimeAt + 19, {8})},
      {"inventory of bytes", Patched(kInventoryAt + 9, {2})},
      {"unknown primitive type", Patched(kInventoryAt + 9, {4})},
      {"stars typed as a 64-bit number", Patched(kClassAt + 79, {9})},
      {"rank as a jagged array", Patched(kRankAt + 5, {1})},
      {"unknown array type", Patched(kRankAt + 5, {6})},
      {"another class", Patched(kClassAt + 6, {'Q'})},
      {"unknown member type", Patched(kClassAt + 57, {8})},
      // Records that cannot stand where they stand.
      {"unknown record at the top", trailing},
      {"a second header", Patched(kRankAt, {0})},
      {"no end record", withoutEnd},
      {"version 2", Patched(9, Le(2))},
      {"not starting with a header", Patched(0, {12})},
      // References.
      {"reference to nothing", Patched(kClassAt + 103, Le(999))},
      {"root that is not in the stream", Patched(1, Le(77))},
      {"rank refers to the record itself", Patched(kClassAt + 103, Le(1))},
      {"two objects with one id", Patched(kTimeAt + 1, Le(3))},
      {"library that is not defined", Patched(kClassAt + 98, Le(9))},
  };
  for (const Case& c : cases) ExpectRejected(c.bytes, c.what);
}

TEST(SkillFileReader, RejectsACycleBetweenObjects) {
  // A root whose only member is an object array holding a reference back to the root.
  skillbytes::Bytes s;
  s.u8(0).i32(1).i32(-1).i32(1).i32(0);
  s.u8(12).i32(2).lps("lib");
  s.u8(5).i32(1).lps("PlayerData").i32(1).lps("rank").u8(5).i32(2);
  s.u8(9).i32(3);
  s.u8(16).i32(3).i32(1).u8(9).i32(1);
  s.u8(11);
  EXPECT_THROW(sb::Nrbf::Read(s.b), sb::Nrbf::FormatError);
}

TEST(SkillFileReader, RejectsRandomBytesAndSurvivesMutations) {
  std::mt19937 rng(20240611);
  for (int n = 0; n < 300; ++n) {
    std::vector<uint8_t> junk(rng() % 600);
    for (auto& b : junk) b = static_cast<uint8_t>(rng());
    EXPECT_THROW(PlayerData::FromBytes(junk), sb::Nrbf::FormatError);
  }
  // Changed bytes inside a good stream either still read (a changed counter) or are turned away; nothing else.
  const auto good = skillbytes::Stream(SampleLayout());
  for (int n = 0; n < 2000; ++n) {
    auto s = good;
    int changes = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < changes; ++k) s[rng() % s.size()] = static_cast<uint8_t>(rng());
    try {
      PlayerData::FromBytes(s);
    } catch (const sb::Nrbf::FormatError&) {
    }
  }
}

// Runs of nulls in object arrays stand for many elements but cost one value each: a 5-byte run of two
// billion nulls is read without allocating for them.
TEST(BinaryReader, ReadsRunsOfNullsWithoutAllocatingForThem) {
  skillbytes::Bytes s;
  s.u8(0).i32(1).i32(-1).i32(1).i32(0);
  s.u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF);
  s.u8(11);
  sb::Nrbf::Document doc = sb::Nrbf::Read(s.b);
  const auto* a = doc.Find(1)->AsArray();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->elements.size(), 1u);
  EXPECT_EQ(a->elements[0].nullCount, 0x7FFFFFFF);
  EXPECT_EQ(sb::Nrbf::Write(doc), s.b);

  // One null more than the array has room for is an error.
  skillbytes::Bytes over;
  over.u8(0).i32(1).i32(-1).i32(1).i32(0);
  over.u8(16).i32(1).i32(3).u8(13).u8(2).u8(13).u8(2);
  over.u8(11);
  EXPECT_THROW(sb::Nrbf::Read(over.b), sb::Nrbf::FormatError);
}

// Other valid record kinds a stream may hold are walked and written back unchanged.
TEST(BinaryReader, WalksEveryKindOfRecord) {
  skillbytes::Bytes s;
  s.u8(0).i32(1).i32(-1).i32(1).i32(0);
  // A system class with typed members: a string, an object holding a typed primitive, a double, a char.
  s.u8(4).i32(1).lps("Sys").i32(5).lps("s").lps("o").lps("d").lps("c").lps("k");
  s.u8(1).u8(2).u8(0).u8(0).u8(4).u8(6).u8(3).lps("Other").i32(2);
  s.u8(6).i32(2).lps("hello");
  s.u8(8).u8(7).u8(0x34).u8(0x12);                      // Int16 0x1234 written as a typed primitive
  for (int i = 0; i < 8; ++i) s.u8(i == 7 ? 0x40 : 0);  // 2.0
  s.u8(0xC3).u8(0xA4);                                  // 'ä' in UTF-8
  s.u8(12).i32(2).lps("lib2");                          // a library declared right before its first user
  s.u8(3).i32(3).lps("Other").i32(1).lps("x").i32(2);
  s.u8(10);  // x = null
  // A class reusing the layout of object 3, and a string array with a null run and a reference.
  s.u8(1).i32(4).i32(3).u8(9).i32(5);
  s.u8(17).i32(5).i32(4).u8(6).i32(6).lps("a").u8(13).u8(2).u8(9).i32(2);
  s.u8(15).i32(7).i32(2).u8(5).lps("1.5").lps("-2");  // two decimals
  s.u8(11);
  sb::Nrbf::Document doc;
  ASSERT_NO_THROW(doc = sb::Nrbf::Read(s.b));
  EXPECT_EQ(doc.Root()->name, "Sys");
  EXPECT_EQ(doc.Find(4)->AsClass()->name, "Other");
  EXPECT_EQ(doc.Find(2)->AsString()->value, "hello");
  EXPECT_EQ(doc.Find(7)->AsArray()->primitives[0].text, "1.5");
  EXPECT_EQ(sb::Nrbf::Write(doc), s.b);
}

}  // namespace
