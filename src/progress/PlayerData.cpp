/*
 * Converts a PlayerData to the bytes of a record document and back. Writing builds a library
 * record, a class record and three array records; the class keeps combo and stars as plain values
 * and points to the arrays by object id. Reading starts from the document's root object, checks
 * its class name, then checks the kind of each member before its data is copied. A failed check
 * throws, so a caller gets either a complete PlayerData or none. The member names and types are
 * spelled out in both directions and must be changed together.
 */
#include "progress/PlayerData.hpp"

#include "platform/Nrbf.hpp"

using sb::Nrbf::FormatError;

namespace {

namespace N = sb::Nrbf;

// These ids link the records of one written file, so they must differ from each other; the reader
// does not depend on their values.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kRankId = 3;
constexpr int32_t kSkillTimeId = 4;
constexpr int32_t kInventoryId = 5;

N::MemberInfo Member(const char* name, N::BinaryType type, N::PrimitiveType prim, const char* cls = "") {
  N::MemberInfo m;
  m.name = name;
  m.type = type;
  m.primitive = prim;
  m.className = cls;
  return m;
}

// `values` must be in row order and number rows times columns, for example 350 for a 50 by 7 grid.
std::shared_ptr<N::Record> RectangularArray(int32_t id, int rows, int columns, N::PrimitiveType type,
                                            std::vector<N::Primitive> values) {
  auto rec = std::make_shared<N::Record>();
  rec->type = N::RecordType::BinaryArray;
  N::ArrayRecord a;
  a.objectId = id;
  a.arrayType = N::BinaryArrayType::Rectangular;
  a.lengths = {rows, columns};
  a.elementType = N::BinaryType::Primitive;
  a.elementPrimitive = type;
  a.primitives = std::move(values);
  rec->body = std::move(a);
  return rec;
}

// The member's object: an array of `type` elements with `rank` dimensions.
const N::ArrayRecord& ArrayMember(const N::Document& doc, const N::ClassRecord& root, const char* name,
                                  N::PrimitiveType type, size_t rank) {
  // The result refers to a record of `doc`, so the document must outlive it.
  const N::Value* v = root.Member(name);
  if (!v) throw FormatError(std::string("the skill record has no member '") + name + "'");
  const N::Record* rec = doc.Resolve(*v);
  const N::ArrayRecord* a = rec ? rec->AsArray() : nullptr;
  if (!a) throw FormatError(std::string("the skill record's '") + name + "' is not an array");
  if (!a->IsPrimitive() || a->elementPrimitive != type)
    throw FormatError(std::string("the skill record's '") + name + "' holds elements of another type");
  // FromBytes reads lengths[0] and lengths[1] of the grids without looking again, so this check
  // has to come before.
  if (a->lengths.size() != rank) throw FormatError(std::string("the skill record's '") + name + "' has another rank");
  if (rank == 2 && a->arrayType != N::BinaryArrayType::Rectangular &&
      a->arrayType != N::BinaryArrayType::RectangularOffset)
    throw FormatError(std::string("the skill record's '") + name + "' is not a rectangular array");
  if (rank == 1 && a->arrayType != N::BinaryArrayType::Single && a->arrayType != N::BinaryArrayType::SingleOffset)
    throw FormatError(std::string("the skill record's '") + name + "' is not a single-dimension array");
  return *a;
}

// Nothing is converted: a whole number of another width, or a reference, is refused.
int32_t IntMember(const N::ClassRecord& root, const char* name) {
  const N::Value* v = root.Member(name);
  if (!v) throw FormatError(std::string("the skill record has no member '") + name + "'");
  if (v->kind != N::Value::Kind::Primitive || v->primitive.type != N::PrimitiveType::Int32)
    throw FormatError(std::string("the skill record's '") + name + "' is not a 32-bit whole number");
  return v->primitive.AsInt32();
}

// "Game.PlayerData" passes, while "MyPlayerData" fails because a 'y' and not a dot stands before
// the last ten characters. The size test comes first so that this index cannot fall below 0.
bool IsPlayerDataClass(const std::string& name) {
  static const std::string kName = "PlayerData";
  if (name == kName) return true;
  // The same class inside a namespace.
  return name.size() > kName.size() && name.compare(name.size() - kName.size(), kName.size(), kName) == 0 &&
         name[name.size() - kName.size() - 1] == '.';
}

}  // namespace

PlayerData::PlayerData() : rank(kRows, kRankColumns), skillTime(kRows, kTimeColumns), inventory(kInventorySize, 0) {}

std::vector<uint8_t> PlayerData::ToBytes() const {
  N::Document doc;
  doc.rootId = kRootId;
  doc.headerId = -1;

  // The library comes before the class, which names it by id.
  auto lib = std::make_shared<N::Record>();
  lib->type = N::RecordType::BinaryLibrary;
  lib->body = N::LibraryRecord{kLibraryId, kLibraryName};
  doc.records.push_back(lib);

  auto cls = std::make_shared<N::Record>();
  cls->type = N::RecordType::ClassWithMembersAndTypes;
  N::ClassRecord c;
  c.objectId = kRootId;
  c.name = "PlayerData";
  c.libraryId = kLibraryId;
  // For a SystemClass member the type name carries the element type, so the Int32 given for
  // skillTime is only a filler; its cells are written as Single.
  c.members = {Member("rank", N::BinaryType::SystemClass, N::PrimitiveType::Int32, "System.Int32[,]"),
               Member("combo", N::BinaryType::Primitive, N::PrimitiveType::Int32),
               Member("stars", N::BinaryType::Primitive, N::PrimitiveType::Int32),
               Member("skillTime", N::BinaryType::SystemClass, N::PrimitiveType::Int32, "System.Single[,]"),
               Member("inventory", N::BinaryType::PrimitiveArray, N::PrimitiveType::Int32)};
  // Values pair with the members above by position, so both lists need the same order. The
  // references point ahead to arrays added further down.
  c.values = {N::Value::Ref(kRankId), N::Value::Of(N::Primitive::Int32(combo)),
              N::Value::Of(N::Primitive::Int32(stars)), N::Value::Ref(kSkillTimeId), N::Value::Ref(kInventoryId)};
  cls->body = std::move(c);
  doc.records.push_back(cls);

  std::vector<N::Primitive> ranks;
  ranks.reserve(rank.cells.size());
  for (int32_t v : rank.cells) ranks.push_back(N::Primitive::Int32(v));
  // The sizes come from the grid and not from the constants, so a record read with other sizes is
  // written back with those.
  doc.records.push_back(RectangularArray(kRankId, rank.rows, rank.columns, N::PrimitiveType::Int32, std::move(ranks)));

  std::vector<N::Primitive> times;
  times.reserve(skillTime.cells.size());
  for (float v : skillTime.cells) times.push_back(N::Primitive::Single(v));
  doc.records.push_back(
      RectangularArray(kSkillTimeId, skillTime.rows, skillTime.columns, N::PrimitiveType::Single, std::move(times)));

  // A one-dimensional array of primitives has its own record type, matching the PrimitiveArray
  // member above.
  auto inv = std::make_shared<N::Record>();
  inv->type = N::RecordType::ArraySinglePrimitive;
  N::ArrayRecord a;
  a.objectId = kInventoryId;
  a.lengths = {static_cast<int32_t>(inventory.size())};
  a.elementType = N::BinaryType::Primitive;
  a.elementPrimitive = N::PrimitiveType::Int32;
  for (int32_t v : inventory) a.primitives.push_back(N::Primitive::Int32(v));
  inv->body = std::move(a);
  doc.records.push_back(inv);

  return N::Write(doc);
}

PlayerData PlayerData::FromBytes(std::span<const uint8_t> bytes) {
  const N::Document doc = N::Read(bytes);
  const N::ClassRecord* root = doc.Root();
  if (!root) throw FormatError("the skill file's root object is not a record");
  if (!IsPlayerDataClass(root->name))
    throw FormatError("the skill file holds a '" + root->name + "', not a PlayerData");

  PlayerData out;
  const N::ArrayRecord& r = ArrayMember(doc, *root, "rank", N::PrimitiveType::Int32, 2);
  out.combo = IntMember(*root, "combo");
  out.stars = IntMember(*root, "stars");
  const N::ArrayRecord& t = ArrayMember(doc, *root, "skillTime", N::PrimitiveType::Single, 2);
  // All members have passed their checks by this point, before any array is copied.
  const N::ArrayRecord& inv = ArrayMember(doc, *root, "inventory", N::PrimitiveType::Int32, 1);

  // Kept at the sizes the file gives; the player record copies what fits.
  out.rank = Grid2D<int32_t>(r.lengths[0], r.lengths[1]);
  // Both sides are stored row by row, so a flat index is enough: with 7 columns, element 9 is row
  // 1, column 2.
  for (size_t i = 0; i < r.primitives.size(); ++i) out.rank.cells[i] = r.primitives[i].AsInt32();
  out.skillTime = Grid2D<float>(t.lengths[0], t.lengths[1]);
  for (size_t i = 0; i < t.primitives.size(); ++i) out.skillTime.cells[i] = t.primitives[i].AsSingle();
  out.inventory.assign(inv.primitives.size(), 0);
  for (size_t i = 0; i < inv.primitives.size(); ++i) out.inventory[i] = inv.primitives[i].AsInt32();
  return out;
}
