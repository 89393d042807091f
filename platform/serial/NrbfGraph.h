#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/serial/NrbfObjects.h"

namespace tr {

// An MS-NRBF object graph in memory: class metadata and objects in two arenas, members referring
// to objects by index, so that shared objects and cycles need no ownership games. The graph owns
// everything in it; ids stay valid for its life.
class NrbfGraph {
 public:
  std::uint32_t AddClass(NrbfClass cls);
  NrbfObjectId AddObject(NrbfClassObject object, std::size_t offset = 0);
  NrbfObjectId AddArray(NrbfArray array, std::size_t offset = 0);
  NrbfObjectId AddString(std::string text, std::size_t offset = 0);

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
  std::deque<NrbfClass> classes;  // a deque: references to a class stay valid as classes are added
  std::vector<NrbfObject> objects;
  NrbfObjectId root = 0xffffffffu;
};

}  // namespace tr
