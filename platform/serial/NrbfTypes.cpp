/*
 * Turns the enumerations of the binary object-graph format into readable names, and answers two
 * questions about primitive types: may a value have this type, and how wide is it on the wire. The
 * functions keep no state and do not call one another. The three name functions share one pattern:
 * a switch returns the enumerator's name, and a number that matches no case drops out of the
 * switch into a text carrying that number. The two primitive checks fit together, as each type
 * number accepted by NrbfIsValuePrimitive has a non-zero size in NrbfPrimitiveSize.
 */
#include "platform/serial/NrbfTypes.h"

namespace tr {

// Takes the raw byte rather than the enum, so a byte read from a stream can be named before anyone
// knows whether it is valid. The cast is well defined for all 256 values because the enum has a
// fixed underlying type; 18, for example, matches no case and yields "unknown record type 18".
std::string NrbfRecordTypeName(std::uint8_t wire) {
  switch (static_cast<NrbfRecordType>(wire)) {
    case NrbfRecordType::SerializedStreamHeader:
      return "SerializedStreamHeader";
    case NrbfRecordType::ClassWithId:
      return "ClassWithId";
    case NrbfRecordType::SystemClassWithMembers:
      return "SystemClassWithMembers";
    case NrbfRecordType::ClassWithMembers:
      return "ClassWithMembers";
    case NrbfRecordType::SystemClassWithMembersAndTypes:
      return "SystemClassWithMembersAndTypes";
    case NrbfRecordType::ClassWithMembersAndTypes:
      return "ClassWithMembersAndTypes";
    case NrbfRecordType::BinaryObjectString:
      return "BinaryObjectString";
    case NrbfRecordType::BinaryArray:
      return "BinaryArray";
    case NrbfRecordType::MemberPrimitiveTyped:
      return "MemberPrimitiveTyped";
    case NrbfRecordType::MemberReference:
      return "MemberReference";
    case NrbfRecordType::ObjectNull:
      return "ObjectNull";
    case NrbfRecordType::MessageEnd:
      return "MessageEnd";
    case NrbfRecordType::BinaryLibrary:
      return "BinaryLibrary";
    case NrbfRecordType::ObjectNullMultiple256:
      return "ObjectNullMultiple256";
    case NrbfRecordType::ObjectNullMultiple:
      return "ObjectNullMultiple";
    case NrbfRecordType::ArraySinglePrimitive:
      return "ArraySinglePrimitive";
    case NrbfRecordType::ArraySingleObject:
      return "ArraySingleObject";
    case NrbfRecordType::ArraySingleString:
      return "ArraySingleString";
    case NrbfRecordType::MethodCall:
      return "MethodCall";
    case NrbfRecordType::MethodReturn:
      return "MethodReturn";
  }
  return "unknown record type " + std::to_string(wire);
}

std::string NrbfBinaryTypeName(NrbfBinaryType type) {
  switch (type) {
    case NrbfBinaryType::Primitive:
      return "Primitive";
    case NrbfBinaryType::String:
      return "String";
    case NrbfBinaryType::Object:
      return "Object";
    case NrbfBinaryType::SystemClass:
      return "SystemClass";
    case NrbfBinaryType::Class:
      return "Class";
    case NrbfBinaryType::ObjectArray:
      return "ObjectArray";
    case NrbfBinaryType::StringArray:
      return "StringArray";
    case NrbfBinaryType::PrimitiveArray:
      return "PrimitiveArray";
  }
  // A scoped enum does not convert to a number by itself, hence the cast; a value of 9 gives
  // "binary type 9".
  return "binary type " + std::to_string(static_cast<int>(type));
}

std::string NrbfPrimitiveTypeName(NrbfPrimitiveType type) {
  switch (type) {
    case NrbfPrimitiveType::None:
      return "None";
    case NrbfPrimitiveType::Boolean:
      return "Boolean";
    case NrbfPrimitiveType::Byte:
      return "Byte";
    case NrbfPrimitiveType::Char:
      return "Char";
    case NrbfPrimitiveType::Decimal:
      return "Decimal";
    case NrbfPrimitiveType::Double:
      return "Double";
    case NrbfPrimitiveType::Int16:
      return "Int16";
    case NrbfPrimitiveType::Int32:
      return "Int32";
    case NrbfPrimitiveType::Int64:
      return "Int64";
    case NrbfPrimitiveType::SByte:
      return "SByte";
    case NrbfPrimitiveType::Single:
      return "Single";
    case NrbfPrimitiveType::TimeSpan:
      return "TimeSpan";
    case NrbfPrimitiveType::DateTime:
      return "DateTime";
    case NrbfPrimitiveType::UInt16:
      return "UInt16";
    case NrbfPrimitiveType::UInt32:
      return "UInt32";
    case NrbfPrimitiveType::UInt64:
      return "UInt64";
    case NrbfPrimitiveType::Null:
      return "Null";
    case NrbfPrimitiveType::String:
      return "String";
  }
  return "primitive type " + std::to_string(static_cast<int>(type));
}

// Accepts 1 to 16 except 4, which has no enumerator, and 5, which is Decimal. So 3 (Char) passes,
// while 0 (None), 17 (Null) and 18 (String) fall outside the range.
bool NrbfIsValuePrimitive(std::uint8_t wire) {
  return wire >= 1 && wire <= 16 && wire != 4 &&
         wire != static_cast<std::uint8_t>(NrbfPrimitiveType::Decimal);
}

int NrbfPrimitiveSize(NrbfPrimitiveType type) {
  switch (type) {
    case NrbfPrimitiveType::Boolean:
    case NrbfPrimitiveType::Byte:
    case NrbfPrimitiveType::SByte:
    case NrbfPrimitiveType::Char:
      return 1;
    case NrbfPrimitiveType::Int16:
    case NrbfPrimitiveType::UInt16:
      return 2;
    case NrbfPrimitiveType::Int32:
    case NrbfPrimitiveType::UInt32:
    case NrbfPrimitiveType::Single:
      return 4;
    case NrbfPrimitiveType::Int64:
    case NrbfPrimitiveType::UInt64:
    case NrbfPrimitiveType::Double:
    case NrbfPrimitiveType::TimeSpan:
    case NrbfPrimitiveType::DateTime:
      return 8;
    // None, Decimal, Null and String have no fixed width; 0 tells the caller so, and it must not
    // be used as a byte count.
    default:
      return 0;
  }
}

}  // namespace tr
