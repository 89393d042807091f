#pragma once
#include <array>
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
  static constexpr NrbfObjectId NO_ARRAY = 0xffffffffu;
  // One List`1 class of the graph.
  struct Kind {
    std::uint32_t classIndex = 0;
    NrbfType element;
    NrbfObjectId emptyArray = NO_ARRAY;  // the shared empty _items, once there is one
  };

  Kind& KindOf(const std::string& listName, const NrbfType& itemsType, const NrbfType& element);
  NrbfObjectId AddList(Kind& kind, std::span<const NrbfValue> items);

  NrbfGraph& graph;
  std::map<std::string, Kind> kinds;       // by List`1 class name; nodes stay put
  std::array<Kind*, 32> primitiveKinds{};  // by primitive type, sparing the name for each list
};

}  // namespace tr
