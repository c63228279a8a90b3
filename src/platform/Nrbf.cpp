/*
 * Turns a byte stream in the .NET binary serialization format into a Document and back. Read runs
 * a Reader over the bytes: it checks the header, reads records until the end record, files each
 * object under its id, and last checks the graph of references. Write runs a Writer that walks the
 * same records in the same order, so each reading step has a writing twin and the two must change
 * together. Values remember details such as libraries declared before them and the form of a null
 * run, which lets the Writer put them back. Bad input, or a document that cannot be written, ends
 * in a FormatError.
 */
#include "platform/Nrbf.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace sb::Nrbf {

namespace {

// Records nest when an object is written in place of a member; deeper than this is not a stream any
// writer of ours or of the game's files makes, and it would only cost stack.
constexpr int kMaxDepth = 64;
// .NET arrays have at most 32 dimensions.
constexpr int32_t kMaxRank = 32;

// Code 4 is unassigned in the format, and the codes above 16 have no raw bytes, so neither may
// reach ReadPrimitive.
bool IsKnownPrimitive(uint8_t t) { return (t >= 1 && t <= 16 && t != 4); }

// Bytes a raw value of this type takes at least (Char and Decimal are variable).
size_t MinPrimitiveSize(PrimitiveType t) {
  // For every type but Char and Decimal this is the exact size, not just a lower bound:
  // ReadPrimitive and WritePrimitive both use it as the byte count. The default covers the 8-byte
  // types, so a new narrower type needs its own case.
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    default:
      return 8;
  }
}

class Reader {
 public:
  // Both arguments are only borrowed: the bytes and the document must outlive the Reader.
  Reader(std::span<const uint8_t> bytes, Document& doc) : data_(bytes), doc_(doc) {}

  void ReadStream() {
    if (U8() != static_cast<uint8_t>(RecordType::SerializationHeader)) Fail("the stream does not start with a header");
    doc_.rootId = I32();
    doc_.headerId = I32();
    doc_.majorVersion = I32();
    doc_.minorVersion = I32();
    if (doc_.majorVersion != 1 || doc_.minorVersion != 0) Fail("unknown format version");

    // Only top-level records land in doc_.records. An object written in place of a member hangs on
    // its parent's value instead, though it too is filed in doc_.objects.
    for (;;) {
      uint8_t type = U8();
      if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
      auto rec = ReadRecord(type, /*depth=*/0);
      doc_.records.push_back(std::move(rec));
    }
    // This has to wait for the end of the stream, because a reference may name an object that is
    // defined after it.
    CheckGraph();
  }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  Document& doc_;
  std::vector<std::pair<int32_t, int32_t>> references_;  // (from object, to object), for the graph check

  // The position reported is how far reading has got, so for a bad type byte it is the byte just
  // after it.
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError("damaged binary data at byte " + std::to_string(pos_) + ": " + what);
  }

  // pos_ never passes data_.size(), since each advance follows a Need for that many bytes; that is
  // why this subtraction cannot wrap.
  size_t Remaining() const { return data_.size() - pos_; }
  void Need(size_t n) const {
    if (n > Remaining()) Fail("the stream ends too early");
  }
  uint8_t U8() {
    Need(1);
    return data_[pos_++];
  }
  // The first byte is the lowest: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300. At most 8 bytes fit
  // the result.
  uint64_t LittleEndian(size_t n) {
    Need(n);
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  // Going through uint32_t keeps the bit pattern, so FF FF FF FF reads as -1.
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(LittleEndian(4))); }

  // A length-prefixed string: its byte count 7 bits at a time, low bits first, at most 5 bytes.
  std::string String() {
    // The bytes AC 02 give 0x2C | (2 << 7) = 44 + 256 = 300; the high bit of AC says that another
    // byte follows.
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      uint8_t b = U8();
      if (i == 4) {
        // The fifth byte can only supply bits 28 to 30, so the length stays within 0x7FFFFFFF. The
        // test also refuses a set high bit, which would ask for a sixth byte.
        if (b > 0x07) Fail("a string length is out of range");
        length |= static_cast<uint32_t>(b) << 28;
        break;
      }
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    // Checked before the string is built, so a false length cannot cause a large allocation or a
    // read past the end.
    Need(length);
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    return s;
  }

  PrimitiveType PrimitiveTypeByte() {
    uint8_t t = U8();
    if (!IsKnownPrimitive(t)) Fail("unknown primitive type " + std::to_string(t));
    return static_cast<PrimitiveType>(t);
  }

  // Reads the bare value; the type must already be known, either from a class or array layout or
  // from a type byte read just before. Fixed-size values are kept as raw bits, so even a NaN keeps
  // its exact pattern.
  Primitive ReadPrimitive(PrimitiveType t) {
    Primitive p;
    p.type = t;
    switch (t) {
      case PrimitiveType::Char: {
        // One character in UTF-8: the lead byte says how many follow.
        uint8_t lead = U8();
        // The top bits of the lead byte decide: C3 >> 5 is 6, so one byte follows, and E2 >> 4 is
        // E, so two follow. The 9 marks a byte that cannot start a character.
        size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 9;
        if (extra == 9) Fail("a character is not UTF-8");
        // The loop below indexes data_ directly, so this check is what keeps it within the stream.
        Need(extra);
        p.text.assign(1, static_cast<char>(lead));
        for (size_t i = 0; i < extra; ++i) {
          uint8_t b = data_[pos_++];
          if ((b & 0xC0) != 0x80) Fail("a character is not UTF-8");
          p.text.push_back(static_cast<char>(b));
        }
        return p;
      }
      case PrimitiveType::Decimal:
        // A decimal travels as length-prefixed text and is kept as that text, so no digits are
        // lost by converting it.
        p.text = String();
        return p;
      default:
        p.bits = LittleEndian(MinPrimitiveSize(t));
        return p;
    }
  }

  // Object ids are unique within a stream; 0 is no object.
  void RegisterObject(int32_t id, const std::shared_ptr<Record>& rec) {
    // The emplace also does the duplicate check: it leaves an existing entry alone and reports
    // false.
    if (id == 0) Fail("an object has the id 0");
    if (!doc_.objects.emplace(id, rec).second) Fail("two objects have the id " + std::to_string(id));
  }

  // Used for the library of the class itself, which must already be declared. The library named in
  // a member's type goes through ReadAdditionalInfo, which has no such demand.
  int32_t LibraryIdInUse() {
    int32_t id = I32();
    if (!doc_.libraries.count(id))
      Fail("a class names library " + std::to_string(id) + ", which is not defined before it");
    return id;
  }

  // A count read from the stream that says how many items of at least `minBytes` each follow.
  int32_t Count(const char* what, size_t minBytes) {
    // The product is taken in 64 bits so that it cannot overflow. A caller may size a container by
    // the result, as it is bounded by the bytes left.
    int32_t n = I32();
    if (n < 0) Fail(std::string("a negative ") + what);
    if (static_cast<uint64_t>(n) * minBytes > Remaining())
      Fail(std::string("a ") + what + " of " + std::to_string(n) + " cannot fit the " + std::to_string(Remaining()) +
           " bytes left");
    return n;
  }

  // Reads one record whose type byte the caller has already taken. References, nulls and typed
  // primitives are values rather than records of their own, so ReadValue handles them and here
  // they end in the default case.
  std::shared_ptr<Record> ReadRecord(uint8_t type, int depth) {
    if (depth > kMaxDepth) Fail("objects are nested too deeply");
    // Held by shared_ptr because the object table and the place where the record stands, a list or
    // a parent value, both keep it.
    auto rec = std::make_shared<Record>();
    switch (type) {
      case static_cast<uint8_t>(RecordType::BinaryLibrary): {
        rec->type = RecordType::BinaryLibrary;
        LibraryRecord lib;
        lib.libraryId = I32();
        lib.name = String();
        if (!doc_.libraries.emplace(lib.libraryId, lib.name).second)
          Fail("two libraries have the id " + std::to_string(lib.libraryId));
        rec->body = std::move(lib);
        return rec;
      }
      case static_cast<uint8_t>(RecordType::ClassWithId):
      case static_cast<uint8_t>(RecordType::SystemClassWithMembers):
      case static_cast<uint8_t>(RecordType::ClassWithMembers):
      case static_cast<uint8_t>(RecordType::SystemClassWithMembersAndTypes):
      case static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes):
        ReadClass(static_cast<RecordType>(type), rec, depth);
        return rec;
      case static_cast<uint8_t>(RecordType::BinaryObjectString): {
        rec->type = RecordType::BinaryObjectString;
        StringRecord s;
        s.objectId = I32();
        s.value = String();
        int32_t id = s.objectId;
        rec->body = std::move(s);
        RegisterObject(id, rec);
        return rec;
      }
      case static_cast<uint8_t>(RecordType::BinaryArray):
      case static_cast<uint8_t>(RecordType::ArraySinglePrimitive):
      case static_cast<uint8_t>(RecordType::ArraySingleObject):
      case static_cast<uint8_t>(RecordType::ArraySingleString):
        ReadArray(static_cast<RecordType>(type), rec, depth);
        return rec;
      default:
        Fail("record type " + std::to_string(type) + " cannot stand here");
    }
  }

  // Some type codes need more detail: the primitive type, or a class name with or without a
  // library. The others add no bytes. WriteAdditionalInfo must emit the same fields in the same
  // order.
  MemberInfo ReadAdditionalInfo(MemberInfo m) {
    switch (m.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        m.primitive = PrimitiveTypeByte();
        break;
      case BinaryType::SystemClass:
        m.className = String();
        break;
      case BinaryType::Class:
        m.className = String();
        m.libraryId = I32();  // may name a library that comes later in the stream
        break;
      default:
        break;
    }
    return m;
  }

  BinaryType BinaryTypeByte() {
    uint8_t t = U8();
    if (t > 7) Fail("unknown member type " + std::to_string(t));
    return static_cast<BinaryType>(t);
  }

  void ReadClass(RecordType type, const std::shared_ptr<Record>& rec, int depth) {
    rec->type = type;
    ClassRecord cls;
    cls.objectId = I32();
    if (type == RecordType::ClassWithId) {
      cls.metadataId = I32();
      // The layout owner must already be registered, and this record is not yet, so it cannot name
      // itself.
      const Record* meta = doc_.Find(cls.metadataId);
      const ClassRecord* mc = meta ? meta->AsClass() : nullptr;
      if (!mc) Fail("a class reuses the layout of object " + std::to_string(cls.metadataId) + ", which is no class");
      // The layout is copied, so each class record can be used without looking up the one it came
      // from.
      cls.name = mc->name;
      cls.members = mc->members;
      cls.libraryId = mc->libraryId;
      // Whether the values carry types is said by the complete record at the start of the chain.
      const Record* m = meta;
      while (m->type == RecordType::ClassWithId) m = doc_.Find(m->AsClass()->metadataId);
      // Only the local variable changes: rec->type stays ClassWithId, which the Writer needs. If
      // object 3 reuses 2 and 2 reuses 1, the type of 1 decides. The walk ends because each step
      // leads to an object registered earlier.
      type = m->type;
    } else {
      cls.name = String();
      int32_t count = Count("member count", 1);
      cls.members.resize(count);
      // The stream holds these in columns: all names, then all type bytes, then all the extra
      // details. Merging the loops would read the wrong bytes.
      for (auto& m : cls.members) m.name = String();
      bool typed = type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
      if (typed) {
        for (auto& m : cls.members) m.type = BinaryTypeByte();
        for (auto& m : cls.members) m = ReadAdditionalInfo(std::move(m));
      }
      if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers)
        cls.libraryId = LibraryIdInUse();
    }
    bool typed = type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
    int32_t id = cls.objectId;
    // Registered with its layout before the values, so that an object written in place of a member can
    // neither take its id nor miss its layout.
    rec->body = std::move(cls);
    RegisterObject(id, rec);
    // This reference stays valid while nested objects are read, since each of them fills its own
    // Record and nothing replaces this body.
    auto& self = std::get<ClassRecord>(rec->body);
    self.values.reserve(self.members.size());
    for (size_t i = 0; i < self.members.size(); ++i) {
      const MemberInfo& m = self.members[i];
      // A primitive member of a typed layout is stored raw, with no type byte before it. Any other
      // value starts with a record type byte, which ReadValue takes.
      if (typed && m.type == BinaryType::Primitive) {
        PrimitiveType t = m.primitive;
        self.values.push_back(Value::Of(ReadPrimitive(t)));
      } else {
        Value v = ReadValue(id, depth, /*inArray=*/false);
        self.values.push_back(std::move(v));
      }
    }
  }

  // A member value or an array element that is a record.
  Value ReadValue(int32_t fromId, int depth, bool inArray) {
    Value v;
    uint8_t type = U8();
    // A library may be declared right before the object that first uses it.
    while (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
      auto lib = ReadRecord(type, depth + 1);
      // Kept with the value as well as in the library table, so that WriteValue can declare the
      // library again at this very place.
      v.librariesBefore.push_back(*lib->AsLibrary());
      type = U8();
    }
    switch (type) {
      case static_cast<uint8_t>(RecordType::MemberReference):
        v.kind = Value::Kind::Reference;
        v.idRef = I32();
        if (v.idRef == 0) Fail("a reference to the id 0");
        // Noted for CheckGraph; the target may not have been read yet.
        references_.emplace_back(fromId, v.idRef);
        return v;
      case static_cast<uint8_t>(RecordType::ObjectNull):
        v.kind = Value::Kind::Null;
        return v;
      case static_cast<uint8_t>(RecordType::ObjectNullMultiple256):
      case static_cast<uint8_t>(RecordType::ObjectNullMultiple):
        // A member holds exactly one value, so a run that fills several places only makes sense in
        // an array.
        if (!inArray) Fail("a run of nulls outside an array");
        v.kind = Value::Kind::Null;
        v.nullRecord = static_cast<RecordType>(type);
        // The short form has a one-byte count, up to 255, and the long form a 32-bit one.
        // nullRecord remembers which it was. A count below 1 is refused because ReadArray would
        // make no progress on it.
        v.nullCount = type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256) ? U8() : I32();
        if (v.nullCount < 1) Fail("an empty run of nulls");
        return v;
      case static_cast<uint8_t>(RecordType::MemberPrimitiveTyped):
        v.kind = Value::Kind::Primitive;
        v.primitive = ReadPrimitive(PrimitiveTypeByte());
        v.typed = true;
        return v;
      default: {
        // The added level is what makes kMaxDepth work: each object nested in another passes
        // through here.
        auto rec = ReadObjectRecord(type, depth + 1);
        int32_t childId = ObjectIdOf(*rec);
        // An object written in place counts as an edge too, so a loop that runs through nested
        // objects is also found.
        references_.emplace_back(fromId, childId);
        v.kind = Value::Kind::Inline;
        v.record = std::move(rec);
        return v;
      }
    }
  }

  static int32_t ObjectIdOf(const Record& r) {
    if (auto* c = r.AsClass()) return c->objectId;
    if (auto* a = r.AsArray()) return a->objectId;
    if (auto* s = r.AsString()) return s->objectId;
    return 0;
  }

  // A record that carries an object (class, array or string).
  std::shared_ptr<Record> ReadObjectRecord(uint8_t type, int depth) {
    if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) Fail("a library cannot stand here");
    return ReadRecord(type, depth);
  }

  // Reads the shape first, then the elements. BinaryArray spells out its kind, rank and element
  // type; the three short forms are always one-dimensional, and their record type fixes the
  // element type or, for primitives, leaves one byte to name it.
  void ReadArray(RecordType type, const std::shared_ptr<Record>& rec, int depth) {
    rec->type = type;
    ArrayRecord arr;
    arr.objectId = I32();
    if (type == RecordType::BinaryArray) {
      uint8_t at = U8();
      if (at > 5) Fail("unknown array type " + std::to_string(at));
      arr.arrayType = static_cast<BinaryArrayType>(at);
      int32_t rank = I32();
      if (rank < 1 || rank > kMaxRank) Fail("an array of rank " + std::to_string(rank));
      bool single = arr.arrayType == BinaryArrayType::Single || arr.arrayType == BinaryArrayType::SingleOffset ||
                    arr.arrayType == BinaryArrayType::Jagged || arr.arrayType == BinaryArrayType::JaggedOffset;
      if (single && rank != 1) Fail("a single or jagged array of rank " + std::to_string(rank));
      for (int32_t i = 0; i < rank; ++i) {
        int32_t len = I32();
        if (len < 0) Fail("a negative array length");
        arr.lengths.push_back(len);
      }
      // Only the offset kinds store lower bounds, one per dimension, after all the lengths.
      if (arr.arrayType == BinaryArrayType::SingleOffset || arr.arrayType == BinaryArrayType::JaggedOffset ||
          arr.arrayType == BinaryArrayType::RectangularOffset)
        for (int32_t i = 0; i < rank; ++i) arr.lowerBounds.push_back(I32());
      arr.elementType = BinaryTypeByte();
      MemberInfo info;
      info.type = arr.elementType;
      info = ReadAdditionalInfo(std::move(info));
      arr.elementPrimitive = info.primitive;
      arr.elementClass = info.className;
      arr.elementLibrary = info.libraryId;
    } else {
      int32_t len = I32();
      if (len < 0) Fail("a negative array length");
      arr.lengths.push_back(len);
      if (type == RecordType::ArraySinglePrimitive) {
        arr.elementType = BinaryType::Primitive;
        arr.elementPrimitive = PrimitiveTypeByte();
      } else {
        arr.elementType = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
      }
    }

    // The number of elements, checked against the bytes that remain before anything is allocated.
    // (saturating: a product beyond what any stream can hold stays just beyond it)
    const uint64_t beyond = (uint64_t{1} << 40);
    // Zero lengths are skipped here, which avoids dividing by zero, and the next loop then sets
    // the total to 0. Lengths 3 and 4 give 12. Two lengths of 2147483647 stop at 2^40: the second
    // exceeds the allowed 2^40 / 2147483647 = 512.
    uint64_t total = 1;
    for (int32_t len : arr.lengths)
      if (len != 0) total = total > beyond / static_cast<uint64_t>(len) ? beyond : total * static_cast<uint64_t>(len);
    for (int32_t len : arr.lengths)
      if (len == 0) total = 0;
    size_t minSize = arr.IsPrimitive() ? MinPrimitiveSize(arr.elementPrimitive) : 1;
    // 1000 Int32 elements need 4000 bytes. Arrays of records are not held to this, because one run
    // of nulls can fill many places with a few bytes. As total is capped at 2^40, the
    // multiplication cannot overflow.
    if (arr.IsPrimitive() && (total > Remaining() || total * minSize > Remaining()))
      Fail("an array of " + std::to_string(total) + " elements cannot fit the " + std::to_string(Remaining()) +
           " bytes left");

    // Copied out because arr is moved from below. The array is registered before its elements so
    // that no nested object can take its id.
    int32_t id = arr.objectId;
    bool primitive = arr.IsPrimitive();
    PrimitiveType elementPrimitive = arr.elementPrimitive;
    rec->body = std::move(arr);
    RegisterObject(id, rec);

    if (primitive) {
      std::vector<Primitive> items;
      items.reserve(static_cast<size_t>(total));
      for (uint64_t i = 0; i < total; ++i) items.push_back(ReadPrimitive(elementPrimitive));
      std::get<ArrayRecord>(rec->body).primitives = std::move(items);
    } else {
      // Elements are records; a run of nulls stands for many. Every record takes at least one byte, so the
      // loop ends with the stream.
      std::vector<Value> items;
      uint64_t filled = 0;
      while (filled < total) {
        Value v = ReadValue(id, depth, /*inArray=*/true);
        // The items are records, not places: for 5 elements, a reference, a run of 3 nulls and a
        // reference make 3 items. An index into elements is therefore not always the array index.
        uint64_t n = v.kind == Value::Kind::Null ? static_cast<uint64_t>(v.nullCount) : 1;
        if (filled + n > total) Fail("a run of nulls goes past the end of its array");
        filled += n;
        items.push_back(std::move(v));
      }
      std::get<ArrayRecord>(rec->body).elements = std::move(items);
    }
  }

  // Every reference names an object of the stream, the root exists, and no object reaches itself.
  void CheckGraph() {
    if (!doc_.Find(doc_.rootId)) Fail("the root object " + std::to_string(doc_.rootId) + " is missing");
    std::unordered_map<int32_t, std::vector<int32_t>> edges;
    for (auto [from, to] : references_) {
      if (!doc_.Find(to)) Fail("a reference to object " + std::to_string(to) + ", which is not in the stream");
      edges[from].push_back(to);
    }
    // Depth-first walk without recursion: 1 = on the current path, 2 = done.
    std::unordered_map<int32_t, int> state;
    // Starting from every object also finds loops that the root does not lead to. Objects finished
    // by an earlier walk are skipped.
    for (const auto& [start, _] : doc_.objects) {
      if (state[start]) continue;
      std::vector<std::pair<int32_t, size_t>> stack{{start, 0}};
      state[start] = 1;
      while (!stack.empty()) {
        // Each entry holds a node and the index of its next edge. Both names refer into the
        // vector, so they must not be used after emplace_back below, which may move its storage.
        auto& [node, next] = stack.back();
        auto it = edges.find(node);
        if (it != edges.end() && next < it->second.size()) {
          int32_t to = it->second[next++];
          int& s = state[to];
          // Only a node on the current path is a loop. If 1 refers to 2 and 3, and both refer to
          // 4, the second visit finds 4 done and passes, so sharing is allowed.
          if (s == 1) Fail("object " + std::to_string(to) + " refers back to itself");
          if (s == 0) {
            s = 1;
            stack.emplace_back(to, 0);
          }
        } else {
          state[node] = 2;
          stack.pop_back();
        }
      }
    }
  }
};

// ---- writing ----

class Writer {
 public:
  // Keeps a reference to the document, which must outlive the Writer.
  explicit Writer(const Document& doc) : doc_(doc) {}

  std::vector<uint8_t> WriteStream() {
    // This is the type byte of the header record, which the Reader requires first.
    U8(0);
    I32(doc_.rootId);
    I32(doc_.headerId);
    I32(doc_.majorVersion);
    I32(doc_.minorVersion);
    for (const auto& r : doc_.records) {
      if (!r) throw FormatError("a document holds an empty record");
      WriteRecord(*r);
    }
    U8(static_cast<uint8_t>(RecordType::MessageEnd));
    // Gives the buffer away, so a Writer serves for one stream only.
    return std::move(out_);
  }

 private:
  const Document& doc_;
  std::vector<uint8_t> out_;
  // The record kind of each class layout written so far, for ClassWithId.
  std::unordered_map<int32_t, RecordType> layouts_;

  void U8(uint8_t v) { out_.push_back(v); }
  void LittleEndian(uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { LittleEndian(static_cast<uint32_t>(v), 4); }
  void String(std::string_view s) {
    // The limit matches the 31 bits that the Reader accepts in a length prefix.
    if (s.size() > 0x7FFFFFFF) throw FormatError("a string too long to write");
    uint32_t n = static_cast<uint32_t>(s.size());
    // 300 is written as AC 02: the low 7 bits 2C with the high bit set, then 2. The test stands at
    // the end so that an empty string still gets its single 0 byte.
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void WritePrimitive(const Primitive& p) {
    switch (p.type) {
      case PrimitiveType::Char:
        out_.insert(out_.end(), p.text.begin(), p.text.end());
        break;
      case PrimitiveType::Decimal:
        String(p.text);
        break;
      case PrimitiveType::Null:
      case PrimitiveType::String:
        throw FormatError("a primitive of a type that has no raw form");
      default:
        LittleEndian(p.bits, MinPrimitiveSize(p.type));
    }
  }

  void WriteAdditionalInfo(BinaryType t, PrimitiveType prim, const std::string& cls, int32_t lib) {
    switch (t) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        U8(static_cast<uint8_t>(prim));
        break;
      case BinaryType::SystemClass:
        String(cls);
        break;
      case BinaryType::Class:
        String(cls);
        I32(lib);
        break;
      default:
        break;
    }
  }

  // Writes a value that carries its own record type byte. Raw primitive members and the elements
  // of primitive arrays go straight to WritePrimitive instead.
  void WriteValue(const Value& v) {
    for (const auto& lib : v.librariesBefore) {
      U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
      I32(lib.libraryId);
      String(lib.name);
    }
    switch (v.kind) {
      case Value::Kind::Primitive:
        U8(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
        U8(static_cast<uint8_t>(v.primitive.type));
        WritePrimitive(v.primitive);
        break;
      case Value::Kind::Null:
        // The form that was read is used again, so a run of 3 does not turn into three single
        // nulls. A count read in the short form lies between 1 and 255 and fits the byte.
        if (v.nullRecord == RecordType::ObjectNullMultiple256) {
          U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
          U8(static_cast<uint8_t>(v.nullCount));
        } else if (v.nullRecord == RecordType::ObjectNullMultiple) {
          U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
          I32(v.nullCount);
        } else {
          for (int32_t i = 0; i < v.nullCount; ++i) U8(static_cast<uint8_t>(RecordType::ObjectNull));
        }
        break;
      case Value::Kind::Reference:
        U8(static_cast<uint8_t>(RecordType::MemberReference));
        I32(v.idRef);
        break;
      case Value::Kind::Inline:
        if (!v.record) throw FormatError("an inline value without its record");
        WriteRecord(*v.record);
        break;
    }
  }

  void WriteRecord(const Record& r) {
    // The type byte comes from r.type but the branch from what the body holds, so a record built
    // by hand must keep the two in agreement.
    U8(static_cast<uint8_t>(r.type));
    if (auto* lib = r.AsLibrary()) {
      I32(lib->libraryId);
      String(lib->name);
    } else if (auto* s = r.AsString()) {
      I32(s->objectId);
      String(s->value);
    } else if (auto* c = r.AsClass()) {
      WriteClass(r, *c);
    } else if (auto* a = r.AsArray()) {
      WriteArray(r.type, *a);
    }
  }

  void WriteClass(const Record& r, const ClassRecord& c) {
    I32(c.objectId);
    RecordType layout = r.type;
    if (r.type == RecordType::ClassWithId) {
      I32(c.metadataId);
      auto it = layouts_.find(c.metadataId);
      if (it == layouts_.end()) throw FormatError("a class reuses a layout that was not written before it");
      // The stored kind is already that of the complete layout, so a chain of reuse needs just one
      // lookup here, where the Reader walks it.
      layout = it->second;
    } else {
      String(c.name);
      I32(static_cast<int32_t>(c.members.size()));
      for (const auto& m : c.members) String(m.name);
      if (r.type == RecordType::ClassWithMembersAndTypes || r.type == RecordType::SystemClassWithMembersAndTypes) {
        for (const auto& m : c.members) U8(static_cast<uint8_t>(m.type));
        for (const auto& m : c.members) WriteAdditionalInfo(m.type, m.primitive, m.className, m.libraryId);
      }
      if (r.type == RecordType::ClassWithMembersAndTypes || r.type == RecordType::ClassWithMembers) I32(c.libraryId);
    }
    // Recorded before the values are written, because an object nested in them may reuse this
    // layout.
    layouts_[c.objectId] = layout;
    if (c.values.size() != c.members.size()) throw FormatError("class " + c.name + " has not one value per member");
    bool typed = layout == RecordType::ClassWithMembersAndTypes || layout == RecordType::SystemClassWithMembersAndTypes;
    for (size_t i = 0; i < c.values.size(); ++i) {
      const Value& v = c.values[i];
      if (typed && c.members[i].type == BinaryType::Primitive) {
        // The raw form has no type byte, so a value of another type would be read back wrongly and
        // could shift all that follows.
        if (v.kind != Value::Kind::Primitive || v.primitive.type != c.members[i].primitive)
          throw FormatError("member " + c.members[i].name + " of " + c.name + " needs a raw value of its type");
        WritePrimitive(v.primitive);
      } else {
        WriteValue(v);
      }
    }
  }

  // The Reader counts elements by the product of the lengths, with a run of nulls counting for its
  // whole length, so code that changes an array must keep lengths and elements in step.
  void WriteArray(RecordType type, const ArrayRecord& a) {
    I32(a.objectId);
    if (type == RecordType::BinaryArray) {
      U8(static_cast<uint8_t>(a.arrayType));
      I32(static_cast<int32_t>(a.lengths.size()));
      for (int32_t len : a.lengths) I32(len);
      for (int32_t lb : a.lowerBounds) I32(lb);
      U8(static_cast<uint8_t>(a.elementType));
      WriteAdditionalInfo(a.elementType, a.elementPrimitive, a.elementClass, a.elementLibrary);
    } else {
      I32(a.lengths.empty() ? 0 : a.lengths[0]);
      if (type == RecordType::ArraySinglePrimitive) U8(static_cast<uint8_t>(a.elementPrimitive));
    }
    if (a.IsPrimitive()) {
      for (const auto& p : a.primitives) WritePrimitive(p);
    } else {
      for (const auto& v : a.elements) WriteValue(v);
    }
  }
};

}  // namespace

Primitive Primitive::Int32(int32_t v) {
  Primitive p;
  p.type = PrimitiveType::Int32;
  // Converting through uint32_t leaves the upper half of bits zero: -1 is held as 0xFFFFFFFF, the
  // same as when it is read from a stream.
  p.bits = static_cast<uint32_t>(v);
  return p;
}

Primitive Primitive::Single(float v) {
  Primitive p;
  p.type = PrimitiveType::Single;
  // Stores the bit pattern, not the number: 1.0f becomes 0x3F800000.
  p.bits = std::bit_cast<uint32_t>(v);
  return p;
}

// Neither accessor looks at the type, so the caller must check it first; the low 32 bits are
// simply taken as they are.
int32_t Primitive::AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
float Primitive::AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }

Value Value::Of(Primitive p) {
  Value v;
  v.kind = Kind::Primitive;
  v.primitive = std::move(p);
  return v;
}

Value Value::Ref(int32_t id) {
  Value v;
  v.kind = Kind::Reference;
  v.idRef = id;
  return v;
}

// If two members share a name, the first wins. The pointer leads into this record's values, so it
// is valid only while they stay unchanged. Checking both sizes covers a class with fewer values
// than members.
const Value* ClassRecord::Member(std::string_view memberName) const {
  for (size_t i = 0; i < members.size() && i < values.size(); ++i)
    if (members[i].name == memberName) return &values[i];
  return nullptr;
}

// The document keeps ownership; the pointer is good as long as the object stays in it.
const Record* Document::Find(int32_t objectId) const {
  auto it = objects.find(objectId);
  return it == objects.end() ? nullptr : it->second.get();
}

// Null also when the root is an array or a string: reading only ensures that the root exists, not
// that it is a class.
const ClassRecord* Document::Root() const {
  const Record* r = Find(rootId);
  return r ? r->AsClass() : nullptr;
}

// Hides whether an object was written in place or referred to by id. A null or a primitive has no
// record and gives nullptr.
const Record* Document::Resolve(const Value& value) const {
  if (value.kind == Value::Kind::Inline) return value.record.get();
  if (value.kind == Value::Kind::Reference) return Find(value.idRef);
  return nullptr;
}

Document Read(std::span<const uint8_t> bytes) {
  Document doc;
  // The Reader fills doc through a reference. If it throws, the half-filled document is dropped
  // and the caller gets only the FormatError.
  Reader reader(bytes, doc);
  reader.ReadStream();
  return doc;
}

// A fresh Writer for each call, since its buffer and its table of layouts belong to one stream.
std::vector<uint8_t> Write(const Document& document) { return Writer(document).WriteStream(); }

}  // namespace sb::Nrbf
