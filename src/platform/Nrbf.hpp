// The binary object format of the skill file ([MS-NRBF], the .NET Remoting Binary Format), as a platform
// facility: a reader that walks any valid stream into its records and values, and a writer that turns such a
// document back into bytes, record by record.
//
//   sb::Nrbf::Document doc = sb::Nrbf::Read(bytes);      // throws sb::Nrbf::FormatError on anything invalid
//   const sb::Nrbf::ClassRecord* root = doc.Root();
//   std::vector<uint8_t> again = sb::Nrbf::Write(doc);   // the same bytes for a stream that was read
//
// The reader trusts nothing in the stream: every length is checked against the bytes that remain before
// anything is allocated for it, nesting is bounded, every reference must name an object of the stream and the
// objects must not refer to one another in a cycle. Whatever the bytes, it either returns a document or throws
// FormatError; it never crashes and never loops without consuming input.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sb::Nrbf {

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class RecordType : uint8_t {
  SerializationHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// One value of a primitive type. Fixed-size kinds keep their little-endian bits in `bits`; Char keeps its
// UTF-8 bytes and Decimal its text in `text`.
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  uint64_t bits = 0;
  std::string text;

  static Primitive Int32(int32_t v);
  static Primitive Single(float v);
  int32_t AsInt32() const;  // the bits of an Int32 (callers check `type` first)
  float AsSingle() const;   // the bits of a Single
};

struct Record;

struct LibraryRecord {
  int32_t libraryId = 0;
  std::string name;
};

// A member value or an array element.
struct Value {
  enum class Kind {
    Primitive,  // a raw value of a primitive member, or a MemberPrimitiveTyped record (`typed`)
    Null,       // ObjectNull, or `nullCount` nulls of ObjectNullMultiple256 / ObjectNullMultiple in arrays
    Reference,  // MemberReference to the object `idRef`, written elsewhere in the stream
    Inline,     // an object record written in place (a class, an array or a string)
  };
  Kind kind = Kind::Null;
  Primitive primitive;
  bool typed = false;
  int32_t nullCount = 1;
  RecordType nullRecord = RecordType::ObjectNull;
  int32_t idRef = 0;
  std::shared_ptr<Record> record;
  // BinaryLibrary records written right before this value's record (a library declared at its first use).
  std::vector<LibraryRecord> librariesBefore;

  static Value Of(Primitive p);
  static Value Ref(int32_t id);
};

// The name and type of one member of a class.
struct MemberInfo {
  std::string name;
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray members
  std::string className;                           // SystemClass and Class members
  int32_t libraryId = 0;                           // Class members
};

// ClassWithId, SystemClassWithMembers, ClassWithMembers, SystemClassWithMembersAndTypes and
// ClassWithMembersAndTypes. For ClassWithId, `name`, `members` and `libraryId` are those of the class record
// `metadataId` whose layout it reuses.
struct ClassRecord {
  int32_t objectId = 0;
  std::string name;
  std::vector<MemberInfo> members;
  int32_t libraryId = 0;  // 0 for system classes
  int32_t metadataId = 0;
  std::vector<Value> values;  // one per member, in member order

  // The value of the member of this name, or null.
  const Value* Member(std::string_view memberName) const;
};

// BinaryArray, ArraySinglePrimitive, ArraySingleObject and ArraySingleString.
struct ArrayRecord {
  int32_t objectId = 0;
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<int32_t> lengths;      // one per dimension
  std::vector<int32_t> lowerBounds;  // only for the *Offset array types
  BinaryType elementType = BinaryType::Primitive;
  PrimitiveType elementPrimitive = PrimitiveType::Int32;
  std::string elementClass;
  int32_t elementLibrary = 0;
  std::vector<Primitive> primitives;  // elements of a primitive array, row-major
  std::vector<Value> elements;        // elements of any other array, a run of nulls being one value

  bool IsPrimitive() const { return elementType == BinaryType::Primitive; }
};

struct StringRecord {
  int32_t objectId = 0;
  std::string value;
};

struct Record {
  RecordType type = RecordType::ObjectNull;
  std::variant<LibraryRecord, ClassRecord, ArrayRecord, StringRecord> body;

  const ClassRecord* AsClass() const { return std::get_if<ClassRecord>(&body); }
  const ArrayRecord* AsArray() const { return std::get_if<ArrayRecord>(&body); }
  const StringRecord* AsString() const { return std::get_if<StringRecord>(&body); }
  const LibraryRecord* AsLibrary() const { return std::get_if<LibraryRecord>(&body); }
};

// A whole stream: the header's fields and the records between the header and MessageEnd in stream order.
struct Document {
  int32_t rootId = 1;
  int32_t headerId = -1;
  int32_t majorVersion = 1;
  int32_t minorVersion = 0;
  std::vector<std::shared_ptr<Record>> records;

  // Filled by Read: every record that carries an object id (inline ones too), and the libraries by id.
  std::map<int32_t, std::shared_ptr<Record>> objects;
  std::map<int32_t, std::string> libraries;

  const Record* Find(int32_t objectId) const;
  const ClassRecord* Root() const;  // the root object when it is a class, else null
  // The object a value stands for: its inline record or the record it refers to (null for other kinds).
  const Record* Resolve(const Value& value) const;
};

// Reads one stream from its header to MessageEnd (bytes after MessageEnd are not looked at).
Document Read(std::span<const uint8_t> bytes);

// Writes the header, `records` in order, and MessageEnd. Throws FormatError for a document that cannot be
// written (a class value that does not match its member's type).
std::vector<uint8_t> Write(const Document& document);

}  // namespace sb::Nrbf
