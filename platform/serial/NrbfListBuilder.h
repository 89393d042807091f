#pragma once
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/serial/NrbfGraph.h"

namespace tr {

// Adds System.Collections.Generic.List`1 objects to a graph the way .NET's List<T> is stored:
// _items holds exactly the elements (capacity = count), _version is 0, and every empty list of one
// element type shares one empty array, as .NET's lists share their static empty array.
class NrbfListBuilder {
 public:
  explicit NrbfListBuilder(NrbfGraph& graph) : graph(graph) {}

  // A List<T> of primitives; items must all be of that type.
  NrbfObjectId AddPrimitiveList(NrbfPrimitiveType type, std::span<const NrbfValue> items);
  // A List<T> of a class of library: items refer to objects of that class (or are null).
  NrbfObjectId AddClassList(std::string_view element, std::string_view library,
                            std::span<const NrbfValue> items);

 private:
  NrbfObjectId AddList(const std::string& listName, const NrbfType& itemsType, const NrbfType& elementType,
                       std::span<const NrbfValue> items);

  NrbfGraph& graph;
  std::map<std::string, std::uint32_t> listClasses;  // List`1 class name -> class index
  std::map<std::string, NrbfObjectId> emptyArrays;   // List`1 class name -> shared empty _items
};

}  // namespace tr
