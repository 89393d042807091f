/*
 * Searches an object tree by name and places fresh copies under a parent at a neutral local pose;
 * both spawnObj overloads end in Place, which passes a failed copy on as nullptr.
 */
#include "progress/VLab.h"

namespace tenring {
namespace {
tr::Object* Place(tr::Object* copy, tr::Transform* parent) {
  if (!copy) return nullptr;
  tr::Transform& t = copy->transform();
  // Reparenting comes before the scale and pose, which are relative to the parent.
  if (parent && t.parent() != parent) t.SetParent(parent, false);
  t.SetLocalScale(glm::vec3(1.f));
  t.SetLocalPose(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  return copy;
}
}  // namespace

tr::Object* VLab::findChildObj(tr::Transform* trans, std::string_view name) {
  if (!trans) return nullptr;
  tr::Object* found = nullptr;
  trans->object().VisitTree(true, [&](const tr::Object& o) {
    if (o.name() != name) return true;
    found = const_cast<tr::Object*>(&o);
    // Stops at the first match, so a later namesake can't replace it.
    return false;
  });
  return found;
}

tr::Object* VLab::spawnObj(const tr::TemplateRef& obj, tr::Transform* parent) {
  return Place(tr::Templates::Instantiate(obj, parent), parent);
}

tr::Object* VLab::spawnObj(const tr::Object& obj, tr::Transform* parent) {
  return Place(tr::Templates::Instantiate(obj, parent), parent);
}

}  // namespace tenring
