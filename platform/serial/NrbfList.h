#pragma once
#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/serial/NrbfGraph.h"
#include "platform/serial/SerialResult.h"

namespace tr {

// The first size() elements of an array: those it stores, then nulls (see NrbfArray::elements).
class NrbfItems {
 public:
  NrbfItems() = default;
  NrbfItems(std::span<const NrbfValue> stored, std::size_t size)
      : stored(stored.first(std::min(stored.size(), size))), count(size) {}

  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  NrbfValue operator[](std::size_t index) const {
    return index < stored.size() ? stored[index] : NrbfValue{};
  }

 private:
  std::span<const NrbfValue> stored;
  std::size_t count = 0;
};

// System.Collections.Generic.List`1 as .NET serialises it: a system class named after its element
// type, with the members _items (an array whose length is the capacity), _size and _version.
class NrbfList {
 public:
  static constexpr std::string_view MSCORLIB =
      "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

  // "System.Int32" and the like, for the primitive types that have a .NET name.
  static std::string PrimitiveTypeName(NrbfPrimitiveType type);
  // "System.Collections.Generic.List`1[[element, library]]".
  static std::string ClassName(std::string_view element, std::string_view library);
  static std::string PrimitiveListClassName(NrbfPrimitiveType type);

  // The declared type of a member holding such a list.
  static NrbfType PrimitiveListType(NrbfPrimitiveType type);
  static NrbfType ClassListType(std::string_view element, std::string_view library);

  // A library's simple name: "Tenring" of "Tenring, Version=0.0.0.0, ...".
  static std::string_view SimpleName(std::string_view library);

  // The first _size elements of the list that value refers to, after checking that it is a
  // List`1 of the given primitive type or class (library compared by simple name) whose _items
  // is an array of that type. A null value reads as an empty list. Errors name `what` and the
  // byte of the offending record.
  static SerialResult<NrbfItems> PrimitiveItems(const NrbfGraph& graph, const NrbfValue& value,
                                                NrbfPrimitiveType type, std::string_view what);
  static SerialResult<NrbfItems> ClassItems(const NrbfGraph& graph, const NrbfValue& value,
                                            std::string_view element, std::string_view library,
                                            std::string_view what);

 private:
  static SerialResult<NrbfItems> Items(const NrbfGraph& graph, const NrbfValue& value,
                                       const NrbfType& itemsType, std::string_view elementName,
                                       std::string_view library, std::string_view what);
};

}  // namespace tr
