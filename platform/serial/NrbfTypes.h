#pragma once
#include <cstdint>
#include <string>

namespace tr {

// The enumerations of the MS-NRBF binary object-graph format, with their wire values.

enum class NrbfRecordType : std::uint8_t {
  SerializedStreamHeader = 0,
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
  MethodCall = 21,
  MethodReturn = 22,
};

enum class NrbfBinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class NrbfPrimitiveType : std::uint8_t {
  None = 0,  // not a wire value: "no primitive type" in our model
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

// BinaryArrayTypeEnumeration without the lower-bound ("Offset") variants, which we do not support.
enum class NrbfArrayShape : std::uint8_t { Single = 0, Jagged = 1, Rectangular = 2 };

std::string NrbfRecordTypeName(std::uint8_t wire);
std::string NrbfBinaryTypeName(NrbfBinaryType type);
std::string NrbfPrimitiveTypeName(NrbfPrimitiveType type);

// True for the primitive types a value can have in our model: every fixed-size type and Char.
// Decimal (a text on the wire), Null and String are not value types here.
bool NrbfIsValuePrimitive(std::uint8_t wire);

// Bytes one value takes on the wire; Char takes 1 to 3 (UTF-8), reported as 1, its minimum.
int NrbfPrimitiveSize(NrbfPrimitiveType type);

}  // namespace tr
