/*
 * Turns the bytes of an NRBF stream into an NrbfGraph in two passes. The first reads records in
 * stream order: the top-level loop passes objects to ReadObjectRecord, which recurses through
 * ReadValue for whatever is nested in members and elements, while references are only noted as
 * fixups because their targets may come later. The second, Resolve, starts at the MessageEnd
 * record, fills in the noted references, checks them against declared types, sets the root and
 * looks for cycles if they are not allowed. An object enters the graph and has its stream id
 * registered before its values are read, and the error texts, ClassWithId and the cycle test rely
 * on that order. Failures travel as exceptions up to Read, which turns them into the result's
 * error.
 */
#include "platform/serial/NrbfReader.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace tr {
namespace {

constexpr std::uint8_t RT(NrbfRecordType t) {
  return static_cast<std::uint8_t>(t);
}

std::string Quote(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted.append(1, '\'').append(s).append(1, '\'');
  return quoted;
}

}  // namespace

// Each call makes its own reader, so id tables, counters and fixups start empty. Only
// NrbfByteReader::Failure becomes an error result; any other exception, such as std::bad_alloc,
// passes through to the caller.
SerialResult<NrbfGraph> NrbfReader::Read(std::span<const std::uint8_t> bytes, const NrbfLimits& limits) {
  NrbfReader reader(bytes, limits);
  try {
    return reader.Parse();
  } catch (const NrbfByteReader::Failure& failure) {
    return failure.error;
  }
}

NrbfGraph NrbfReader::Parse() {
  // Our streams hold an object per 16 bytes or so; reserving that much spares the moves of a
  // growing table, and stays within what the stream could fill (an object takes at least 6 bytes).
  graph.Reserve(std::min(in.Size() / 16, limits.maxRecords));
  if (in.U8("the stream header") != RT(NrbfRecordType::SerializedStreamHeader)) {
    NrbfByteReader::Fail(0, "not an NRBF stream: it does not start with a SerializedStreamHeader record");
  }
  // The header is read here without RecordType, which refuses a header record, so it has to be
  // counted by hand.
  ++records;
  // Only remembered for now: the root's record comes later in the stream, and Resolve looks it up.
  rootId = in.I32("the header's root id");
  // Read only to step over its four bytes.
  in.I32("the header's header id");
  const std::size_t versionOffset = in.Offset();
  const std::int32_t major = in.I32("the header's major version");
  const std::int32_t minor = in.I32("the header's minor version");
  if (major != 1 || minor != 0) {
    NrbfByteReader::Fail(versionOffset, "format version " + std::to_string(major) + "." +
                                            std::to_string(minor) + " is not the supported 1.0");
  }

  for (;;) {
    const std::size_t offset = in.Offset();
    const std::uint8_t type = RecordType();
    switch (static_cast<NrbfRecordType>(type)) {
      case NrbfRecordType::MessageEnd:
        // MessageEnd has to be the stream's last byte, so trailing data is an error and is not
        // ignored.
        if (!in.AtEnd()) {
          NrbfByteReader::Fail(in.Offset(),
                               std::to_string(in.Remaining()) + " bytes follow the MessageEnd record");
        }
        // Must wait until here, since a reference may name an object defined by the very last
        // record.
        Resolve();
        // graph is a member, not a local, so without the move the whole graph would be copied or
        // the return would not compile.
        return std::move(graph);
      case NrbfRecordType::BinaryLibrary:
        ReadLibrary();
        break;
      case NrbfRecordType::ClassWithId:
      case NrbfRecordType::SystemClassWithMembersAndTypes:
      case NrbfRecordType::ClassWithMembersAndTypes:
      case NrbfRecordType::BinaryObjectString:
      case NrbfRecordType::BinaryArray:
      case NrbfRecordType::ArraySinglePrimitive:
      case NrbfRecordType::ArraySingleObject:
      case NrbfRecordType::ArraySingleString:
        // The returned id can be dropped: the object is already in the graph and registered under
        // its stream id, which is how references and the root find it.
        ReadObjectRecord(type, offset, 0);
        break;
      // These records only make sense as the content of a slot, where ReadValue consumes them, so
      // at top level they have nothing to fill.
      case NrbfRecordType::MemberPrimitiveTyped:
      case NrbfRecordType::MemberReference:
      case NrbfRecordType::ObjectNull:
      case NrbfRecordType::ObjectNullMultiple:
      case NrbfRecordType::ObjectNullMultiple256:
        NrbfByteReader::Fail(offset, "a " + NrbfRecordTypeName(type) + " record outside any object or array");
      default:
        NrbfByteReader::Fail(offset, NrbfRecordTypeName(type) + " records are not supported here");
    }
  }
}

// Reads the type byte that starts a record and charges it to maxRecords. The header counts too:
// with a limit of 3, the header and two more records pass and the next one fails. The byte comes
// back raw, and the callers decide which types fit where they stand.
std::uint8_t NrbfReader::RecordType() {
  const std::size_t offset = in.Offset();
  const std::uint8_t type = in.U8("a record type");
  if (++records > limits.maxRecords) {
    NrbfByteReader::Fail(offset,
                         "the stream holds more than " + std::to_string(limits.maxRecords) + " records");
  }
  // Method call and return records are known but not handled. Letting them through here gives them
  // the callers' message about an unsupported or misplaced record instead of "unknown record
  // type".
  const bool known = type <= RT(NrbfRecordType::ArraySingleString) ||
                     type == RT(NrbfRecordType::MethodCall) || type == RT(NrbfRecordType::MethodReturn);
  if (!known) NrbfByteReader::Fail(offset, "unknown record type " + std::to_string(type));
  if (type == RT(NrbfRecordType::SystemClassWithMembers) || type == RT(NrbfRecordType::ClassWithMembers)) {
    NrbfByteReader::Fail(
        offset,
        NrbfRecordTypeName(type) + " records (members without types) are not supported; write types always");
  }
  if (type == RT(NrbfRecordType::SerializedStreamHeader))
    NrbfByteReader::Fail(offset, "a second stream header");
  return type;
}

void NrbfReader::ReadLibrary() {
  // The id takes four bytes, so the name begins at offset + 4, which is where an empty name is
  // reported.
  const std::size_t offset = in.Offset();
  const std::int32_t id = in.I32("a library id");
  std::string name = in.LengthPrefixedString("a library name");
  if (id == 0) NrbfByteReader::Fail(offset, "library id 0 is not allowed");
  // An empty name would stand for no library at all (a system class).
  if (name.empty()) NrbfByteReader::Fail(offset + 4, "library " + std::to_string(id) + " has an empty name");
  // emplace leaves an existing entry alone and reports false, so a repeated id is refused even if
  // it carries the same name.
  if (!libraries.emplace(id, std::move(name)).second) {
    NrbfByteReader::Fail(offset, "library id " + std::to_string(id) + " is defined twice");
  }
}

// Unlike object references, library ids are not deferred: the record defining one must have been
// read already. The offset is that of the id field and serves the error only. References into an
// unordered_map survive later insertions, so the result stays valid while the reader lives.
const std::string& NrbfReader::LibraryName(std::int32_t id, std::size_t offset) {
  const auto it = libraries.find(id);
  if (it == libraries.end()) {
    NrbfByteReader::Fail(offset,
                         "library id " + std::to_string(id) + " has no BinaryLibrary record before it");
  }
  return it->second;
}

// Ties a stream id to a graph object and refuses 0 and duplicates. Ids from 1 to a quarter of the
// stream's size go to the table, others to the map: in a 400-byte stream, 1 to 100 use the table,
// while 101 or -7 use the map. FindId depends on this split.
void NrbfReader::RegisterId(std::int32_t streamId, NrbfObjectId id, std::size_t offset) {
  if (streamId == 0) NrbfByteReader::Fail(offset, "object id 0 is not allowed");
  NrbfObjectId* slot = nullptr;
  if (streamId > 0 && static_cast<std::size_t>(streamId) <= in.Size() / 4) {
    const auto index = static_cast<std::size_t>(streamId);
    if (index >= denseIds.size()) {
      // Doubling keeps repeated growth cheap, and the cap still leaves room for index. In a
      // 400-byte stream, a table of 60 entries that meets id 60 would double to 120 but is cut to
      // 101, enough for ids 0 to 100.
      denseIds.resize(std::min(std::max(index + 1, 2 * denseIds.size()), in.Size() / 4 + 1), NO_OBJECT);
    }
    slot = &denseIds[index];
  } else {
    // A new map entry starts as NO_OBJECT, just like an unused table entry, so one duplicate test
    // below serves both.
    slot = &sparseIds.try_emplace(streamId, NO_OBJECT).first->second;
  }
  if (*slot != NO_OBJECT) {
    NrbfByteReader::Fail(offset, "object id " + std::to_string(streamId) +
                                     " is defined twice (first at byte " +
                                     std::to_string(graph.Object(*slot).offset) + ")");
  }
  *slot = id;
}

// An id that belongs to the table but lies past its present end falls through to the map.
// RegisterId never puts such an id there, so the answer is rightly NO_OBJECT.
NrbfObjectId NrbfReader::FindId(std::int32_t streamId) const {
  if (streamId > 0 && static_cast<std::size_t>(streamId) < denseIds.size()) {
    return denseIds[static_cast<std::size_t>(streamId)];
  }
  const auto it = sparseIds.find(streamId);
  return it == sparseIds.end() ? NO_OBJECT : it->second;
}

// Charges values to the limit for the whole stream before they are read. values never exceeds
// maxValues, so the subtraction cannot wrap, whereas values + count might.
void NrbfReader::CountValues(std::size_t count, std::size_t offset) {
  if (count > limits.maxValues - values) {
    NrbfByteReader::Fail(offset,
                         "the stream holds more than " + std::to_string(limits.maxValues) + " values");
  }
  values += count;
}

// Reads one object whose type byte, at offset, is already consumed, and returns its graph id.
// Top-level records have depth 0 and each nesting adds one, so with maxDepth 64 a record at depth
// 64 is read and one at 65 fails. This also bounds the recursion, and with it the use of the call
// stack.
NrbfObjectId NrbfReader::ReadObjectRecord(std::uint8_t type, std::size_t offset, std::size_t depth) {
  if (depth > limits.maxDepth) {
    NrbfByteReader::Fail(offset, "records nested deeper than " + std::to_string(limits.maxDepth));
  }
  switch (static_cast<NrbfRecordType>(type)) {
    case NrbfRecordType::BinaryObjectString: {
      const std::int32_t streamId = in.I32("a string's object id");
      std::string text = in.LengthPrefixedString("a string");
      // The object is added first because registering needs its graph id. offset + 1 is the place
      // of the stream id, just after the type byte.
      const NrbfObjectId id = graph.AddString(std::move(text), offset);
      RegisterId(streamId, id, offset + 1);
      return id;
    }
    case NrbfRecordType::ClassWithId:
    case NrbfRecordType::SystemClassWithMembersAndTypes:
    case NrbfRecordType::ClassWithMembersAndTypes:
      return ReadClassRecord(type, offset, depth);
    // Both callers pass only the object record types they list, so the four array records are what
    // is left.
    default:
      return ReadArrayRecord(type, offset, depth);
  }
}

NrbfPrimitiveType NrbfReader::ReadPrimitiveType(std::string_view what) {
  const std::size_t offset = in.Offset();
  const std::uint8_t p = in.U8(what);
  // Tested before the general check so that Decimal gets a message of its own.
  if (p == static_cast<std::uint8_t>(NrbfPrimitiveType::Decimal)) {
    NrbfByteReader::Fail(offset, "Decimal values are not supported");
  }
  if (!NrbfIsValuePrimitive(p)) {
    NrbfByteReader::Fail(offset, std::string(what) + ": " + std::to_string(p) + " is not a primitive type");
  }
  return static_cast<NrbfPrimitiveType>(p);
}

// Reads what follows a binary type: one byte for the two primitive kinds, a name for a system
// class, a name and a library id for a class. The other kinds have nothing in the stream, so no
// byte is consumed for them.
NrbfType NrbfReader::ReadAdditionalInfo(NrbfBinaryType binary, std::string_view what) {
  NrbfType type;
  type.binary = binary;
  switch (binary) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray:
      type.primitive = ReadPrimitiveType(what);
      break;
    case NrbfBinaryType::SystemClass:
      type.className = in.LengthPrefixedString(what);
      break;
    case NrbfBinaryType::Class: {
      type.className = in.LengthPrefixedString(what);
      const std::size_t offset = in.Offset();
      type.library = LibraryName(in.I32(what), offset);
      break;
    }
    default:
      break;
  }
  return type;
}

// Reads a class object, either with its own metadata or with that of an earlier object, then its
// member values in declared order. The values carry no names or count, so the metadata alone says
// how many follow and how each is encoded.
NrbfObjectId NrbfReader::ReadClassRecord(std::uint8_t type, std::size_t offset, std::size_t depth) {
  const std::size_t idOffset = in.Offset();
  const std::int32_t streamId = in.I32("a class object's id");
  std::uint32_t classIndex = 0;

  // The metadata id names an earlier object, not a class, and the new object shares that object's
  // class index. An enclosing object will do as well, since it is registered before its members
  // are read: a node nested in a node can borrow the outer one's class.
  if (type == RT(NrbfRecordType::ClassWithId)) {
    const std::size_t metaOffset = in.Offset();
    const std::int32_t metadataId = in.I32("a ClassWithId's metadata id");
    const NrbfObjectId known = FindId(metadataId);
    const NrbfClassObject* model = known == NO_OBJECT ? nullptr : graph.AsClassObject(known);
    if (model == nullptr) {
      NrbfByteReader::Fail(metaOffset, "ClassWithId refers to the class of object " +
                                           std::to_string(metadataId) + ", which has not appeared before it");
    }
    classIndex = model->classIndex;
  } else {
    NrbfClass cls;
    cls.name = in.LengthPrefixedString("a class name");
    const std::size_t countOffset = in.Offset();
    // A raw count from the stream; it must pass both checks below before resize allocates anything
    // from it.
    const std::int32_t count = in.I32("a member count");
    // Each member needs at least a name length byte and a type byte.
    if (count < 0 || static_cast<std::size_t>(count) > in.Remaining() / 2) {
      NrbfByteReader::Fail(countOffset, "class " + Quote(cls.name) + " claims " + std::to_string(count) +
                                            " members, more than the " + std::to_string(in.Remaining()) +
                                            " bytes left can hold");
    }
    // members never exceeds maxMembers, so the subtraction cannot wrap.
    if (static_cast<std::size_t>(count) > limits.maxMembers - members) {
      NrbfByteReader::Fail(countOffset, "the stream declares more than " + std::to_string(limits.maxMembers) +
                                            " class members");
    }
    members += static_cast<std::size_t>(count);
    cls.members.resize(static_cast<std::size_t>(count));
    // Holds views into the member names. That works because cls.members already has its final
    // size, so the strings do not move while the set is in use.
    std::unordered_set<std::string_view> seen;
    for (auto& member : cls.members) {
      const std::size_t nameOffset = in.Offset();
      member.name = in.LengthPrefixedString("a member name");
      if (!seen.insert(member.name).second) {
        NrbfByteReader::Fail(nameOffset,
                             "class " + Quote(cls.name) + " names member " + Quote(member.name) + " twice");
      }
    }
    // The stream lists all names, then all binary type bytes, then the additional information for
    // each member, so this takes three loops that cannot be merged.
    for (auto& member : cls.members) {
      const std::size_t typeOffset = in.Offset();
      const std::uint8_t binary = in.U8("a member's binary type");
      if (binary > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
        NrbfByteReader::Fail(typeOffset, "member " + Quote(member.name) + " has unknown binary type " +
                                             std::to_string(binary));
      }
      // Parks the type byte for the next loop, which passes it to ReadAdditionalInfo and
      // overwrites the whole type with the result.
      member.type.binary = static_cast<NrbfBinaryType>(binary);
    }
    for (auto& member : cls.members)
      member.type = ReadAdditionalInfo(member.type.binary, "member " + Quote(member.name) + "'s type");
    // A system class record has no library id. Its library stays empty, which is what
    // NrbfClass::IsSystem tests.
    if (type == RT(NrbfRecordType::ClassWithMembersAndTypes)) {
      const std::size_t libOffset = in.Offset();
      cls.library = LibraryName(in.I32("a class's library id"), libOffset);
    }
    classIndex = graph.AddClass(std::move(cls));
  }

  const std::size_t memberCount = graph.Class(classIndex).members.size();
  CountValues(memberCount, offset);
  // Added with no values yet, so that it is numbered before the objects nested in it and SlotName
  // can name it in errors while its members are read.
  const NrbfObjectId id = graph.AddObject(NrbfClassObject{classIndex, NrbfValues(graph.Memory())}, offset);
  RegisterId(streamId, id, idOffset);

  // Collected in a local because reading a member may add objects and move the graph's table; a
  // reference into the object's own values could dangle. The object is looked up again once all
  // members are read.
  NrbfValues memberValues(graph.Memory());
  memberValues.reserve(memberCount);
  const NrbfClass& cls = graph.Class(classIndex);  // stable: classes live in a deque
  for (std::size_t i = 0; i < memberCount; ++i) {
    // The null pointer tells ReadValue that this is a member, where a run of nulls is an error.
    memberValues.push_back(ReadValue(cls.members[i].type, id, static_cast<std::uint32_t>(i), depth, nullptr));
  }
  std::get<NrbfClassObject>(graph.Object(id).body).values = std::move(memberValues);
  return id;
}

// Reads an array record's shape, lengths and element type, then its elements. BinaryArray spells
// all of this out; the three ArraySingle records imply one dimension, and two of them imply the
// element type too.
NrbfObjectId NrbfReader::ReadArrayRecord(std::uint8_t type, std::size_t offset, std::size_t depth) {
  const std::size_t idOffset = in.Offset();
  const std::int32_t streamId = in.I32("an array's object id");
  NrbfArray array{{}, NrbfArrayShape::Single, {}, NrbfValues(graph.Memory())};
  std::size_t total = 0;
  // Where the latest length was read. checkLength captures it by reference, so updating it for
  // each dimension makes errors point at the right one.
  std::size_t lengthOffset = in.Offset();

  // Takes 64 bits so that it can test a product of dimensions as well as a single length.
  auto checkLength = [&](std::int64_t length) {
    if (length < 0 || static_cast<std::uint64_t>(length) > limits.maxArrayLength) {
      NrbfByteReader::Fail(lengthOffset, "array length " + std::to_string(length) + " is outside 0 to " +
                                             std::to_string(limits.maxArrayLength));
    }
  };

  if (type == RT(NrbfRecordType::BinaryArray)) {
    const std::size_t shapeOffset = in.Offset();
    const std::uint8_t shape = in.U8("an array's shape");
    if (shape >= 3 && shape <= 5)
      NrbfByteReader::Fail(shapeOffset, "arrays with lower bounds are not supported");
    if (shape > 5) NrbfByteReader::Fail(shapeOffset, "unknown array shape " + std::to_string(shape));
    array.shape = static_cast<NrbfArrayShape>(shape);
    const std::size_t rankOffset = in.Offset();
    const std::int32_t rank = in.I32("an array's rank");
    const bool single = array.shape != NrbfArrayShape::Rectangular;
    // Single and jagged arrays must have rank 1; rectangular ones may have 1 to 32.
    if (rank < 1 || rank > 32 || (single && rank != 1)) {
      NrbfByteReader::Fail(rankOffset, "array rank " + std::to_string(rank) + " does not fit its shape");
    }
    // With the default limit, 1000 by 2000 passes for each length but fails on the product of
    // 2,000,000. The product before each step is at most 1,000,000, so the next one is at most
    // 10^12 and fits in 64 bits. A dimension of 0 makes the product 0, yet the later lengths are
    // still checked one by one.
    std::int64_t product = 1;
    for (std::int32_t d = 0; d < rank; ++d) {
      lengthOffset = in.Offset();
      const std::int32_t length = in.I32("an array length");
      checkLength(length);
      product *= length;  // each factor <= maxArrayLength and the product is checked at once
      checkLength(product);
      array.lengths.push_back(length);
    }
    total = static_cast<std::size_t>(product);
    const std::size_t typeOffset = in.Offset();
    const std::uint8_t binary = in.U8("an array's element type");
    if (binary > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
      NrbfByteReader::Fail(typeOffset, "unknown array element type " + std::to_string(binary));
    }
    array.element = ReadAdditionalInfo(static_cast<NrbfBinaryType>(binary), "an array's element type");
  } else {
    const std::int32_t length = in.I32("an array length");
    checkLength(length);
    array.lengths.push_back(length);
    total = static_cast<std::size_t>(length);
    if (type == RT(NrbfRecordType::ArraySinglePrimitive)) {
      array.element = NrbfType::Primitive(ReadPrimitiveType("an array's element type"));
    } else if (type == RT(NrbfRecordType::ArraySingleString)) {
      array.element = NrbfType::String();
    } else {
      array.element = NrbfType::Object();
    }
  }

  // Primitive elements have no record of their own, so their bytes can be checked before anything
  // is allocated. Dividing avoids an overflow in total * size: with 399 bytes left, 399 / 4 is 99,
  // so 100 Int32 values are refused. Other elements cannot be checked this way, since one short
  // record may stand for many nulls.
  if (array.element.binary == NrbfBinaryType::Primitive) {
    const auto size = static_cast<std::size_t>(NrbfPrimitiveSize(array.element.primitive));
    if (total > in.Remaining() / size) {
      NrbfByteReader::Fail(lengthOffset, "array of " + std::to_string(total) + " " +
                                             NrbfPrimitiveTypeName(array.element.primitive) +
                                             " values needs more than the " + std::to_string(in.Remaining()) +
                                             " bytes left");
    }
  }
  // Charges the full length, including nulls that will never be stored.
  CountValues(total, offset);
  // A copy, because array is moved away on the next line and the graph may grow while the elements
  // are read.
  const NrbfType element = array.element;
  const NrbfObjectId id = graph.AddArray(std::move(array), offset);
  RegisterId(streamId, id, idOffset);

  NrbfValues elements(graph.Memory());
  ReadElements(id, element, total, depth, elements);
  std::get<NrbfArray>(graph.Object(id).body).elements = std::move(elements);
  return id;
}

// Fills out with the count elements of owner, leaving off trailing nulls. For a length of 5 with a
// run of 3 nulls, a value and a null, the run only sets nulls to 3; the value then stores those 3
// and itself; the last null stays pending. out ends with 4 elements, and NrbfArray::At gives null
// for index 4.
void NrbfReader::ReadElements(NrbfObjectId owner, const NrbfType& element, std::size_t count,
                              std::size_t depth, NrbfValues& out) {
  if (element.binary == NrbfBinaryType::Primitive) {
    out.reserve(count);  // paid for: the bytes were checked to be there
    for (std::size_t i = 0; i < count; ++i)
      out.push_back(ReadPrimitive(element.primitive, "an array element"));
    return;
  }
  // Nulls are stored only once a value follows them (see NrbfArray::elements).
  std::size_t read = 0;
  std::size_t nulls = 0;
  // At the top of each round, out.size() + nulls equals read. A value therefore lands at the very
  // index passed to ReadValue, which a fixup may have recorded for Resolve.
  while (read < count) {
    const std::size_t offset = in.Offset();
    std::uint32_t nullRun = 0;
    const NrbfValue value = ReadValue(element, owner, static_cast<std::uint32_t>(read), depth, &nullRun);
    if (nullRun > count - read) {
      NrbfByteReader::Fail(offset, "a run of " + std::to_string(nullRun) + " nulls overruns the array's " +
                                       std::to_string(count - read) + " remaining elements");
    }
    // nullRun stays 0 for anything but a run record, including a single ObjectNull, and those fill
    // one element.
    const std::size_t n = nullRun == 0 ? 1 : nullRun;
    read += n;
    if (value.IsNull()) {
      nulls += n;
      continue;
    }
    if (nulls > 0) {
      StoreNulls(nulls, offset);
      out.insert(out.end(), nulls, NrbfValue::Null());
      nulls = 0;
    }
    out.push_back(value);
  }
}

// The budget is shared by all arrays of the stream: 100 bytes with the default of 128 allow 12,800
// stored nulls. It is charged before the insert, so a refused run allocates nothing. storedNulls
// never passes most, so the subtraction cannot wrap.
void NrbfReader::StoreNulls(std::size_t count, std::size_t offset) {
  const std::size_t most = limits.maxStoredNullsPerByte * in.Size();
  if (count > most - storedNulls) {
    NrbfByteReader::Fail(
        offset, "runs of nulls before later array elements come to more than " + std::to_string(most) + " (" +
                    std::to_string(limits.maxStoredNullsPerByte) + " per byte of the stream)");
  }
  storedNulls += count;
}

// Reads a bare value with no type byte before it. Boolean accepts only 0 and 1, Char is read as
// UTF-8 and so varies in length, and the rest have the fixed size of their type.
NrbfValue NrbfReader::ReadPrimitive(NrbfPrimitiveType type, std::string_view what) {
  const std::size_t offset = in.Offset();
  switch (type) {
    case NrbfPrimitiveType::Boolean: {
      const std::uint8_t b = in.U8(what);
      if (b > 1)
        NrbfByteReader::Fail(
            offset, std::string(what) + ": Boolean byte " + std::to_string(b) + " is neither 0 nor 1");
      return NrbfValue::Boolean(b != 0);
    }
    case NrbfPrimitiveType::Char:
      return NrbfValue::Char(in.Utf8Char(what));
    default:
      return NrbfValue::Primitive(type, in.Fixed(NrbfPrimitiveSize(type), what));
  }
}

NrbfValue NrbfReader::ReadValue(const NrbfType& slot, NrbfObjectId owner, std::uint32_t index,
                                std::size_t depth, std::uint32_t* nullRun) {
  // A slot declared primitive holds just the value's bytes; looking for a record type here would
  // misread them.
  if (slot.binary == NrbfBinaryType::Primitive) return ReadPrimitive(slot.primitive, "a primitive member");

  for (;;) {
    const std::size_t offset = in.Offset();
    const std::uint8_t type = RecordType();
    switch (static_cast<NrbfRecordType>(type)) {
      case NrbfRecordType::BinaryLibrary:
        ReadLibrary();
        // Goes round the for loop, not the switch: the slot is still unfilled, and its real record
        // follows.
        continue;  // libraries come just before their first user
      case NrbfRecordType::ObjectNull:
        return NrbfValue::Null();
      case NrbfRecordType::ObjectNullMultiple256:
      case NrbfRecordType::ObjectNullMultiple: {
        if (nullRun == nullptr)
          NrbfByteReader::Fail(offset, "a run of nulls in " + SlotName(owner, index) + ", outside an array");
        const std::size_t countOffset = in.Offset();
        // Widened to 64 bits so that both count sizes share one check and a negative 32-bit count
        // shows up as such.
        const std::int64_t count = type == RT(NrbfRecordType::ObjectNullMultiple256) ? in.U8("a null count")
                                                                                     : in.I32("a null count");
        if (count < 1)
          NrbfByteReader::Fail(countOffset, "null count " + std::to_string(count) + " is not positive");
        *nullRun = static_cast<std::uint32_t>(count);
        return NrbfValue::Null();
      }
      case NrbfRecordType::MemberReference: {
        const std::int32_t target = in.I32("a reference's object id");
        // Backward references are deferred as well, so all of them go through the one path in
        // Resolve. The slot gets a placeholder, which is not null, so ReadElements stores it and
        // Resolve finds it there.
        fixups.push_back(Fixup{owner, index, target, offset});
        return NrbfValue::Ref(0);  // resolved once every record is read
      }
      case NrbfRecordType::MemberPrimitiveTyped: {
        // Only a slot declared Object may hold any kind of value, so only there does a primitive
        // come with its own type byte.
        if (slot.binary != NrbfBinaryType::Object) {
          NrbfByteReader::Fail(
              offset, "a primitive value in " + SlotName(owner, index) + ", declared " + slot.Describe());
        }
        const NrbfPrimitiveType p = ReadPrimitiveType("a primitive value's type");
        return ReadPrimitive(p, "a primitive value");
      }
      case NrbfRecordType::ClassWithId:
      case NrbfRecordType::SystemClassWithMembersAndTypes:
      case NrbfRecordType::ClassWithMembersAndTypes:
      case NrbfRecordType::BinaryObjectString:
      case NrbfRecordType::BinaryArray:
      case NrbfRecordType::ArraySinglePrimitive:
      case NrbfRecordType::ArraySingleObject:
      case NrbfRecordType::ArraySingleString: {
        const NrbfObjectId id = ReadObjectRecord(type, offset, depth + 1);
        // A nested object is known at once and checked here; one reached by reference is checked
        // in Resolve.
        CheckTarget(slot, owner, index, id, offset);
        return NrbfValue::Ref(id);
      }
      default:
        NrbfByteReader::Fail(offset, "a " + NrbfRecordTypeName(type) + " record where " +
                                         SlotName(owner, index) + " was expected");
    }
  }
}

// The elements of an array share one type, so index matters only for class objects.
const NrbfType& NrbfReader::SlotType(NrbfObjectId owner, std::uint32_t index) const {
  const auto& body = graph.Object(owner).body;
  if (const auto* object = std::get_if<NrbfClassObject>(&body))
    return graph.ClassOf(*object).members.at(index).type;
  return std::get<NrbfArray>(body).element;
}

// Describes a slot for error texts. The owner must already be in the graph; for an array, index is
// the flat row-major position.
std::string NrbfReader::SlotName(NrbfObjectId owner, std::uint32_t index) const {
  const auto& body = graph.Object(owner).body;
  if (const auto* object = std::get_if<NrbfClassObject>(&body)) {
    const NrbfClass& cls = graph.ClassOf(*object);
    return "member " + Quote(cls.members.at(index).name) + " of " + Quote(cls.name);
  }
  return "element " + std::to_string(index) + " of the array at byte " +
         std::to_string(graph.Object(owner).offset);
}

// Fails at offset unless target's kind fits the declared type.
void NrbfReader::CheckTarget(const NrbfType& slot, NrbfObjectId owner, std::uint32_t index,
                             NrbfObjectId target, std::size_t offset) const {
  const auto& body = graph.Object(target).body;
  const auto* array = std::get_if<NrbfArray>(&body);
  bool fits = false;
  switch (slot.binary) {
    // Primitives sit in the slot itself, so no object can fit one.
    case NrbfBinaryType::Primitive:
      fits = false;
      break;
    case NrbfBinaryType::String:
      fits = std::holds_alternative<NrbfString>(body);
      break;
    case NrbfBinaryType::Object:
      fits = true;
      break;
    // A class-typed member also holds arrays of that class ("DataSave+ItemLock[]").
    case NrbfBinaryType::SystemClass:
    case NrbfBinaryType::Class:
      // Only strings are refused. The class name is not compared, so code that needs a certain
      // class has to check it on the graph.
      fits = !std::holds_alternative<NrbfString>(body);
      break;
    // The element type must match exactly: a string array does not fit an object array slot.
    case NrbfBinaryType::ObjectArray:
      fits = array && array->element.binary == NrbfBinaryType::Object;
      break;
    case NrbfBinaryType::StringArray:
      fits = array && array->element.binary == NrbfBinaryType::String;
      break;
    case NrbfBinaryType::PrimitiveArray:
      fits = array && array->element.binary == NrbfBinaryType::Primitive &&
             array->element.primitive == slot.primitive;
      break;
  }
  if (!fits) {
    // Strings and arrays are ruled out first, so the last branch can take the body as a class
    // object.
    const std::string found =
        std::holds_alternative<NrbfString>(body) ? "a string"
        : array                                  ? "an array of " + array->element.Describe()
                : "an object of class " + Quote(graph.ClassOf(std::get<NrbfClassObject>(body)).name);
    NrbfByteReader::Fail(offset,
                         SlotName(owner, index) + " is declared " + slot.Describe() + " but holds " + found);
  }
}

void NrbfReader::Resolve() {
  // Objects are numbered in the order their records begin, and a record nested in a member comes
  // after its holder; so a cycle needs a reference back to an object numbered no higher than the
  // one holding it, and one that may refer onwards. Streams without such a reference need no walk.
  bool mayCycle = false;
  for (const Fixup& fixup : fixups) {
    const NrbfObjectId target = FindId(fixup.target);
    if (target == NO_OBJECT) {
      NrbfByteReader::Fail(fixup.offset, "reference to object " + std::to_string(fixup.target) +
                                             ", which the stream never defines");
    }
    // Checked before the slot is written, with the offset of the reference record, so the error
    // points at the reference and not at its target.
    CheckTarget(SlotType(fixup.owner, fixup.index), fixup.owner, fixup.index, target, fixup.offset);
    auto& body = graph.Object(fixup.owner).body;
    auto& slots = std::holds_alternative<NrbfClassObject>(body) ? std::get<NrbfClassObject>(body).values
                                                                : std::get<NrbfArray>(body).elements;
    // The index is in range because the placeholder was stored there during reading.
    slots.at(fixup.index) = NrbfValue::Ref(target);
    // Object 5 referring to class object 2 may close a loop, and so may an object referring to
    // itself; 2 referring to 5 alone cannot. Strings and primitive arrays lead nowhere, so they do
    // not count.
    if (target <= fixup.owner && !mayCycle) {
      const NrbfArray* array = graph.AsArray(target);
      mayCycle = graph.AsClassObject(target) != nullptr ||
                 (array != nullptr && array->element.binary != NrbfBinaryType::Primitive);
    }
  }
  const NrbfObjectId root = FindId(rootId);
  // The error points at byte 1, where the root id lies behind the header's type byte.
  if (root == NO_OBJECT)
    NrbfByteReader::Fail(1, "the root object " + std::to_string(rootId) + " is never defined");
  graph.SetRoot(root);
  if (mayCycle && !limits.allowCycles) CheckCycles();
}

// Follows references from the root, so objects it does not reach are not visited. A heap stack
// replaces recursion because a chain of references can be far longer than maxDepth, which limits
// only nested records.
void NrbfReader::CheckCycles() const {
  // Depth-first from the root with an explicit stack: 1 = on the current path, 2 = done.
  std::vector<std::uint8_t> state(graph.ObjectCount(), 0);
  struct Frame {
    NrbfObjectId id;
    std::span<const NrbfValue> slots;  // what is left to visit
  };
  // The spans point straight into the graph's own vectors, so the graph must not change during the
  // walk. Strings get an empty span and are finished on their next turn.
  auto frameOf = [&](NrbfObjectId id) -> Frame {
    if (const auto* object = graph.AsClassObject(id)) return {id, object->values};
    if (const auto* array = graph.AsArray(id)) return {id, array->elements};
    return {id, {}};
  };
  std::vector<Frame> stack{frameOf(graph.Root())};
  state[graph.Root()] = 1;
  while (!stack.empty()) {
    // This reference may dangle after the push_back below, so nothing in the round may use frame
    // after that.
    Frame& frame = stack.back();
    if (frame.slots.empty()) {
      state[frame.id] = 2;
      stack.pop_back();
      continue;
    }
    const NrbfValue& value = frame.slots.front();
    // Stepped forward before descending, so that the walk resumes at the next slot when this frame
    // is on top again.
    frame.slots = frame.slots.subspan(1);
    if (!value.IsRef()) continue;
    const NrbfObjectId target = value.RefId();
    // If A holds B and B refers to A, A is still 1 when B's slot is read, which is a cycle. If A
    // refers to C twice, C is 2 by the second time and is skipped: sharing is allowed, and each
    // object is walked at most once.
    if (state[target] == 1) {
      NrbfByteReader::Fail(graph.Object(target).offset,
                           "the object at this byte refers back to itself through "
                           "its members (a reference cycle)");
    }
    if (state[target] == 0) {
      state[target] = 1;
      stack.push_back(frameOf(target));
    }
  }
}

}  // namespace tr
