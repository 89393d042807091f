/*
 * Builds the names and declared types of List`1 classes and reads the items back out of such a
 * list in a graph. The public readers for primitives and classes differ just in the types they
 * expect; both hand over to Items. It checks from the outside in: the list's class, its member
 * declarations, the size, then the array itself. A failed check returns an error with a record
 * offset, and success returns a view of the array's elements without copying them.
 */
#include "platform/serial/NrbfList.h"

namespace tr {
namespace {

bool SameLibrary(std::string_view a, std::string_view b) {
  return NrbfList::SimpleName(a) == NrbfList::SimpleName(b);
}

// Splits "System.Collections.Generic.List`1[[element, library]]"; false when name is no such list.
bool ParseListName(std::string_view name, std::string_view& element, std::string_view& library) {
  constexpr std::string_view PREFIX = "System.Collections.Generic.List`1[[";
  constexpr std::string_view SUFFIX = "]]";
  // The prefix ends in opening brackets and the suffix consists of closing ones, so the two cannot
  // overlap and the length computed below cannot wrap around.
  if (!name.starts_with(PREFIX) || !name.ends_with(SUFFIX)) return false;
  const std::string_view inner = name.substr(PREFIX.size(), name.size() - PREFIX.size() - SUFFIX.size());
  // Splitting at the first separator keeps the library's own commas together: "A, Lib, Version=1"
  // gives the element "A" and the library "Lib, Version=1".
  const std::size_t comma = inner.find(", ");
  if (comma == std::string_view::npos) return false;
  // Both results are views into name and must not outlive the string behind it.
  element = inner.substr(0, comma);
  library = inner.substr(comma + 2);
  return true;
}

}  // namespace

std::string NrbfList::PrimitiveTypeName(NrbfPrimitiveType type) {
  switch (type) {
    case NrbfPrimitiveType::Boolean:
      return "System.Boolean";
    case NrbfPrimitiveType::Byte:
      return "System.Byte";
    case NrbfPrimitiveType::Char:
      return "System.Char";
    case NrbfPrimitiveType::Double:
      return "System.Double";
    case NrbfPrimitiveType::Int16:
      return "System.Int16";
    case NrbfPrimitiveType::Int32:
      return "System.Int32";
    case NrbfPrimitiveType::Int64:
      return "System.Int64";
    case NrbfPrimitiveType::SByte:
      return "System.SByte";
    case NrbfPrimitiveType::Single:
      return "System.Single";
    case NrbfPrimitiveType::TimeSpan:
      return "System.TimeSpan";
    case NrbfPrimitiveType::DateTime:
      return "System.DateTime";
    case NrbfPrimitiveType::UInt16:
      return "System.UInt16";
    case NrbfPrimitiveType::UInt32:
      return "System.UInt32";
    case NrbfPrimitiveType::UInt64:
      return "System.UInt64";
    default:
      return "System." + NrbfPrimitiveTypeName(type);
  }
}

std::string NrbfList::ClassName(std::string_view element, std::string_view library) {
  // ParseListName takes this form apart again, so the brackets and the ", " separator must stay
  // the same in both.
  return "System.Collections.Generic.List`1[[" + std::string(element) + ", " + std::string(library) + "]]";
}

std::string NrbfList::PrimitiveListClassName(NrbfPrimitiveType type) {
  return ClassName(PrimitiveTypeName(type), MSCORLIB);
}

NrbfType NrbfList::PrimitiveListType(NrbfPrimitiveType type) {
  return NrbfType::SystemClass(PrimitiveListClassName(type));
}

NrbfType NrbfList::ClassListType(std::string_view element, std::string_view library) {
  return NrbfType::SystemClass(ClassName(element, library));
}

std::string_view NrbfList::SimpleName(std::string_view library) {
  // Without a comma find gives npos, and substr then takes the whole string.
  const std::size_t comma = library.find(',');
  std::string_view name = library.substr(0, comma);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

SerialResult<NrbfItems> NrbfList::PrimitiveItems(const NrbfGraph& graph, const NrbfValue& value,
                                                 NrbfPrimitiveType type, std::string_view what) {
  return Items(graph, value, NrbfType::PrimitiveArray(type), PrimitiveTypeName(type), MSCORLIB, what);
}

SerialResult<NrbfItems> NrbfList::ClassItems(const NrbfGraph& graph, const NrbfValue& value,
                                             std::string_view element, std::string_view library,
                                             std::string_view what) {
  // The member is declared with the array's name, such as "A[]", while the array record carries
  // the bare element name "A"; Items checks the one against itemsType and the other against
  // elementName.
  return Items(graph, value, NrbfType::Class(std::string(element) + "[]", std::string(library)), element,
               library, what);
}

SerialResult<NrbfItems> NrbfList::Items(const NrbfGraph& graph, const NrbfValue& value,
                                        const NrbfType& itemsType, std::string_view elementName,
                                        std::string_view library, std::string_view what) {
  if (value.IsNull()) return NrbfItems{};
  const auto expected = [&] { return "a List`1 of " + std::string(elementName); };
  const NrbfClassObject* list = value.IsRef() ? graph.AsClassObject(value.RefId()) : nullptr;
  if (list == nullptr) {
    // The error points at the object that was found instead of a list, or at 0 when the value
    // leads to no object in the graph.
    const std::size_t at =
        value.IsRef() && graph.Contains(value.RefId()) ? graph.Object(value.RefId()).offset : 0;
    return SerialError{at, std::string(what) + " is not " + expected()};
  }
  const std::size_t offset = graph.Object(value.RefId()).offset;
  const NrbfClass& cls = graph.ClassOf(*list);
  std::string_view element, elementLibrary;
  // The order matters: ParseListName fills the two views that the later comparisons read. They
  // point into cls.name, which the graph owns.
  if (!cls.IsSystem() || !ParseListName(cls.name, element, elementLibrary) || element != elementName ||
      !SameLibrary(elementLibrary, library)) {
    return SerialError{offset,
                       std::string(what) + " should be " + expected() + " but is class '" + cls.name + "'"};
  }

  const int itemsIndex = cls.MemberIndex("_items");
  const int sizeIndex = cls.MemberIndex("_size");
  if (itemsIndex < 0 || sizeIndex < 0) {
    return SerialError{offset,
                       std::string(what) + " lacks the member " + (itemsIndex < 0 ? "_items" : "_size")};
  }
  const NrbfType& declared = cls.members[static_cast<std::size_t>(itemsIndex)].type;
  // Compared field by field because the library counts by simple name only; comparing whole types
  // would reject a list whose library differs just in its version.
  const bool itemsFit = declared.binary == itemsType.binary && declared.primitive == itemsType.primitive &&
                        declared.className == itemsType.className &&
                        SameLibrary(declared.library, itemsType.library);
  if (!itemsFit) {
    return SerialError{offset, std::string(what) + "'s _items is declared " + declared.Describe() +
                                   ", expected " + itemsType.Describe()};
  }
  const NrbfValue& sizeValue = list->values[static_cast<std::size_t>(sizeIndex)];
  if (!sizeValue.IsPrimitive(NrbfPrimitiveType::Int32)) {
    return SerialError{offset, std::string(what) + "'s _size is not an Int32"};
  }
  const std::int32_t size = sizeValue.AsInt32();
  const NrbfValue& itemsValue = list->values[static_cast<std::size_t>(itemsIndex)];
  // A missing array is accepted for an empty list alone, since any other size would promise
  // elements that do not exist.
  if (itemsValue.IsNull()) {
    if (size == 0) return NrbfItems{};
    return SerialError{offset, std::string(what) + " has _size " + std::to_string(size) + " but no _items"};
  }
  const NrbfArray* items = itemsValue.IsRef() ? graph.AsArray(itemsValue.RefId()) : nullptr;
  if (items == nullptr || items->lengths.size() != 1) {
    return SerialError{offset, std::string(what) + "'s _items is not a one-dimensional array"};
  }
  const std::size_t itemsOffset = graph.Object(itemsValue.RefId()).offset;
  // The declared member type and the array record are stored separately, so a matching declaration
  // says nothing about the array it refers to. Primitive elements must match as a whole type,
  // class elements by name and simple library name.
  const bool elementFits = itemsType.binary == NrbfBinaryType::PrimitiveArray
                               ? items->element == NrbfType::Primitive(itemsType.primitive)
                               : items->element.binary == NrbfBinaryType::Class &&
                                     items->element.className == elementName &&
                                     SameLibrary(items->element.library, library);
  if (!elementFits) {
    return SerialError{itemsOffset, std::string(what) + "'s _items holds " + items->element.Describe() +
                                        ", expected " + std::string(elementName)};
  }
  // The sign is tested before the cast, which would turn -1 into a huge count. The bound is the
  // array's length, not the number of stored elements, as trailing nulls may be unstored: with a
  // capacity of 4, a _size of 4 passes and 5 fails.
  if (size < 0 || static_cast<std::size_t>(size) > items->Length()) {
    return SerialError{offset, std::string(what) + " has _size " + std::to_string(size) +
                                   " outside its capacity of " + std::to_string(items->Length())};
  }
  // The result views the array inside the graph, so it must not outlive the graph or a change to
  // that array's elements. With one element stored and a _size of 3 it reads as that element and
  // two nulls.
  return NrbfItems(items->elements, static_cast<std::size_t>(size));
}

}  // namespace tr
