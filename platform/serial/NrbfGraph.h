#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

#include "platform/serial/NrbfObjects.h"

namespace tr {

// An MS-NRBF object graph in memory: class metadata and objects in two arenas, members referring
// to objects by index, so that shared objects and cycles need no ownership games. The graph owns
// everything in it; ids stay valid for its life.
class NrbfGraph {
 public:
  NrbfGraph() : memory(std::make_unique<std::pmr::monotonic_buffer_resource>()) {}

  // Memory for the values of this graph's objects, released with the graph and not before (values
  // replaced leave theirs unused). Moving the graph keeps it where it is; values moved out of the
  // graph keep using it, so they must not outlive the graph (copies use the default heap).
  std::pmr::memory_resource* Memory() const { return memory.get(); }

  std::uint32_t AddClass(NrbfClass cls);
  NrbfObjectId AddObject(NrbfClassObject object, std::size_t offset = 0);
  NrbfObjectId AddArray(NrbfArray array, std::size_t offset = 0);
  NrbfObjectId AddString(std::string text, std::size_t offset = 0);
  // Room for that many objects in all, for a builder that knows its count.
  void Reserve(std::size_t objectCount) { objects.reserve(objectCount); }

  void SetRoot(NrbfObjectId id) { root = id; }
  NrbfObjectId Root() const { return root; }
  bool HasRoot() const { return root < objects.size(); }

  std::size_t ObjectCount() const { return objects.size(); }
  std::size_t ClassCount() const { return classes.size(); }
  bool Contains(NrbfObjectId id) const { return id < objects.size(); }
  const NrbfObject& Object(NrbfObjectId id) const { return objects.at(id); }
  NrbfObject& Object(NrbfObjectId id) { return objects.at(id); }
  // References stay valid while classes are added.
  const NrbfClass& Class(std::uint32_t index) const { return classes.at(index); }
  NrbfClass& Class(std::uint32_t index) { return classes.at(index); }

  // The object behind id as that kind, or nullptr when id is out of range or of another kind.
  const NrbfClassObject* AsClassObject(NrbfObjectId id) const;
  const NrbfArray* AsArray(NrbfObjectId id) const;
  const NrbfString* AsString(NrbfObjectId id) const;
  const NrbfClass& ClassOf(const NrbfClassObject& object) const { return classes.at(object.classIndex); }

  // The value of the member called name, or nullptr when the class has no such member.
  const NrbfValue* Member(const NrbfClassObject& object, std::string_view name) const;

  // True when both graphs hold the same objects reachable from their roots, connected the same way
  // (sharing included); indices, record offsets and unreachable objects do not matter.
  static bool Same(const NrbfGraph& a, const NrbfGraph& b);

 private:
  std::unique_ptr<std::pmr::monotonic_buffer_resource> memory;  // outlives the objects using it
  std::deque<NrbfClass> classes;  // a deque: references to a class stay valid as classes are added
  std::vector<NrbfObject> objects;
  NrbfObjectId root = 0xffffffffu;
};

}  // namespace tr
