#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/serial/NrbfByteReader.h"
#include "platform/serial/NrbfGraph.h"
#include "platform/serial/SerialResult.h"

namespace tr {

// What a stream may ask of the reader before it is refused.
struct NrbfLimits {
  std::size_t maxRecords = 1'000'000;      // records of every kind, nulls and references included
  std::size_t maxArrayLength = 1'000'000;  // elements of one array
  std::size_t maxValues = 4'000'000;       // member values plus array elements of the whole stream
  std::size_t maxMembers = 100'000;        // members declared by all class records together
  std::size_t maxDepth = 64;               // records nested inside member values
  // Nulls of the runs that are followed by a value and so must be stored, per byte of the stream:
  // a run record of five bytes stands for up to 2^31 nulls. 128 lets every run of up to 255 nulls
  // (the two-byte record) through, and bounds what a stream of n bytes costs to 2 KiB times n.
  std::size_t maxStoredNullsPerByte = 128;
  bool allowCycles = false;  // our records never refer back to themselves
};

// Parses an MS-NRBF stream into a generic graph, and nothing else: no type of ours is built here
// (the typed layers check names and types on the graph). Every length and count is checked
// against the bytes that remain and the limits; references, forward ones included, are resolved
// and checked against the member's declared type. A malformed stream is an error saying what is
// wrong and at which byte, never a crash or an allocation the input did not pay for.
//
// Not supported (refused with an error): ClassWithMembers and SystemClassWithMembers (their
// member types are only known to the writer's program), Decimal values, arrays with lower bounds,
// and remoting method calls.
class NrbfReader {
 public:
  static SerialResult<NrbfGraph> Read(std::span<const std::uint8_t> bytes, const NrbfLimits& limits = {});

 private:
  struct Fixup {
    NrbfObjectId owner;
    std::uint32_t index;
    std::int32_t target;  // stream id
    std::size_t offset;
  };

  NrbfReader(std::span<const std::uint8_t> bytes, const NrbfLimits& limits) : in(bytes), limits(limits) {}

  NrbfGraph Parse();
  std::uint8_t RecordType();
  void ReadLibrary();
  NrbfObjectId ReadObjectRecord(std::uint8_t type, std::size_t offset, std::size_t depth);
  NrbfObjectId ReadClassRecord(std::uint8_t type, std::size_t offset, std::size_t depth);
  NrbfObjectId ReadArrayRecord(std::uint8_t type, std::size_t offset, std::size_t depth);
  NrbfType ReadAdditionalInfo(NrbfBinaryType binary, std::string_view what);
  NrbfPrimitiveType ReadPrimitiveType(std::string_view what);
  const std::string& LibraryName(std::int32_t id, std::size_t offset);
  void ReadElements(NrbfObjectId owner, const NrbfType& element, std::size_t count, std::size_t depth,
                    NrbfValues& out);
  // One member value or array element. For an array, nullRun receives the count of an
  // ObjectNullMultiple record (the returned value is then null).
  NrbfValue ReadValue(const NrbfType& slot, NrbfObjectId owner, std::uint32_t index, std::size_t depth,
                      std::uint32_t* nullRun);
  NrbfValue ReadPrimitive(NrbfPrimitiveType type, std::string_view what);
  // Charges nulls about to be stored against maxStoredNullsPerByte.
  void StoreNulls(std::size_t count, std::size_t offset);
  void RegisterId(std::int32_t streamId, NrbfObjectId id, std::size_t offset);
  // The object a stream id names, or NO_OBJECT.
  NrbfObjectId FindId(std::int32_t streamId) const;
  void CountValues(std::size_t count, std::size_t offset);
  // Whether target may sit in the slot (of declared type slot) that index names in owner.
  void CheckTarget(const NrbfType& slot, NrbfObjectId owner, std::uint32_t index, NrbfObjectId target,
                   std::size_t offset) const;
  const NrbfType& SlotType(NrbfObjectId owner, std::uint32_t index) const;
  std::string SlotName(NrbfObjectId owner, std::uint32_t index) const;
  void Resolve();
  void CheckCycles() const;

  NrbfByteReader in;
  NrbfLimits limits;
  NrbfGraph graph;
  static constexpr NrbfObjectId NO_OBJECT = 0xffffffffu;
  // Stream id -> object. Writers number objects 1, 2, 3, ..., each number paid for by a record of
  // at least five bytes, so ids up to a quarter of the stream's size index a table (no larger than
  // the stream); any other id goes to the map.
  std::vector<NrbfObjectId> denseIds;
  std::unordered_map<std::int32_t, NrbfObjectId> sparseIds;
  std::unordered_map<std::int32_t, std::string> libraries;  // library id -> name
  std::vector<Fixup> fixups;
  std::size_t records = 0;
  std::size_t values = 0;
  std::size_t members = 0;
  std::size_t storedNulls = 0;
  std::int32_t rootId = 0;
};

}  // namespace tr
