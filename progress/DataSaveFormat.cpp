#include "progress/DataSaveFormat.h"

#include <unordered_map>

#include "platform/serial/Base64.h"
#include "platform/serial/NrbfList.h"
#include "platform/serial/NrbfListBuilder.h"
#include "platform/serial/NrbfReader.h"
#include "platform/serial/NrbfWriter.h"

namespace tenring {

using tr::NrbfClass;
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

constexpr std::string_view DATA_SAVE = "DataSave";
constexpr std::string_view ITEM_LOCK = "DataSave+ItemLock";
constexpr std::string_view PART_SET = "DataSave+PartSet";

// Reads one record object after checking its class; every error names the record's byte.
class RecordReader {
 public:
  RecordReader(const NrbfGraph& graph, std::size_t& entries) : graph(graph), entries(entries) {}

  // The object behind value, when it is an object of class name of our library. A null value has
  // no record of its own: its error names the byte of the record holding it (holder).
  SerialResult<const NrbfClassObject*> Object(const NrbfValue& value, std::string_view name,
                                              const std::string& what, std::size_t holder = 0) {
    const NrbfClassObject* object = value.IsRef() ? graph.AsClassObject(value.RefId()) : nullptr;
    const std::size_t at =
        value.IsRef() && graph.Contains(value.RefId()) ? graph.Object(value.RefId()).offset : holder;
    if (value.IsNull()) return SerialError{at, what + " is null"};
    if (object == nullptr)
      return SerialError{at, what + " is not an object; expected class " + std::string(name)};
    const NrbfClass& cls = graph.ClassOf(*object);
    if (cls.name != name ||
        NrbfList::SimpleName(cls.library) != NrbfList::SimpleName(DataSaveFormat::LIBRARY)) {
      return SerialError{at, what + " is class '" + cls.name + "' of library '" + cls.library +
                                 "'; expected " + std::string(name) + " of library Tenring"};
    }
    offset = at;
    return object;
  }

  // The value of member name, after checking its declared type.
  SerialResult<const NrbfValue*> Member(const NrbfClassObject& object, std::string_view name,
                                        const NrbfType& type) {
    const NrbfClass& cls = graph.ClassOf(object);
    const int index = cls.MemberIndex(name);
    if (index < 0 || static_cast<std::size_t>(index) >= object.values.size()) {
      return SerialError{offset, cls.name + " has no member '" + std::string(name) + "'"};
    }
    const NrbfType& declared = cls.members[static_cast<std::size_t>(index)].type;
    // A list's declared class name is checked on the list object itself.
    const bool fits = declared.binary == type.binary && declared.primitive == type.primitive;
    if (!fits) {
      return SerialError{offset, cls.name + "." + std::string(name) + " is declared " + declared.Describe() +
                                     ", expected " + type.Describe()};
    }
    return &object.values[static_cast<std::size_t>(index)];
  }

  SerialResult<std::vector<int>> IntList(const NrbfValue& value, const std::string& what) {
    auto items = NrbfList::PrimitiveItems(graph, value, NrbfPrimitiveType::Int32, what);
    if (!items) return items.Error();
    if (auto full = Count(items.Value().size(), what); !full) return full.Error();
    std::vector<int> out;
    out.reserve(items.Value().size());
    for (const NrbfValue& item : items.Value()) out.push_back(item.AsInt32());
    return out;
  }

  SerialResult<bool> Count(std::size_t n, const std::string& what) {
    entries += n;
    if (entries > DataSaveFormat::MAX_ENTRIES) {
      return SerialError{offset, what + " takes the record past " +
                                     std::to_string(DataSaveFormat::MAX_ENTRIES) + " entries"};
    }
    return true;
  }

  std::size_t offset = 0;

 private:
  const NrbfGraph& graph;
  std::size_t& entries;
};

std::size_t OffsetOf(const NrbfGraph& graph, const NrbfValue& value) {
  return value.IsRef() && graph.Contains(value.RefId()) ? graph.Object(value.RefId()).offset : 0;
}

const NrbfType INT32 = NrbfType::Primitive(NrbfPrimitiveType::Int32);
const NrbfType BOOLEAN = NrbfType::Primitive(NrbfPrimitiveType::Boolean);
const NrbfType LIST = NrbfType::SystemClass({});

}  // namespace

NrbfGraph DataSaveFormat::ToGraph(const DataSave& save) {
  NrbfGraph graph;
  tr::NrbfListBuilder lists(graph);
  const std::string library(LIBRARY);
  const std::uint32_t itemLockClass = graph.AddClass(
      {std::string(ITEM_LOCK), library, {{"nameObjId", NrbfType::String()}, {"isLock", BOOLEAN}}});
  const std::uint32_t partSetClass =
      graph.AddClass({std::string(PART_SET),
                      library,
                      {{"numEquipPart", NrbfList::PrimitiveListType(NrbfPrimitiveType::Int32)}}});
  const std::uint32_t dataSaveClass =
      graph.AddClass({std::string(DATA_SAVE),
                      library,
                      {{"coin", INT32},
                       {"version", INT32},
                       {"itemLockList", NrbfList::ClassListType(ITEM_LOCK, LIBRARY)},
                       {"partEquipLis", NrbfList::ClassListType(PART_SET, LIBRARY)},
                       {"camoEquipList", NrbfList::PrimitiveListType(NrbfPrimitiveType::Int32)}}});

  auto intValues = [](const std::vector<int>& ints) {
    std::vector<NrbfValue> values;
    values.reserve(ints.size());
    for (const int v : ints) values.push_back(NrbfValue::Int32(v));
    return values;
  };

  // Equal identifiers are written once and referenced, which keeps a save small.
  std::unordered_map<std::string, NrbfObjectId> strings;
  std::vector<NrbfValue> locks;
  locks.reserve(save.itemLockList.size());
  for (const auto& lock : save.itemLockList) {
    auto [it, fresh] = strings.try_emplace(lock.nameObjId, 0);
    if (fresh) it->second = graph.AddString(lock.nameObjId);
    locks.push_back(NrbfValue::Ref(graph.AddObject(
        NrbfClassObject{itemLockClass, {NrbfValue::Ref(it->second), NrbfValue::Boolean(lock.isLock)}})));
  }
  std::vector<NrbfValue> parts;
  parts.reserve(save.partEquipLis.size());
  for (const auto& part : save.partEquipLis) {
    const NrbfObjectId list = lists.AddPrimitiveList(NrbfPrimitiveType::Int32, intValues(part.numEquipPart));
    parts.push_back(NrbfValue::Ref(graph.AddObject(NrbfClassObject{partSetClass, {NrbfValue::Ref(list)}})));
  }
  const NrbfObjectId lockList = lists.AddClassList(ITEM_LOCK, LIBRARY, locks);
  const NrbfObjectId partList = lists.AddClassList(PART_SET, LIBRARY, parts);
  const NrbfObjectId camoList =
      lists.AddPrimitiveList(NrbfPrimitiveType::Int32, intValues(save.camoEquipList));
  graph.SetRoot(graph.AddObject(
      NrbfClassObject{dataSaveClass,
                      {NrbfValue::Int32(save.coin), NrbfValue::Int32(save.version), NrbfValue::Ref(lockList),
                       NrbfValue::Ref(partList), NrbfValue::Ref(camoList)}}));
  return graph;
}

SerialResult<DataSave> DataSaveFormat::FromGraph(const NrbfGraph& graph) {
  if (!graph.HasRoot()) return SerialError{0, "the graph has no root object"};
  std::size_t entries = 0;
  RecordReader root(graph, entries);
  const auto object = root.Object(NrbfValue::Ref(graph.Root()), DATA_SAVE, "the root object");
  if (!object) return object.Error();

  DataSave save;
  const NrbfClassObject& data = *object.Value();
  const auto coin = root.Member(data, "coin", INT32);
  if (!coin) return coin.Error();
  const auto version = root.Member(data, "version", INT32);
  if (!version) return version.Error();
  const auto lockList = root.Member(data, "itemLockList", LIST);
  if (!lockList) return lockList.Error();
  const auto partList = root.Member(data, "partEquipLis", LIST);
  if (!partList) return partList.Error();
  const auto camoList = root.Member(data, "camoEquipList", LIST);
  if (!camoList) return camoList.Error();
  save.coin = coin.Value()->AsInt32();
  save.version = version.Value()->AsInt32();

  const auto locks =
      NrbfList::ClassItems(graph, *lockList.Value(), ITEM_LOCK, LIBRARY, "DataSave.itemLockList");
  if (!locks) return locks.Error();
  if (auto full = root.Count(locks.Value().size(), "DataSave.itemLockList"); !full) return full.Error();
  save.itemLockList.reserve(locks.Value().size());
  for (std::size_t i = 0; i < locks.Value().size(); ++i) {
    RecordReader entry(graph, entries);
    const std::string what = "itemLockList entry " + std::to_string(i);
    const auto lock = entry.Object(locks.Value()[i], ITEM_LOCK, what, OffsetOf(graph, *lockList.Value()));
    if (!lock) return lock.Error();
    const auto name = entry.Member(*lock.Value(), "nameObjId", NrbfType::String());
    if (!name) return name.Error();
    const auto isLock = entry.Member(*lock.Value(), "isLock", BOOLEAN);
    if (!isLock) return isLock.Error();
    const NrbfValue& nameValue = *name.Value();
    const tr::NrbfString* text = nameValue.IsRef() ? graph.AsString(nameValue.RefId()) : nullptr;
    if (!nameValue.IsNull() && text == nullptr)
      return SerialError{entry.offset, what + ".nameObjId is not a string"};
    std::string id = text ? text->text : std::string();
    save.itemLockList.emplace_back(std::move(id), isLock.Value()->AsBool());
  }

  const auto parts =
      NrbfList::ClassItems(graph, *partList.Value(), PART_SET, LIBRARY, "DataSave.partEquipLis");
  if (!parts) return parts.Error();
  if (auto full = root.Count(parts.Value().size(), "DataSave.partEquipLis"); !full) return full.Error();
  save.partEquipLis.reserve(parts.Value().size());
  for (std::size_t i = 0; i < parts.Value().size(); ++i) {
    RecordReader entry(graph, entries);
    const std::string what = "partEquipLis entry " + std::to_string(i);
    const auto part = entry.Object(parts.Value()[i], PART_SET, what, OffsetOf(graph, *partList.Value()));
    if (!part) return part.Error();
    const auto numbers = entry.Member(*part.Value(), "numEquipPart", LIST);
    if (!numbers) return numbers.Error();
    auto ints = entry.IntList(*numbers.Value(), what + ".numEquipPart");
    if (!ints) return ints.Error();
    save.partEquipLis.emplace_back(std::move(ints.Value()));
  }

  auto camo = root.IntList(*camoList.Value(), "DataSave.camoEquipList");
  if (!camo) return camo.Error();
  save.camoEquipList = std::move(camo.Value());
  return save;
}

std::vector<std::uint8_t> DataSaveFormat::Encode(const DataSave& save) {
  return tr::NrbfWriter::Write(ToGraph(save));
}

SerialResult<DataSave> DataSaveFormat::Decode(std::span<const std::uint8_t> bytes) {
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
