#include "platform/serial/NrbfListBuilder.h"

#include "platform/serial/NrbfList.h"

namespace tr {

NrbfObjectId NrbfListBuilder::AddPrimitiveList(NrbfPrimitiveType type, std::span<const NrbfValue> items) {
  return AddList(NrbfList::PrimitiveListClassName(type), NrbfType::PrimitiveArray(type),
                 NrbfType::Primitive(type), items);
}

NrbfObjectId NrbfListBuilder::AddClassList(std::string_view element, std::string_view library,
                                           std::span<const NrbfValue> items) {
  const NrbfType elementType = NrbfType::Class(std::string(element), std::string(library));
  const NrbfType itemsType = NrbfType::Class(std::string(element) + "[]", std::string(library));
  return AddList(NrbfList::ClassName(element, library), itemsType, elementType, items);
}

NrbfObjectId NrbfListBuilder::AddList(const std::string& listName, const NrbfType& itemsType,
                                      const NrbfType& elementType, std::span<const NrbfValue> items) {
  auto cls = listClasses.find(listName);
  if (cls == listClasses.end()) {
    NrbfClass list{listName,
                   {},
                   {{"_items", itemsType},
                    {"_size", NrbfType::Primitive(NrbfPrimitiveType::Int32)},
                    {"_version", NrbfType::Primitive(NrbfPrimitiveType::Int32)}}};
    cls = listClasses.emplace(listName, graph.AddClass(std::move(list))).first;
  }

  NrbfObjectId array = 0;
  const auto empty = emptyArrays.find(listName);
  if (items.empty() && empty != emptyArrays.end()) {
    array = empty->second;
  } else {
    array = graph.AddArray(NrbfArray{elementType,
                                     NrbfArrayShape::Single,
                                     {static_cast<std::int32_t>(items.size())},
                                     std::vector<NrbfValue>(items.begin(), items.end())});
    if (items.empty()) emptyArrays.emplace(listName, array);
  }
  return graph.AddObject(
      NrbfClassObject{cls->second,
                      {NrbfValue::Ref(array), NrbfValue::Int32(static_cast<std::int32_t>(items.size())),
                       NrbfValue::Int32(0)}});
}

}  // namespace tr
