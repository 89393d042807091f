#pragma once
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/serial/NrbfTypes.h"
#include "platform/serial/NrbfValue.h"

namespace tr {

// The declared type of a member or of an array's elements: a BinaryTypeEnumeration value with its
// additional information.
struct NrbfType {
  NrbfBinaryType binary = NrbfBinaryType::Object;
  NrbfPrimitiveType primitive = NrbfPrimitiveType::None;  // Primitive and PrimitiveArray only
  std::string className;                                  // SystemClass and Class only
  std::string library;                                    // Class only: the library's full name

  static NrbfType Primitive(NrbfPrimitiveType p) { return {NrbfBinaryType::Primitive, p, {}, {}}; }
  static NrbfType String() { return {NrbfBinaryType::String, NrbfPrimitiveType::None, {}, {}}; }
  static NrbfType Object() { return {NrbfBinaryType::Object, NrbfPrimitiveType::None, {}, {}}; }
  static NrbfType SystemClass(std::string name) {
    return {NrbfBinaryType::SystemClass, NrbfPrimitiveType::None, std::move(name), {}};
  }
  static NrbfType Class(std::string name, std::string library) {
    return {NrbfBinaryType::Class, NrbfPrimitiveType::None, std::move(name), std::move(library)};
  }
  static NrbfType ObjectArray() { return {NrbfBinaryType::ObjectArray, NrbfPrimitiveType::None, {}, {}}; }
  static NrbfType StringArray() { return {NrbfBinaryType::StringArray, NrbfPrimitiveType::None, {}, {}}; }
  static NrbfType PrimitiveArray(NrbfPrimitiveType p) { return {NrbfBinaryType::PrimitiveArray, p, {}, {}}; }

  // "Primitive Int32", "Class DataSave+ItemLock[]", ... for error messages.
  std::string Describe() const;

  bool operator==(const NrbfType&) const = default;
};

struct NrbfMember {
  std::string name;
  NrbfType type;

  bool operator==(const NrbfMember&) const = default;
};

// A class's metadata: what ClassWithMembersAndTypes (or its System variant) carries.
struct NrbfClass {
  std::string name;     // "DataSave+ItemLock", "System.Collections.Generic.List`1[[...]]"
  std::string library;  // full library name; empty for a system class (mscorlib, no library record)
  std::vector<NrbfMember> members;

  // Index of the member called name, or -1.
  int MemberIndex(std::string_view memberName) const;
  bool IsSystem() const { return library.empty(); }

  bool operator==(const NrbfClass&) const = default;
};

// Member values and array elements. A graph hands out its own memory for them (NrbfGraph::Memory),
// so that a reader or builder of many small objects does not pay a heap allocation for each;
// values made elsewhere use the default heap and work the same.
using NrbfValues = std::pmr::vector<NrbfValue>;

struct NrbfClassObject {
  std::uint32_t classIndex = 0;  // into NrbfGraph's classes
  NrbfValues values;             // one per member, in member order

  bool operator==(const NrbfClassObject&) const = default;
};

struct NrbfArray {
  NrbfType element;
  NrbfArrayShape shape = NrbfArrayShape::Single;
  std::vector<std::int32_t> lengths;  // one per dimension; Single and Jagged have one
  // Row-major, up to the product of lengths: the elements past the stored ones are null. A stream
  // writes a run of nulls in five bytes, so the reader stores none at the end of an array (a
  // list's spare capacity) and a run before a later element only as far as the stream pays for it.
  NrbfValues elements;

  // The product of lengths.
  std::size_t Length() const;
  NrbfValue At(std::size_t index) const { return index < elements.size() ? elements[index] : NrbfValue{}; }

  // Equal elements, stored or not.
  bool operator==(const NrbfArray& other) const;
};

struct NrbfString {
  std::string text;  // UTF-8

  bool operator==(const NrbfString&) const = default;
};

struct NrbfObject {
  std::variant<NrbfClassObject, NrbfArray, NrbfString> body;
  std::size_t offset = 0;  // where the reader found its record; 0 for objects built in memory
};

}  // namespace tr
