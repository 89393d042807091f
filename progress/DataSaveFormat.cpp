#include "progress/DataSaveFormat.h"

#include "progress/DataSaveDirect.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/serial/Base64.h"
#include "platform/serial/NrbfList.h"
#include "platform/serial/NrbfListBuilder.h"
#include "platform/serial/NrbfReader.h"
#include "platform/serial/NrbfWriter.h"

namespace tenring {

using tr::NrbfClassObject;
using tr::NrbfGraph;
using tr::NrbfList;
using tr::NrbfObjectId;
using tr::NrbfPrimitiveType;
using tr::NrbfType;
using tr::NrbfValue;
using tr::SerialError;
using tr::SerialResult;

namespace {

// Each record class as stored: its .NET name and its members in stored order. Both directions
// follow these lists, so a field added to DataSave is stored once it is named here.
template <class R>
struct Stored;

template <>
struct Stored<DataSave> {
  static constexpr std::string_view NAME = DataSaveFormat::DATA_SAVE;
  template <class Save, class Visit>
  static void Members(Save& s, Visit&& v) {
    v("coin", s.coin);
    v("version", s.version);
    v("itemLockList", s.itemLockList);
    v("partEquipLis", s.partEquipLis);
    v("camoEquipList", s.camoEquipList);
  }
};

template <>
struct Stored<DataSave::ItemLock> {
  static constexpr std::string_view NAME = DataSaveFormat::ITEM_LOCK;
  template <class Lock, class Visit>
  static void Members(Lock& l, Visit&& v) {
    v("nameObjId", l.nameObjId);
    v("isLock", l.isLock);
  }
};

template <>
struct Stored<DataSave::PartSet> {
  static constexpr std::string_view NAME = DataSaveFormat::PART_SET;
  template <class Part, class Visit>
  static void Members(Part& p, Visit&& v) {
    v("numEquipPart", p.numEquipPart);
  }
};

// The field types a record may hold, and the member type each is declared with.
template <class T>
constexpr bool IS_RECORD_LIST = false;
template <class R>
constexpr bool IS_RECORD_LIST<std::vector<R>> = !std::is_same_v<R, int>;

template <class T>
NrbfType MemberType() {
  if constexpr (std::is_same_v<T, int>) {
    return NrbfType::Primitive(NrbfPrimitiveType::Int32);
  } else if constexpr (std::is_same_v<T, bool>) {
    return NrbfType::Primitive(NrbfPrimitiveType::Boolean);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return NrbfType::String();
  } else if constexpr (std::is_same_v<T, std::vector<int>>) {
    return NrbfList::PrimitiveListType(NrbfPrimitiveType::Int32);
  } else {
    static_assert(IS_RECORD_LIST<T>,
                  "a stored field is an int, a bool, a string or a list of ints or records");
    return NrbfList::ClassListType(Stored<typename T::value_type>::NAME, DataSaveFormat::LIBRARY);
  }
}

// MemberType without the names, for checking a member on every read.
template <class T>
constexpr std::pair<tr::NrbfBinaryType, NrbfPrimitiveType> KindOf() {
  if constexpr (std::is_same_v<T, int>) {
    return {tr::NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32};
  } else if constexpr (std::is_same_v<T, bool>) {
    return {tr::NrbfBinaryType::Primitive, NrbfPrimitiveType::Boolean};
  } else if constexpr (std::is_same_v<T, std::string>) {
    return {tr::NrbfBinaryType::String, NrbfPrimitiveType::None};
  } else {
    return {tr::NrbfBinaryType::SystemClass, NrbfPrimitiveType::None};
  }
}

// Equal texts go into the graph once and are referenced, which keeps a save small. Open addressing
// over a power-of-two table: a record's few hundred identifiers cost std::unordered_map more (its
// nodes and prime modulo) than the rest of the graph.
class TextTable {
 public:
  explicit TextTable(NrbfGraph& graph) : graph(graph) {}

  // The string object holding text; texts are views that must outlive the table.
  NrbfObjectId Find(std::string_view text) {
    if (2 * (used + 1) > slots.size()) Grow();
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = Hash(text) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots[i];
      if (slot.id == NO_OBJECT) {
        slot = {text, graph.AddString(std::string(text))};
        ++used;
        return slot.id;
      }
      if (slot.text == text) return slot.id;
    }
  }

 private:
  static constexpr NrbfObjectId NO_OBJECT = 0xffffffffu;
  struct Slot {
    std::string_view text;
    NrbfObjectId id = NO_OBJECT;
  };

  static std::size_t Hash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }

  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots.size()));
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id == NO_OBJECT) continue;
      std::size_t i = Hash(slot.text) & mask;
      while (slots[i].id != NO_OBJECT) i = (i + 1) & mask;
      slots[i] = slot;
    }
  }

  NrbfGraph& graph;
  std::vector<Slot> slots;
  std::size_t used = 0;
};

class GraphBuilder {
 public:
  explicit GraphBuilder(NrbfGraph& graph) : graph(graph), lists(graph) {}

  template <class R>
  NrbfObjectId Record(const R& record, std::uint32_t cls) {
    std::size_t count = 0;
    Stored<R>::Members(record, [&](std::string_view, const auto&) { ++count; });
    tr::NrbfValues values(graph.Memory());
    values.reserve(count);
    Stored<R>::Members(record, [&](std::string_view, const auto& field) { values.push_back(Value(field)); });
    return graph.AddObject(NrbfClassObject{cls, std::move(values)});
  }

  // At most how many objects a record adds to the graph: itself, a string per text, a list and
  // its array per list, and what each listed record adds. Reserving them spares moving the graph's
  // objects as it grows, which costs more than the rest of the building.
  template <class R>
  static std::size_t ObjectsIn(const R& record) {
    std::size_t n = 1;
    Stored<R>::Members(record, [&](std::string_view, const auto& field) {
      using T = std::decay_t<decltype(field)>;
      if constexpr (std::is_same_v<T, std::string>) {
        n += 1;
      } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        n += 2;
      } else if constexpr (IS_RECORD_LIST<T>) {
        n += 2;
        for (const auto& entry : field) n += ObjectsIn(entry);
      }
    });
    return n;
  }

  template <class R>
  std::uint32_t ClassOf() {
    tr::NrbfClass cls{std::string(Stored<R>::NAME), std::string(DataSaveFormat::LIBRARY), {}};
    const R probe{};
    Stored<R>::Members(probe, [&](std::string_view name, const auto& field) {
      cls.members.push_back({std::string(name), MemberType<std::decay_t<decltype(field)>>()});
    });
    return graph.AddClass(std::move(cls));
  }

 private:
  template <class T>
  NrbfValue Value(const T& field) {
    if constexpr (std::is_same_v<T, int>) {
      return NrbfValue::Int32(field);
    } else if constexpr (std::is_same_v<T, bool>) {
      return NrbfValue::Boolean(field);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return NrbfValue::Ref(texts.Find(field));
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
      std::vector<NrbfValue> values;
      values.reserve(field.size());
      for (const int v : field) values.push_back(NrbfValue::Int32(v));
      return NrbfValue::Ref(lists.AddPrimitiveList(NrbfPrimitiveType::Int32, values));
    } else {
      using R = typename T::value_type;
      const std::uint32_t cls = ClassOf<R>();
      std::vector<NrbfValue> refs;
      refs.reserve(field.size());
      for (const R& record : field) refs.push_back(NrbfValue::Ref(Record(record, cls)));
      return NrbfValue::Ref(lists.AddClassList(Stored<R>::NAME, DataSaveFormat::LIBRARY, refs));
    }
  }

  NrbfGraph& graph;
  tr::NrbfListBuilder lists;
  TextTable texts{graph};  // views into the record being stored
};

// Names a record in an error, spelled out only when there is one: the root is "the root object"
// and its members "DataSave.coin"; an entry is "itemLockList entry 3", its members
// "itemLockList entry 3.nameObjId".
struct Where {
  std::string_view list;  // the member holding the list this record is an entry of; empty for the root
  std::size_t entry = 0;

  std::string Self() const { return list.empty() ? "the root object" : Entry(); }
  std::string Member(std::string_view name) const {
    return (list.empty() ? std::string(Stored<DataSave>::NAME) : Entry()) + "." + std::string(name);
  }

 private:
  std::string Entry() const { return std::string(list) + " entry " + std::to_string(entry); }
};

// Reads records out of a graph, checking class names, member names and member types; every error
// names the byte of the record at fault. Nothing comes back when a read went well.
class GraphReader {
 public:
  explicit GraphReader(const NrbfGraph& graph) : graph(graph), layouts(graph.ClassCount()) {}

  // A null value has no record of its own: its error names the byte of what holds it (holder).
  template <class R>
  std::optional<SerialError> Record(const NrbfValue& value, R& out, const Where& where, std::size_t holder) {
    const NrbfClassObject* object = value.IsRef() ? graph.AsClassObject(value.RefId()) : nullptr;
    const std::size_t at = value.IsRef() && graph.Contains(value.RefId()) ? OffsetOf(value) : holder;
    if (value.IsNull()) return SerialError{at, where.Self() + " is null"};
    if (object == nullptr) {
      return SerialError{at,
                         where.Self() + " is not an object; expected class " + std::string(Stored<R>::NAME)};
    }
    const auto layout = LayoutOf<R>(object->classIndex, where, at);
    if (!layout) return layout.Error();
    std::optional<SerialError> error;
    std::size_t member = 0;
    Stored<R>::Members(out, [&](std::string_view name, auto& field) {
      const std::uint32_t index = (*layout.Value())[member++];
      if (error) return;
      if (index >= object->values.size()) {
        error = SerialError{at, graph.ClassOf(*object).name + " has no member '" + std::string(name) + "'"};
        return;
      }
      error = Value(object->values[index], field, where, name, at);
    });
    return error;
  }

 private:
  std::size_t OffsetOf(const NrbfValue& value) const {
    return value.IsRef() && graph.Contains(value.RefId()) ? graph.Object(value.RefId()).offset : 0;
  }

  // Where each member of R sits in an object of class cls, once the class has been found to be R's
  // with fitting member types: the names are checked once per class rather than for every entry.
  template <class R>
  SerialResult<const std::vector<std::uint32_t>*> LayoutOf(std::uint32_t cls, const Where& where,
                                                           std::size_t at) {
    std::optional<std::vector<std::uint32_t>>& known = layouts.at(cls);
    if (known) return &*known;
    const tr::NrbfClass& stored = graph.Class(cls);
    const std::string_view name = Stored<R>::NAME;
    if (stored.name != name ||
        (stored.library != DataSaveFormat::LIBRARY &&
         NrbfList::SimpleName(stored.library) != NrbfList::SimpleName(DataSaveFormat::LIBRARY))) {
      return SerialError{at, where.Self() + " is class '" + stored.name + "' of library '" + stored.library +
                                 "'; expected " + std::string(name) + " of library Tenring"};
    }
    std::vector<std::uint32_t> indices;
    std::optional<SerialError> error;
    const R probe{};
    Stored<R>::Members(probe, [&](std::string_view member, const auto& field) {
      if (error) return;
      const int index = stored.MemberIndex(member);
      if (index < 0) {
        error = SerialError{at, stored.name + " has no member '" + std::string(member) + "'"};
        return;
      }
      // A list's class name is checked on the list object itself.
      using T = std::decay_t<decltype(field)>;
      const NrbfType& declared = stored.members[static_cast<std::size_t>(index)].type;
      const auto [binary, primitive] = KindOf<T>();
      if (declared.binary != binary || declared.primitive != primitive) {
        error = SerialError{at, stored.name + "." + std::string(member) + " is declared " +
                                    declared.Describe() + ", expected " + MemberType<T>().Describe()};
        return;
      }
      indices.push_back(static_cast<std::uint32_t>(index));
    });
    if (error) return *error;
    known = std::move(indices);
    return &*known;
  }

  // The reader has checked primitives against their declared types, so only references can surprise.
  template <class T>
  std::optional<SerialError> Value(const NrbfValue& value, T& field, const Where& where,
                                   std::string_view name, std::size_t at) {
    if constexpr (std::is_same_v<T, int>) {
      field = value.AsInt32();
    } else if constexpr (std::is_same_v<T, bool>) {
      field = value.AsBool();
    } else if constexpr (std::is_same_v<T, std::string>) {
      const tr::NrbfString* text = value.IsRef() ? graph.AsString(value.RefId()) : nullptr;
      if (!value.IsNull() && text == nullptr) return SerialError{at, where.Member(name) + " is not a string"};
      // Entries may share one string, so a small stream could ask for many copies of a long one.
      textBytes += text ? text->text.size() : 0;
      if (textBytes > DataSaveFormat::MAX_TEXT_BYTES) {
        return SerialError{at, where.Member(name) + " takes the record's texts past " +
                                   std::to_string(DataSaveFormat::MAX_TEXT_BYTES) + " bytes"};
      }
      field = text ? text->text : std::string();
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
      const std::string what = where.Member(name);
      const auto items = NrbfList::PrimitiveItems(graph, value, NrbfPrimitiveType::Int32, what);
      if (!items) return items.Error();
      if (auto full = Count(items.Value().size(), name, what, at)) return full;
      field.resize(items.Value().size());
      for (std::size_t i = 0; i < field.size(); ++i) field[i] = items.Value()[i].AsInt32();
    } else {
      using R = typename T::value_type;
      const std::string what = where.Member(name);
      const auto items = NrbfList::ClassItems(graph, value, Stored<R>::NAME, DataSaveFormat::LIBRARY, what);
      if (!items) return items.Error();
      if (auto full = Count(items.Value().size(), name, what, at)) return full;
      field.assign(items.Value().size(), R{});
      for (std::size_t i = 0; i < field.size(); ++i) {
        if (auto error = Record(items.Value()[i], field[i], Where{name, i}, OffsetOf(value))) return error;
      }
    }
    return std::nullopt;
  }

  // A list longer than a record can need is refused before anything is built for it.
  static std::optional<SerialError> Count(std::size_t n, std::string_view name, const std::string& what,
                                          std::size_t at) {
    const std::size_t most = DataSaveFormat::MostEntries(name);
    if (n <= most) return std::nullopt;
    return SerialError{
        at, what + " has " + std::to_string(n) + " entries; a record holds at most " + std::to_string(most)};
  }

  const NrbfGraph& graph;
  std::vector<std::optional<std::vector<std::uint32_t>>> layouts;  // by class index
  std::size_t textBytes = 0;
};

}  // namespace

std::size_t DataSaveFormat::MostEntries(std::string_view member) {
  if (member == "itemLockList") return MAX_LOCKS;
  if (member == "numEquipPart") return MAX_FITTED_PARTS;
  return WEAPONS;  // partEquipLis, camoEquipList
}

NrbfGraph DataSaveFormat::ToGraph(const DataSave& save) {
  NrbfGraph graph;
  graph.Reserve(GraphBuilder::ObjectsIn(save));
  GraphBuilder builder(graph);
  graph.SetRoot(builder.Record(save, builder.ClassOf<DataSave>()));
  return graph;
}

SerialResult<DataSave> DataSaveFormat::FromGraph(const NrbfGraph& graph) {
  if (!graph.HasRoot()) return SerialError{0, "the graph has no root object"};
  DataSave save;
  if (auto error = GraphReader(graph).Record(NrbfValue::Ref(graph.Root()), save, Where{}, 0)) return *error;
  return save;
}

std::vector<std::uint8_t> DataSaveFormat::Encode(const DataSave& save) {
  return DataSaveDirect::Encode(save);
}

SerialResult<DataSave> DataSaveFormat::Decode(std::span<const std::uint8_t> bytes) {
  if (DataSave save; DataSaveDirect::Decode(bytes, save)) return save;
  const auto graph = tr::NrbfReader::Read(bytes);
  if (!graph) return graph.Error();
  return FromGraph(graph.Value());
}

std::string DataSaveFormat::EncodeBase64(const DataSave& save) {
  return tr::Base64Encode(Encode(save));
}

SerialResult<DataSave> DataSaveFormat::DecodeBase64(std::string_view text) {
  const auto bytes = tr::Base64Decode(text);
  if (!bytes) {
    auto error = bytes.Error();
    error.message = "Base64: " + error.message;
    return error;
  }
  return Decode(bytes.Value());
}

}  // namespace tenring
