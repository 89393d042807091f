/*
 * Serialises an object graph into one byte stream, starting at the root and following references
 * through a first-in, first-out queue. WriteObject sends each queued object to the class, array or
 * string form, and WriteValue writes its members or elements, giving newly met objects an id and
 * queueing those that are not strings. Ids for objects and libraries come from the one counter in
 * TakeId, so the order of calls decides the numbers in the output. Library records must go out
 * between other records, which is why the class and array writers announce libraries before their
 * own first byte. Null array elements are counted in pendingNulls and written as one run by
 * FlushNulls.
 */
#include "platform/serial/NrbfWriter.h"

#include <cassert>

namespace tr {
namespace {

constexpr std::uint8_t RT(NrbfRecordType t) {
  return static_cast<std::uint8_t>(t);
}
// LibraryOf returns a reference, so its "none" answer needs an object that outlives the call.
const std::string NO_LIBRARY;

}  // namespace

// Uses a new writer for each call, because the ids, the known classes and the queue belong to one
// stream. The finished bytes are moved out of the writer, which is discarded right after.
std::vector<std::uint8_t> NrbfWriter::Write(const NrbfGraph& graph) {
  assert(graph.HasRoot());
  NrbfWriter writer(graph);
  writer.Run();
  return std::move(writer.out.Bytes());
}

void NrbfWriter::Run() {
  bool fresh = false;
  // The root takes its id before anything else, so it gets 1, the first value of the counter. The
  // header needs that id before the root's own record is written.
  const std::int32_t rootId = graph.HasRoot() ? TakeId(graph.Root(), fresh) : 1;
  out.U8(RT(NrbfRecordType::SerializedStreamHeader));
  out.I32(rootId);
  out.I32(-1);  // header id, as .NET writes it
  out.I32(1);
  out.I32(0);
  // The root is queued by hand: WriteValue queues an object just when its id is fresh, and the
  // root's id is already taken, so a reference back to the root does not write it twice.
  if (graph.HasRoot()) queue.push_back(graph.Root());
  while (!queue.empty()) {
    const NrbfObjectId id = queue.front();
    queue.pop_front();
    WriteObject(id);
  }
  out.U8(RT(NrbfRecordType::MessageEnd));
}

// .NET numbers objects with one counter that also advances when an already numbered object is
// looked up again (unless it is the object looked up just before); library ids come from the same
// counter. Following it keeps our streams byte-identical to .NET's for the same graph.
std::int32_t NrbfWriter::TakeId(std::int64_t key, bool& fresh) {
  // previousKey starts at INT64_MIN, which no object index or library key equals, so the first
  // call goes on to the counter.
  if (key == previousKey) {
    fresh = false;
    return previousId;
  }
  // The number is used up even if the object turns out to be known. Example: the root has 1, A
  // gets 2, B gets 3; looking A up again returns 2 but burns 4, so the next new object gets 5.
  const std::int32_t candidate = nextId++;
  std::int32_t id = candidate;
  fresh = true;
  // Object keys are graph indexes from 0 up; library keys are negative and have no slot in
  // streamIds, since LibraryId remembers them by name.
  if (key >= 0) {
    std::int32_t& known = streamIds[static_cast<std::size_t>(key)];
    if (known != 0) {
      id = known;
      fresh = false;
    } else {
      known = candidate;
    }
  }
  previousKey = key;
  previousId = id;
  return id;
}

// Writes a BinaryLibrary record when a name is first met, so a first call must not happen in the
// middle of another record. Calls made inside a record, here and in WriteTypeInfo, rely on the
// name being in the map already, where the lookup writes nothing.
std::int32_t NrbfWriter::LibraryId(const std::string& library) {
  if (library.empty()) return 0;
  if (const auto it = libraryIds.find(library); it != libraryIds.end()) return it->second;
  bool fresh = false;
  // Keys run -1, -2, -3, so they cannot collide with object indexes in TakeId.
  const std::int32_t id = TakeId(-(++libraryKeys), fresh);
  libraryIds.emplace(library, id);
  out.U8(RT(NrbfRecordType::BinaryLibrary));
  out.I32(id);
  out.LengthPrefixedString(library);
  return id;
}

// Expects the object to have its stream id already: Run takes the root's, and WriteValue takes the
// others before queueing them.
void NrbfWriter::WriteObject(NrbfObjectId id) {
  const auto& body = graph.Object(id).body;
  if (const auto* object = std::get_if<NrbfClassObject>(&body)) {
    WriteClassObject(id, *object);
  } else if (const auto* array = std::get_if<NrbfArray>(&body)) {
    WriteArray(id, *array);
  } else {
    // Only a root string is written on its own; every other string is written where it is used.
    out.U8(RT(NrbfRecordType::BinaryObjectString));
    out.I32(streamIds[id]);
    out.LengthPrefixedString(std::get<NrbfString>(body).text);
  }
}

// An object's own class decides the library, even when the slot declares another type; the
// declared type counts just for a null in a Class slot.
const std::string& NrbfWriter::LibraryOf(const NrbfValue& value, const NrbfType& slot) const {
  if (value.IsRef()) {
    if (const auto* object = graph.AsClassObject(value.RefId())) return graph.ClassOf(*object).library;
    if (const auto* array = graph.AsArray(value.RefId())) {
      return array->element.binary == NrbfBinaryType::Class ? array->element.library : NO_LIBRARY;
    }
    return NO_LIBRARY;
  }
  return value.IsNull() && slot.binary == NrbfBinaryType::Class ? slot.library : NO_LIBRARY;
}

void NrbfWriter::WriteClassObject(NrbfObjectId id, const NrbfClassObject& object) {
  const NrbfClass& cls = graph.ClassOf(object);
  assert(object.values.size() == cls.members.size());
  KnownClass& known = byClass[object.classIndex];
  if (known.libraryId == 0) known.libraryId = LibraryId(cls.library);
  // Libraries of the member objects go out before the record that refers to them.
  for (std::size_t i = 0; i < cls.members.size() && i < object.values.size(); ++i) {
    const NrbfType& slot = cls.members[i].type;
    // This pass goes by the actual values and the next by the declared types. Their order fixes
    // the library ids, and the second pass guarantees that WriteTypeInfo finds its libraries
    // already announced.
    if (slot.binary != NrbfBinaryType::Primitive && slot.binary != NrbfBinaryType::String) {
      LibraryId(LibraryOf(object.values[i], slot));
    }
  }
  for (const auto& member : cls.members) {
    if (member.type.binary == NrbfBinaryType::Class) LibraryId(member.type.library);
  }

  const std::int32_t streamId = streamIds[id];
  if (known.recordId == 0) {
    const auto record = classRecords.find(cls.name);
    if (record == classRecords.end()) {
      // recordId stays 0 here, so the first object of the class writes the full record. If its
      // stream id is 1 and a second object has id 4, the second finds the entry and writes
      // ClassWithId with 4, then 1.
      classRecords.emplace(cls.name, ClassRecord{object.classIndex, streamId});
    } else if (record->second.classIndex == object.classIndex ||
               graph.Class(record->second.classIndex) == cls) {
      // Two class indexes with equal definitions share one class record.
      known.recordId = record->second.streamId;
    }
    // Otherwise another class took the name first: every object of this one carries its class.
  }
  if (known.recordId != 0) {
    out.U8(RT(NrbfRecordType::ClassWithId));
    out.I32(streamId);
    out.I32(known.recordId);
  } else {
    out.U8(cls.IsSystem() ? RT(NrbfRecordType::SystemClassWithMembersAndTypes)
                          : RT(NrbfRecordType::ClassWithMembersAndTypes));
    out.I32(streamId);
    out.LengthPrefixedString(cls.name);
    out.I32(static_cast<std::int32_t>(cls.members.size()));
    // Names, type bytes and extra type information form three separate runs on the wire, so these
    // loops cannot be merged into one.
    for (const auto& member : cls.members) out.LengthPrefixedString(member.name);
    for (const auto& member : cls.members) out.U8(static_cast<std::uint8_t>(member.type.binary));
    for (const auto& member : cls.members) WriteTypeInfo(member.type);
    if (!cls.IsSystem()) out.I32(LibraryId(cls.library));
  }

  // Counts by declared members, so a short value list is filled up with nulls and the reader still
  // finds the number of values the class record promises.
  for (std::size_t i = 0; i < cls.members.size(); ++i) {
    WriteValue(cls.members[i].type, i < object.values.size() ? object.values[i] : NrbfValue::Null(), false);
  }
}

void NrbfWriter::WriteArray(NrbfObjectId id, const NrbfArray& array) {
  const NrbfType& element = array.element;
  if (element.binary == NrbfBinaryType::Class) LibraryId(element.library);
  const std::int32_t streamId = streamIds[id];
  // The compact array records have no room for a shape or several lengths; other arrays, including
  // those with class elements, take the general BinaryArray record.
  const bool single = array.shape == NrbfArrayShape::Single && array.lengths.size() == 1;

  if (single && element.binary == NrbfBinaryType::Primitive) {
    out.U8(RT(NrbfRecordType::ArraySinglePrimitive));
    out.I32(streamId);
    out.I32(array.lengths[0]);
    out.U8(static_cast<std::uint8_t>(element.primitive));
  } else if (single && element.binary == NrbfBinaryType::String) {
    out.U8(RT(NrbfRecordType::ArraySingleString));
    out.I32(streamId);
    out.I32(array.lengths[0]);
  } else if (single && element.binary == NrbfBinaryType::Object) {
    out.U8(RT(NrbfRecordType::ArraySingleObject));
    out.I32(streamId);
    out.I32(array.lengths[0]);
  } else {
    out.U8(RT(NrbfRecordType::BinaryArray));
    out.I32(streamId);
    out.U8(static_cast<std::uint8_t>(array.shape));
    out.I32(static_cast<std::int32_t>(array.lengths.size()));
    for (const std::int32_t length : array.lengths) out.I32(length);
    out.U8(static_cast<std::uint8_t>(element.binary));
    WriteTypeInfo(element);
  }
  const std::size_t count = array.Length();
  assert(count >= array.elements.size());
  // Runs over the full length, as the array may store fewer elements than its lengths call for.
  for (std::size_t i = 0; i < count; ++i) WriteValue(element, array.At(i), true);
  // Nulls at the end of the array are still pending here; left over, they would be written into
  // the next object.
  FlushNulls();
}

// Writes what must follow a type byte: the primitive type, a class name, or a class name and
// library id. The remaining types need nothing more.
void NrbfWriter::WriteTypeInfo(const NrbfType& type) {
  switch (type.binary) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray:
      out.U8(static_cast<std::uint8_t>(type.primitive));
      break;
    case NrbfBinaryType::SystemClass:
      out.LengthPrefixedString(type.className);
      break;
    case NrbfBinaryType::Class:
      out.LengthPrefixedString(type.className);
      out.I32(LibraryId(type.library));
      break;
    default:
      break;
  }
}

// Picks the shortest record for the run: one null is a single byte, 2 to 255 take a count byte,
// and more take a 32-bit count. Three nulls become the bytes 13 and 3.
void NrbfWriter::FlushNulls() {
  if (pendingNulls == 1) {
    out.U8(RT(NrbfRecordType::ObjectNull));
  } else if (pendingNulls > 1 && pendingNulls < 256) {
    out.U8(RT(NrbfRecordType::ObjectNullMultiple256));
    out.U8(static_cast<std::uint8_t>(pendingNulls));
  } else if (pendingNulls >= 256) {
    out.U8(RT(NrbfRecordType::ObjectNullMultiple));
    out.I32(static_cast<std::int32_t>(pendingNulls));
  }
  pendingNulls = 0;
}

// The type passed in decides the width, not the value's own type, so a mismatched value is written
// as zero bits and later fields stay in position.
void NrbfWriter::WritePrimitive(NrbfPrimitiveType type, const NrbfValue& value) {
  const bool fits = value.IsPrimitive(type);
  assert(fits && "primitive value of another type than declared");
  const std::uint64_t bits = fits ? value.Bits() : 0;
  switch (type) {
    case NrbfPrimitiveType::Boolean:
      out.U8(bits != 0 ? 1 : 0);
      break;
    case NrbfPrimitiveType::Char:
      out.Utf8Char(static_cast<char16_t>(bits));
      break;
    default: {
      const int size = NrbfPrimitiveSize(type);
      assert(size > 0);
      out.Fixed(size > 0 ? size : 4, bits);
    }
  }
}

// A primitive slot gets bare bytes without a record type, since the reader knows its type from the
// class or array record. A primitive in an Object slot has no such declaration and so carries its
// type with it.
void NrbfWriter::WriteValue(const NrbfType& slot, const NrbfValue& value, bool inArray) {
  if (slot.binary == NrbfBinaryType::Primitive) {
    WritePrimitive(slot.primitive, value);
    return;
  }
  const bool validRef = value.IsRef() && graph.Contains(value.RefId());
  assert(!value.IsRef() || validRef);
  assert(!value.IsPrimitive() || slot.binary == NrbfBinaryType::Object);
  if (value.IsNull() || (value.IsRef() && !validRef) ||
      (value.IsPrimitive() && slot.binary != NrbfBinaryType::Object)) {
    if (inArray) {
      ++pendingNulls;
    } else {
      out.U8(RT(NrbfRecordType::ObjectNull));
    }
    return;
  }
  // A run of nulls must reach the stream before the element that ends it, or the elements would
  // change places.
  FlushNulls();
  if (value.IsPrimitive()) {
    out.U8(RT(NrbfRecordType::MemberPrimitiveTyped));
    out.U8(static_cast<std::uint8_t>(value.Type()));
    WritePrimitive(value.Type(), value);
    return;
  }
  const NrbfObjectId target = value.RefId();
  bool fresh = false;
  const std::int32_t id = TakeId(target, fresh);
  if (const auto* text = graph.AsString(target); text && fresh) {
    out.U8(RT(NrbfRecordType::BinaryObjectString));
    out.I32(id);
    out.LengthPrefixedString(text->text);
    return;
  }
  // The reference may point forward: the object's record follows once the queue reaches it.
  // Queueing just fresh ids also keeps cyclic graphs finite.
  if (fresh) queue.push_back(target);
  out.U8(RT(NrbfRecordType::MemberReference));
  out.I32(id);
}

}  // namespace tr
