#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/serial/NrbfByteWriter.h"
#include "platform/serial/NrbfGraph.h"

namespace tr {

// Writes the part of a graph reachable from its root as an MS-NRBF stream, laid out the way
// .NET's BinaryFormatter lays out the same graph: header; then objects in breadth-first order,
// each class, library and array record where .NET puts it, with .NET's object and library ids;
// strings inline at their first use and referenced afterwards; one class record per class name,
// later objects of the class reusing it with ClassWithId; runs of null array elements merged.
//
// The graph must be well formed (values matching their declared types, references in range, a
// root); a graph from NrbfReader always is. A mismatch is a programming error: it asserts, and in
// release builds writes a zero or a null in its place so that the stream stays readable.
class NrbfWriter {
 public:
  static std::vector<std::uint8_t> Write(const NrbfGraph& graph);

 private:
  explicit NrbfWriter(const NrbfGraph& graph)
      : graph(graph), streamIds(graph.ObjectCount(), 0), byClass(graph.ClassCount()) {}

  void Run();
  std::int32_t TakeId(std::int64_t key, bool& fresh);
  std::int32_t LibraryId(const std::string& library);
  void WriteObject(NrbfObjectId id);
  void WriteClassObject(NrbfObjectId id, const NrbfClassObject& object);
  void WriteArray(NrbfObjectId id, const NrbfArray& array);
  void WriteTypeInfo(const NrbfType& type);
  void WriteValue(const NrbfType& slot, const NrbfValue& value, bool inArray);
  void WritePrimitive(NrbfPrimitiveType type, const NrbfValue& value);
  void FlushNulls();
  const std::string& LibraryOf(const NrbfValue& value, const NrbfType& slot) const;

  struct ClassRecord {
    std::uint32_t classIndex;
    std::int32_t streamId;
  };
  // What the name-keyed maps answered for one class index, so that each later object of the
  // class skips hashing its names. 0 until known.
  struct KnownClass {
    std::int32_t libraryId = 0;
    std::int32_t recordId = 0;  // the class record later objects of this class refer to
  };

  const NrbfGraph& graph;
  NrbfByteWriter out;
  std::vector<std::int32_t> streamIds;  // 0 until the object has an id
  std::unordered_map<std::string, std::int32_t> libraryIds;
  std::unordered_map<std::string, ClassRecord> classRecords;  // by class name, as .NET keys them
  std::vector<KnownClass> byClass;
  std::deque<NrbfObjectId> queue;
  std::int32_t nextId = 1;
  std::int64_t previousKey = INT64_MIN;
  std::int32_t previousId = 0;
  std::int64_t libraryKeys = 0;
  std::uint32_t pendingNulls = 0;
};

}  // namespace tr
