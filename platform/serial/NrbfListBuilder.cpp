/*
 * Adds each list as two objects, an array with the elements and a List`1 object that refers to it.
 * KindOf registers the list class in the graph at its first use and remembers it by name, and
 * AddList then builds both objects from that entry.
 */
#include "platform/serial/NrbfListBuilder.h"

#include "platform/serial/NrbfList.h"

namespace tr {

NrbfObjectId NrbfListBuilder::AddPrimitiveList(NrbfPrimitiveType type, std::span<const NrbfValue> items) {
  // A reference to the slot, so that the assignment below fills the cache; at() throws for a type
  // value of 32 or more.
  Kind*& kind = primitiveKinds.at(static_cast<std::size_t>(type));
  if (kind == nullptr) {
    kind = &KindOf(NrbfList::PrimitiveListClassName(type), NrbfType::PrimitiveArray(type),
                   NrbfType::Primitive(type));
  }
  return AddList(*kind, items);
}

NrbfObjectId NrbfListBuilder::AddClassList(std::string_view element, std::string_view library,
                                           std::span<const NrbfValue> items) {
  const NrbfType elementType = NrbfType::Class(std::string(element), std::string(library));
  const NrbfType itemsType = NrbfType::Class(std::string(element) + "[]", std::string(library));
  return AddList(KindOf(NrbfList::ClassName(element, library), itemsType, elementType), items);
}

NrbfListBuilder::Kind& NrbfListBuilder::KindOf(const std::string& listName, const NrbfType& itemsType,
                                               const NrbfType& element) {
  // An existing entry is returned as it is, and the types passed in are then ignored: the list
  // name alone identifies the kind.
  auto [it, fresh] = kinds.try_emplace(listName);
  if (fresh) {
    // AddList supplies its values by position, so this member order and the one there must change
    // together.
    NrbfClass list{listName,
                   {},
                   {{"_items", itemsType},
                    {"_size", NrbfType::Primitive(NrbfPrimitiveType::Int32)},
                    {"_version", NrbfType::Primitive(NrbfPrimitiveType::Int32)}}};
    it->second.classIndex = graph.AddClass(std::move(list));
    it->second.element = element;
  }
  return it->second;
}

NrbfObjectId NrbfListBuilder::AddList(Kind& kind, std::span<const NrbfValue> items) {
  NrbfObjectId array = kind.emptyArray;
  // The first empty list creates the array that later empty ones of its kind refer to; a list with
  // items gets an array of its own.
  if (!items.empty() || array == NO_ARRAY) {
    array = graph.AddArray(NrbfArray{kind.element,
                                     NrbfArrayShape::Single,
                                     {static_cast<std::int32_t>(items.size())},
                                     NrbfValues(items.begin(), items.end(), graph.Memory())});
    if (items.empty()) kind.emptyArray = array;
  }
  return graph.AddObject(NrbfClassObject{
      kind.classIndex,
      NrbfValues({NrbfValue::Ref(array), NrbfValue::Int32(static_cast<std::int32_t>(items.size())),
                  NrbfValue::Int32(0)},
                 graph.Memory())});
}

}  // namespace tr
