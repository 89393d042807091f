/*
 * Fills the class and object arenas, looks objects up by id and compares two graphs. Adding
 * appends, and the id handed back is the position of the new entry, so ids depend on the order of
 * the calls. The comparison walks both graphs from their roots with a queue of object pairs and
 * stops at the first difference.
 */
#include "platform/serial/NrbfGraph.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace tr {

std::uint32_t NrbfGraph::AddClass(NrbfClass cls) {
  classes.push_back(std::move(cls));
  return static_cast<std::uint32_t>(classes.size() - 1);
}

NrbfObjectId NrbfGraph::AddObject(NrbfClassObject object, std::size_t offset) {
  objects.push_back(NrbfObject{std::move(object), offset});
  return static_cast<NrbfObjectId>(objects.size() - 1);
}

NrbfObjectId NrbfGraph::AddArray(NrbfArray array, std::size_t offset) {
  objects.push_back(NrbfObject{std::move(array), offset});
  return static_cast<NrbfObjectId>(objects.size() - 1);
}

NrbfObjectId NrbfGraph::AddString(std::string text, std::size_t offset) {
  objects.push_back(NrbfObject{NrbfString{std::move(text)}, offset});
  return static_cast<NrbfObjectId>(objects.size() - 1);
}

const NrbfClassObject* NrbfGraph::AsClassObject(NrbfObjectId id) const {
  // The bound check has to come first, as it also catches the 0xffffffff that stands for no
  // object; get_if then yields nullptr for a body of another kind.
  return id < objects.size() ? std::get_if<NrbfClassObject>(&objects[id].body) : nullptr;
}

const NrbfArray* NrbfGraph::AsArray(NrbfObjectId id) const {
  return id < objects.size() ? std::get_if<NrbfArray>(&objects[id].body) : nullptr;
}

const NrbfString* NrbfGraph::AsString(NrbfObjectId id) const {
  return id < objects.size() ? std::get_if<NrbfString>(&objects[id].body) : nullptr;
}

const NrbfValue* NrbfGraph::Member(const NrbfClassObject& object, std::string_view name) const {
  const int index = ClassOf(object).MemberIndex(name);
  // An object may carry fewer values than its class has members, so the index is checked against
  // the values too.
  if (index < 0 || static_cast<std::size_t>(index) >= object.values.size()) return nullptr;
  return &object.values[static_cast<std::size_t>(index)];
}

bool NrbfGraph::Same(const NrbfGraph& a, const NrbfGraph& b) {
  if (a.HasRoot() != b.HasRoot()) return false;
  // Without roots nothing is reachable, so two such graphs count as the same whatever objects they
  // hold.
  if (!a.HasRoot()) return true;

  // Walk both graphs in step, keeping a one-to-one map between their object indices.
  constexpr NrbfObjectId NONE = 0xffffffffu;
  std::vector<NrbfObjectId> aToB(a.objects.size(), NONE);
  std::vector<NrbfObjectId> bToA(b.objects.size(), NONE);
  std::deque<std::pair<NrbfObjectId, NrbfObjectId>> pending;

  auto pair = [&](NrbfObjectId x, NrbfObjectId y) {
    // An id outside its graph makes the comparison fail, even when both sides are out of range.
    if (x >= aToB.size() || y >= bToA.size()) return false;
    // The pair is recorded before its contents are compared. A cycle that leads back here then
    // finds the entry and queues nothing, which is what ends the walk.
    if (aToB[x] == NONE && bToA[y] == NONE) {
      aToB[x] = y;
      bToA[y] = x;
      pending.emplace_back(x, y);
      return true;
    }
    // Both directions are needed to compare sharing. If a refers twice to one object where b has
    // two equal copies, aToB still names the first copy and the second fails; with the roles
    // swapped, bToA catches it.
    return aToB[x] == y && bToA[y] == x;
  };
  auto sameValue = [&](const NrbfValue& x, const NrbfValue& y) {
    if (x.GetKind() != y.GetKind()) return false;
    return x.IsRef() ? pair(x.RefId(), y.RefId()) : x == y;
  };
  auto sameValues = [&](const NrbfValues& x, const NrbfValues& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (!sameValue(x[i], y[i])) return false;
    }
    return true;
  };
  // Arrays may leave their last nulls unstored.
  auto sameElements = [&](const NrbfArray& x, const NrbfArray& y) {
    const std::size_t stored = std::max(x.elements.size(), y.elements.size());
    for (std::size_t i = 0; i < stored; ++i) {
      if (!sameValue(x.At(i), y.At(i))) return false;
    }
    return true;
  };

  if (!pair(a.root, b.root)) return false;
  while (!pending.empty()) {
    // Copied rather than bound by reference, because pop_front destroys the queued pair.
    const auto [x, y] = pending.front();
    pending.pop_front();
    const auto& ox = a.objects[x].body;
    const auto& oy = b.objects[y].body;
    // Equal variant indices are what let the std::get calls on oy below succeed without a check of
    // their own.
    if (ox.index() != oy.index()) return false;
    if (const auto* cx = std::get_if<NrbfClassObject>(&ox)) {
      const auto& cy = std::get<NrbfClassObject>(oy);
      // Classes are compared by content, as the same class may sit at different indices in the two
      // graphs.
      if (a.ClassOf(*cx) != b.ClassOf(cy) || !sameValues(cx->values, cy.values)) return false;
    } else if (const auto* ax = std::get_if<NrbfArray>(&ox)) {
      const auto& ay = std::get<NrbfArray>(oy);
      if (ax->element != ay.element || ax->shape != ay.shape || ax->lengths != ay.lengths) return false;
      if (!sameElements(*ax, ay)) return false;
    } else if (std::get<NrbfString>(ox) != std::get<NrbfString>(oy)) {
      return false;
    }
  }
  return true;
}

}  // namespace tr
