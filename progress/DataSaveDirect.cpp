#include "progress/DataSaveDirect.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/serial/NrbfByteWriter.h"
#include "platform/serial/NrbfList.h"
#include "platform/serial/NrbfReader.h"
#include "progress/DataSaveFormat.h"

namespace tenring {

using tr::NrbfList;
using tr::NrbfPrimitiveType;
using tr::NrbfType;

namespace {

constexpr std::string_view DATA_SAVE = DataSaveFormat::DATA_SAVE;
constexpr std::string_view ITEM_LOCK = DataSaveFormat::ITEM_LOCK;
constexpr std::string_view PART_SET = DataSaveFormat::PART_SET;

// The record's stream written directly, without a graph in between. The layout is the one
// NrbfWriter gives the graph of ToGraph (and so .NET's): header; DataSave; its three lists; their
// arrays; the ItemLocks with their identifiers inline; the PartSets; their lists; their arrays.
// Object ids follow NrbfWriter's counter: the first eight objects always get the same ids, and
// every later lookup advances the counter, except a repeat of the lookup just before.

constexpr std::int32_t LIBRARY_ID = 2;
constexpr std::int32_t INT_LIST_ID = 5;  // camoEquipList: the first List<Int32>, whose class the others reuse
constexpr std::int32_t CAMO_ARRAY_ID = 8;
constexpr std::int32_t FIRST_LOCK_ID = 9;

// The bytes that do not depend on the record, made once with the generic writer's primitives.
struct Blocks {
  std::vector<std::uint8_t> head;       // header, library, DataSave's class record: up to coin
  std::vector<std::uint8_t> lockList;   // from the three list references to lockList's _size
  std::vector<std::uint8_t> partList;   // partList's record up to its _size
  std::vector<std::uint8_t> camoList;   // camoEquipList's record up to its _size
  std::vector<std::uint8_t> lockArray;  // the ItemLock array's record up to its length
  std::vector<std::uint8_t> lockArrayTail;
  std::vector<std::uint8_t> partArray;  // the PartSet array's record up to its length
  std::vector<std::uint8_t> partArrayTail;
  std::vector<std::uint8_t> lockClass;  // ItemLock's class record after the object id
  std::vector<std::uint8_t> partClass;  // PartSet's class record after the object id
};

std::uint8_t RT(tr::NrbfRecordType t) {
  return static_cast<std::uint8_t>(t);
}

const Blocks& TheBlocks() {
  static const Blocks blocks = [] {
    using tr::NrbfBinaryType;
    using tr::NrbfRecordType;
    Blocks b;
    const std::string itemLockList = NrbfList::ClassName(ITEM_LOCK, DataSaveFormat::LIBRARY);
    const std::string partSetList = NrbfList::ClassName(PART_SET, DataSaveFormat::LIBRARY);
    const std::string intList = NrbfList::PrimitiveListClassName(NrbfPrimitiveType::Int32);
    const auto i32 = static_cast<std::uint8_t>(NrbfPrimitiveType::Int32);
    const auto bin = [](NrbfBinaryType t) { return static_cast<std::uint8_t>(t); };
    tr::NrbfByteWriter w;
    auto take = [&w](std::vector<std::uint8_t>& into) {
      into = std::move(w.Bytes());
      w.Bytes().clear();
    };

    w.U8(RT(NrbfRecordType::SerializedStreamHeader));
    for (const std::int32_t v : {1, -1, 1, 0}) w.I32(v);
    w.U8(RT(NrbfRecordType::BinaryLibrary));
    w.I32(LIBRARY_ID);
    w.LengthPrefixedString(DataSaveFormat::LIBRARY);
    w.U8(RT(NrbfRecordType::ClassWithMembersAndTypes));
    w.I32(1);
    w.LengthPrefixedString(DATA_SAVE);
    w.I32(5);
    for (const char* name : {"coin", "version", "itemLockList", "partEquipLis", "camoEquipList"})
      w.LengthPrefixedString(name);
    for (const NrbfBinaryType t :
         {NrbfBinaryType::Primitive, NrbfBinaryType::Primitive, NrbfBinaryType::SystemClass,
          NrbfBinaryType::SystemClass, NrbfBinaryType::SystemClass})
      w.U8(bin(t));
    w.U8(i32);
    w.U8(i32);
    w.LengthPrefixedString(itemLockList);
    w.LengthPrefixedString(partSetList);
    w.LengthPrefixedString(intList);
    w.I32(LIBRARY_ID);
    take(b.head);

    // coin and version go here; then the references to the lists (ids 3, 4, 5).
    for (const std::int32_t id : {3, 4, 5}) {
      w.U8(RT(NrbfRecordType::MemberReference));
      w.I32(id);
    }
    // List records: _items (a reference to ids 6, 7, 8), then _size and _version.
    auto listHead = [&](std::int32_t id, const std::string& name, const tr::NrbfType& items,
                        std::int32_t itemsId) {
      w.U8(RT(NrbfRecordType::SystemClassWithMembersAndTypes));
      w.I32(id);
      w.LengthPrefixedString(name);
      w.I32(3);
      for (const char* member : {"_items", "_size", "_version"}) w.LengthPrefixedString(member);
      w.U8(bin(items.binary));
      w.U8(bin(NrbfBinaryType::Primitive));
      w.U8(bin(NrbfBinaryType::Primitive));
      if (items.binary == NrbfBinaryType::Class) {
        w.LengthPrefixedString(items.className);
        w.I32(LIBRARY_ID);
      } else {
        w.U8(static_cast<std::uint8_t>(items.primitive));
      }
      w.U8(i32);
      w.U8(i32);
      w.U8(RT(NrbfRecordType::MemberReference));
      w.I32(itemsId);
    };
    listHead(3, itemLockList, NrbfType::Class(std::string(ITEM_LOCK) + "[]", {}), 6);
    take(b.lockList);
    listHead(4, partSetList, NrbfType::Class(std::string(PART_SET) + "[]", {}), 7);
    take(b.partList);
    listHead(INT_LIST_ID, intList, NrbfType::PrimitiveArray(NrbfPrimitiveType::Int32), CAMO_ARRAY_ID);
    take(b.camoList);

    auto arrayHead = [&](std::int32_t id, std::vector<std::uint8_t>& head, std::string_view element,
                         std::vector<std::uint8_t>& tail) {
      w.U8(RT(NrbfRecordType::BinaryArray));
      w.I32(id);
      w.U8(static_cast<std::uint8_t>(tr::NrbfArrayShape::Single));
      w.I32(1);
      take(head);
      w.U8(bin(NrbfBinaryType::Class));
      w.LengthPrefixedString(element);
      w.I32(LIBRARY_ID);
      take(tail);
    };
    arrayHead(6, b.lockArray, ITEM_LOCK, b.lockArrayTail);
    arrayHead(7, b.partArray, PART_SET, b.partArrayTail);

    w.LengthPrefixedString(ITEM_LOCK);
    w.I32(2);
    w.LengthPrefixedString("nameObjId");
    w.LengthPrefixedString("isLock");
    w.U8(bin(NrbfBinaryType::String));
    w.U8(bin(NrbfBinaryType::Primitive));
    w.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Boolean));
    w.I32(LIBRARY_ID);
    take(b.lockClass);

    w.LengthPrefixedString(PART_SET);
    w.I32(1);
    w.LengthPrefixedString("numEquipPart");
    w.U8(bin(NrbfBinaryType::SystemClass));
    w.LengthPrefixedString(intList);
    w.I32(LIBRARY_ID);
    take(b.partClass);
    return b;
  }();
  return blocks;
}

// Appends to a buffer sized beforehand for the worst case (SizeBound), so that each write is a
// store and no capacity check.
class Out {
 public:
  explicit Out(std::uint8_t* at) : o(at) {}
  std::uint8_t* At() const { return o; }
  void U8(std::uint8_t v) { *o++ = v; }
  void I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    o[0] = static_cast<std::uint8_t>(u);
    o[1] = static_cast<std::uint8_t>(u >> 8);
    o[2] = static_cast<std::uint8_t>(u >> 16);
    o[3] = static_cast<std::uint8_t>(u >> 24);
    o += 4;
  }
  void Record(tr::NrbfRecordType type, std::int32_t id) {
    U8(RT(type));
    I32(id);
  }
  void Raw(const std::vector<std::uint8_t>& block) {
    std::memcpy(o, block.data(), block.size());
    o += block.size();
  }
  void Text(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
      std::uint8_t b = length & 0x7f;
      length >>= 7;
      if (length != 0) b |= 0x80;
      *o++ = b;
    } while (length != 0);
    if (!text.empty()) std::memcpy(o, text.data(), text.size());
    o += text.size();
  }

 private:
  std::uint8_t* o;
};

// NrbfWriter's id counter for the objects that can be looked up more than once (identifiers and
// the empty array all empty List<Int32>s share); every other object is new at its one lookup.
class Ids {
 public:
  Ids(std::int32_t next, std::size_t sharedKeys) : next(next), known(sharedKeys, 0) {}

  std::int32_t Unique() {
    previousKey = NONE;
    return next++;
  }
  // The id of a shared object, and whether this lookup is its first.
  std::int32_t Shared(std::size_t key, bool& fresh) {
    fresh = false;
    if (key == previousKey) return previousId;
    const std::int32_t candidate = next++;
    std::int32_t& id = known[key];
    if (id == 0) {
      id = candidate;
      fresh = true;
    }
    previousKey = key;
    previousId = id;
    return id;
  }
  void Preset(std::size_t key, std::int32_t id) { known[key] = id; }

 private:
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  std::int32_t next;
  std::vector<std::int32_t> known;
  std::size_t previousKey = NONE;
  std::int32_t previousId = 0;
};

// For each lock, the index of its identifier among the distinct ones (first use order), as
// ToGraph's map shares them; an open-addressing table keeps it to two allocations.
std::size_t DistinctNames(const std::vector<DataSave::ItemLock>& locks, std::vector<std::uint32_t>& nameOf) {
  nameOf.resize(locks.size());
  std::size_t slots = 16;
  while (slots < locks.size() * 2) slots *= 2;
  constexpr std::uint32_t EMPTY = 0xffffffffu;
  std::vector<std::uint32_t> table(slots, EMPTY);  // lock index of each identifier's first use
  std::size_t distinct = 0;
  // FNV-1a: identifiers are a few characters long, where it beats the library's hash.
  const auto hash = [](const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return static_cast<std::size_t>(h ^ (h >> 32));
  };
  for (std::size_t i = 0; i < locks.size(); ++i) {
    const std::string& name = locks[i].nameObjId;
    for (std::size_t s = hash(name) & (slots - 1);; s = (s + 1) & (slots - 1)) {
      if (table[s] == EMPTY) {
        table[s] = static_cast<std::uint32_t>(i);
        nameOf[i] = static_cast<std::uint32_t>(distinct++);
        break;
      }
      if (locks[table[s]].nameObjId == name) {
        nameOf[i] = nameOf[table[s]];
        break;
      }
    }
  }
  return distinct;
}

// The most Write can produce: every identifier written in full (with a 5-byte length), every part
// list with an array of its own.
std::size_t SizeBound(const DataSave& save) {
  const Blocks& b = TheBlocks();
  std::size_t size = 64 + 4 * save.camoEquipList.size();
  for (const auto* block : {&b.head, &b.lockList, &b.partList, &b.camoList, &b.lockArray, &b.lockArrayTail,
                            &b.partArray, &b.partArrayTail, &b.lockClass, &b.partClass})
    size += block->size();
  for (const auto& lock : save.itemLockList) size += 25 + lock.nameObjId.size();
  for (const auto& part : save.partEquipLis) size += 51 + 4 * part.numEquipPart.size();
  return size;
}

void Write(const DataSave& save, std::vector<std::uint8_t>& bytes) {
  using tr::NrbfRecordType;
  const Blocks& b = TheBlocks();
  const std::size_t bound = SizeBound(save);
  bytes.resize(bound);
  Out out(bytes.data());
  const auto count = [](std::size_t n) { return static_cast<std::int32_t>(n); };
  const std::int32_t locks = count(save.itemLockList.size());
  const std::int32_t parts = count(save.partEquipLis.size());
  const std::int32_t camos = count(save.camoEquipList.size());

  out.Raw(b.head);
  out.I32(save.coin);
  out.I32(save.version);
  out.Raw(b.lockList);
  out.I32(locks);
  out.I32(0);
  out.Raw(b.partList);
  out.I32(parts);
  out.I32(0);
  out.Raw(b.camoList);
  out.I32(camos);
  out.I32(0);

  const std::int32_t firstPartId = FIRST_LOCK_ID + locks;
  out.Raw(b.lockArray);
  out.I32(locks);
  out.Raw(b.lockArrayTail);
  for (std::int32_t i = 0; i < locks; ++i) out.Record(NrbfRecordType::MemberReference, FIRST_LOCK_ID + i);
  out.Raw(b.partArray);
  out.I32(parts);
  out.Raw(b.partArrayTail);
  for (std::int32_t i = 0; i < parts; ++i) out.Record(NrbfRecordType::MemberReference, firstPartId + i);
  out.Record(NrbfRecordType::ArraySinglePrimitive, CAMO_ARRAY_ID);
  out.I32(camos);
  out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32));
  for (const int v : save.camoEquipList) out.I32(v);

  std::vector<std::uint32_t> nameOf;
  const std::size_t names = DistinctNames(save.itemLockList, nameOf);
  const std::size_t emptyArray = names;  // the key after the identifiers'
  Ids ids(firstPartId + parts, names + 1);
  if (camos == 0) ids.Preset(emptyArray, CAMO_ARRAY_ID);

  for (std::int32_t i = 0; i < locks; ++i) {
    const auto& lock = save.itemLockList[static_cast<std::size_t>(i)];
    if (i == 0) {
      out.Record(NrbfRecordType::ClassWithMembersAndTypes, FIRST_LOCK_ID);
      out.Raw(b.lockClass);
    } else {
      out.Record(NrbfRecordType::ClassWithId, FIRST_LOCK_ID + i);
      out.I32(FIRST_LOCK_ID);
    }
    bool fresh = false;
    const std::int32_t id = ids.Shared(nameOf[static_cast<std::size_t>(i)], fresh);
    if (fresh) {
      out.Record(NrbfRecordType::BinaryObjectString, id);
      out.Text(lock.nameObjId);
    } else {
      out.Record(NrbfRecordType::MemberReference, id);
    }
    out.U8(lock.isLock ? 1 : 0);
  }

  std::vector<std::int32_t> listIds(save.partEquipLis.size());
  for (std::int32_t i = 0; i < parts; ++i) {
    if (i == 0) {
      out.Record(NrbfRecordType::ClassWithMembersAndTypes, firstPartId);
      out.Raw(b.partClass);
    } else {
      out.Record(NrbfRecordType::ClassWithId, firstPartId + i);
      out.I32(firstPartId);
    }
    listIds[static_cast<std::size_t>(i)] = ids.Unique();
    out.Record(NrbfRecordType::MemberReference, listIds[static_cast<std::size_t>(i)]);
  }

  struct Pending {
    std::int32_t id;
    const std::vector<int>* ints;
  };
  std::vector<Pending> arrays;
  arrays.reserve(save.partEquipLis.size());
  for (std::size_t i = 0; i < save.partEquipLis.size(); ++i) {
    const std::vector<int>& ints = save.partEquipLis[i].numEquipPart;
    out.Record(NrbfRecordType::ClassWithId, listIds[i]);
    out.I32(INT_LIST_ID);
    bool fresh = true;
    const std::int32_t id = ints.empty() ? ids.Shared(emptyArray, fresh) : ids.Unique();
    if (fresh) arrays.push_back({id, &ints});
    out.Record(NrbfRecordType::MemberReference, id);
    out.I32(count(ints.size()));
    out.I32(0);
  }
  for (const Pending& array : arrays) {
    out.Record(NrbfRecordType::ArraySinglePrimitive, array.id);
    out.I32(count(array.ints->size()));
    out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32));
    for (const int v : *array.ints) out.I32(v);
  }
  out.U8(RT(NrbfRecordType::MessageEnd));
  const auto used = static_cast<std::size_t>(out.At() - bytes.data());
  assert(used <= bound);
  bytes.resize(used);
}

// Bounds-checked reads that answer false instead of failing: any surprise sends the stream to
// the generic reader, which says what is wrong.
class In {
 public:
  explicit In(std::span<const std::uint8_t> bytes) : p(bytes.data()), end(bytes.data() + bytes.size()) {}
  std::size_t Left() const { return static_cast<std::size_t>(end - p); }
  bool Expect(const std::vector<std::uint8_t>& block) {
    if (Left() < block.size() || std::memcmp(p, block.data(), block.size()) != 0) return false;
    p += block.size();
    return true;
  }
  bool U8(std::uint8_t& v) {
    if (p == end) return false;
    v = *p++;
    return true;
  }
  bool I32(std::int32_t& v) {
    if (Left() < 4) return false;
    v = static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                  std::uint32_t{p[3]} << 24);
    p += 4;
    return true;
  }
  bool Skip(std::size_t n) {
    if (Left() < n) return false;
    p += n;
    return true;
  }
  // A count of items that take at least `each` bytes apiece in what is left.
  bool Count(std::int32_t& n, std::size_t each) {
    return I32(n) && n >= 0 && static_cast<std::size_t>(n) <= Left() / each;
  }
  bool Text(std::string& text) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b = 0;
      if (!U8(b) || (i == 4 && (b & 0xf8) != 0)) return false;
      length |= std::uint32_t{b & 0x7fu} << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    // ASCII only: every identifier the game writes is, and anything else is the generic
    // reader's to check.
    if (length > Left() || std::any_of(p, p + length, [](std::uint8_t c) { return c >= 0x80; })) return false;
    text.assign(reinterpret_cast<const char*>(p), length);
    p += length;
    return true;
  }
  bool Ints(std::int32_t n, std::vector<int>& out) {
    if (n < 0 || static_cast<std::size_t>(n) > Left() / 4) return false;
    out.resize(static_cast<std::size_t>(n));
    for (int& v : out) I32(v);
    return true;
  }

 private:
  const std::uint8_t* p;
  const std::uint8_t* end;
};

// Reads a stream laid out as Write lays it out. Only the values are taken from it; whether the
// stream is exactly Write's output for them is settled by the caller, which writes them again.
bool Read(std::span<const std::uint8_t> bytes, DataSave& save) {
  using tr::NrbfRecordType;
  const Blocks& b = TheBlocks();
  In in(bytes);
  std::int32_t locks = 0, parts = 0, camos = 0, ignored = 0;
  if (!in.Expect(b.head) || !in.I32(save.coin) || !in.I32(save.version)) return false;
  // Each lock takes at least 20 bytes (its reference, object record, identifier, flag), each part
  // set at least 28, each integer 4: counts beyond that are no record of Write's.
  if (!in.Expect(b.lockList) || !in.Count(locks, 20) || !in.I32(ignored)) return false;
  if (!in.Expect(b.partList) || !in.Count(parts, 28) || !in.I32(ignored)) return false;
  if (!in.Expect(b.camoList) || !in.Count(camos, 4) || !in.I32(ignored)) return false;
  if (!in.Expect(b.lockArray) || !in.Skip(4) || !in.Expect(b.lockArrayTail) ||
      !in.Skip(5 * static_cast<std::size_t>(locks)))
    return false;
  if (!in.Expect(b.partArray) || !in.Skip(4) || !in.Expect(b.partArrayTail) ||
      !in.Skip(5 * static_cast<std::size_t>(parts)))
    return false;
  if (!in.Skip(10) || !in.Ints(camos, save.camoEquipList)) return false;
  // What the generic reader refuses, this one leaves to it.
  if (static_cast<std::size_t>(locks) > DataSaveFormat::MAX_LOCKS ||
      static_cast<std::size_t>(parts) > DataSaveFormat::WEAPONS ||
      static_cast<std::size_t>(camos) > DataSaveFormat::WEAPONS)
    return false;

  struct Name {
    std::int32_t id;
    std::uint32_t lock;  // the first lock that carries it
  };
  std::vector<Name> names;  // in stream order, so by rising id
  std::size_t text = 0;     // identifier bytes held so far
  save.itemLockList.resize(static_cast<std::size_t>(locks));
  for (std::int32_t i = 0; i < locks; ++i) {
    if (i == 0 ? !in.Skip(5) || !in.Expect(b.lockClass) : !in.Skip(9)) return false;
    auto& lock = save.itemLockList[static_cast<std::size_t>(i)];
    std::uint8_t type = 0, flag = 0;
    std::int32_t id = 0;
    if (!in.U8(type) || !in.I32(id)) return false;
    if (type == RT(NrbfRecordType::BinaryObjectString)) {
      if ((!names.empty() && id <= names.back().id) || !in.Text(lock.nameObjId)) return false;
      if ((text += lock.nameObjId.size()) > DataSaveFormat::MAX_TEXT_BYTES) return false;
      names.push_back({id, static_cast<std::uint32_t>(i)});
    } else if (type == RT(NrbfRecordType::MemberReference)) {
      const auto it = std::lower_bound(names.begin(), names.end(), id,
                                       [](const Name& n, std::int32_t wanted) { return n.id < wanted; });
      if (it == names.end() || it->id != id) return false;
      lock.nameObjId = save.itemLockList[it->lock].nameObjId;
      // A shared identifier costs its length at every use: the same bound as the generic reader's.
      if ((text += lock.nameObjId.size()) > DataSaveFormat::MAX_TEXT_BYTES) return false;
    } else {
      return false;
    }
    if (!in.U8(flag) || flag > 1) return false;
    lock.isLock = flag != 0;
  }

  for (std::int32_t i = 0; i < parts; ++i) {
    // The PartSet record (its class in full the first time) and the reference to its list.
    if (i == 0 ? !in.Skip(5) || !in.Expect(b.partClass) || !in.Skip(5) : !in.Skip(14)) return false;
  }
  save.partEquipLis.resize(static_cast<std::size_t>(parts));
  // Which lists have an array record of their own, in order: every non-empty one, and the first
  // empty one unless camoEquipList, whose array comes first, is empty too.
  std::vector<std::uint32_t> own;
  bool emptyWritten = camos == 0;
  for (std::int32_t i = 0; i < parts; ++i) {
    std::int32_t size = 0;
    if (!in.Skip(14) || !in.I32(size) || !in.Skip(4) || size < 0) return false;
    if (size > 0 || !emptyWritten) own.push_back(static_cast<std::uint32_t>(i));
    emptyWritten = emptyWritten || size == 0;
  }
  for (const std::uint32_t i : own) {
    std::int32_t size = 0;
    if (!in.Skip(5) || !in.I32(size) || !in.Skip(1) ||
        static_cast<std::size_t>(size) > DataSaveFormat::MAX_FITTED_PARTS ||
        !in.Ints(size, save.partEquipLis[i].numEquipPart))
      return false;
  }
  std::uint8_t last = 0;
  return in.U8(last) && in.Left() == 0;
}

// Below this size every record, value and entry count of a stream stays under the generic
// reader's limits (each takes at least a byte), so those limits cannot refuse it.
constexpr std::size_t DIRECT_LIMIT =
    std::min({tr::NrbfLimits{}.maxRecords, tr::NrbfLimits{}.maxArrayLength, tr::NrbfLimits{}.maxValues});

}  // namespace

bool DataSaveDirect::Decode(std::span<const std::uint8_t> bytes, DataSave& save) {
  if (bytes.size() >= DIRECT_LIMIT || !Read(bytes, save)) return false;
  std::vector<std::uint8_t> again;
  Write(save, again);
  return std::equal(again.begin(), again.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> DataSaveDirect::Encode(const DataSave& save) {
  std::vector<std::uint8_t> bytes;
  Write(save, bytes);
  return bytes;
}

}  // namespace tenring
