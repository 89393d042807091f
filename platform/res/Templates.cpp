/*
 * Builds object trees from JSON scene and template descriptions and makes copies of existing
 * trees. A Builder walks the JSON with Node and fills in the component fields with ReadFields,
 * keeping the first error as text. A template is built once as a staged prototype, which
 * LoadPrototype keeps in the shared cache; uses of it are copies of that prototype. Copying also
 * takes two passes: CloneTree makes the objects and components and records old-to-new pairs, then
 * CopyAll transfers the fields and uses those pairs to redirect references. AttachStaged comes
 * last, when a copy is complete.
 */
#include "platform/res/Templates.h"

#include <map>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/JsonFields.h"

namespace tr {
namespace {
using nlohmann::json;

struct TemplateCache {
  // The key is the path text as given, so two spellings of one path would make two prototypes.
  std::map<std::string, Ref<Object>, std::less<>> prototypes;
  std::set<std::string, std::less<>> loading;  // guards against a template that contains itself
};
// The first call also registers Templates::Clear as a reset hook. The static flag makes that
// happen once, however often the cache is used.
TemplateCache& Cache() {
  static TemplateCache cache;
  static bool hooked = [] {
    FrameHooks::Get().reset.push_back([] { Templates::Clear(); });
    return true;
  }();
  (void)hooked;
  return cache;
}

// Declared early because the two call each other: Node loads a prototype for a "template" key, and
// LoadPrototype runs a Builder of its own.
Loaded<Object*> LoadPrototype(std::string_view path);

// Builds one file's objects in two passes: first the tree with its components (so that every id
// exists), then the fields (so that references can point anywhere in the file).
class Builder {
 public:
  explicit Builder(std::string file) : file(std::move(file)) {}

  // parent == nullptr: a root of the scene being built, or a staged root when staged.
  Object* Node(const json& j, Transform* parent, bool staged, const std::string& at) {
    // Keeps the first error: after a failure, further calls build nothing.
    if (!error.empty()) return nullptr;
    if (!j.is_object()) return Fail(at + ": expected an object");
    const std::string name = j.value("name", std::string("Object"));
    const std::string where = at + " '" + name + "'";
    Object* o = nullptr;
    if (j.contains("template")) {
      if (!j["template"].is_string()) return Fail(where + " field 'template': expected a template path");
      auto proto = LoadPrototype(j["template"].get<std::string>());
      if (!proto) return Fail(where + ": " + proto.error);
      // The copy brings the template's own components and children, and the keys below add to them
      // or override its properties. Its name is replaced only when the JSON gives one; the default
      // "Object" would otherwise wipe out the template's name.
      o = Clone(**proto.value, parent, staged);
      if (j.contains("name")) o->SetName(name);
    } else {
      Engine& engine = Engine::Get();
      // A parent takes precedence over staged: children of a staged root are created under that
      // root, and the staged flag matters here just for an object without a parent.
      o = parent   ? engine.CreateObject(name, parent)
          : staged ? engine.CreateStagedObject(name)
                   : engine.CreateObject(name, nullptr);
    }
    static const std::set<std::string, std::less<>> KEYS = {"id",         "name",     "tag",      "layer",
                                                            "active",     "position", "rotation", "scale",
                                                            "components", "children", "template"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!KEYS.contains(it.key())) return Fail(where + ": unknown key '" + it.key() + "'");
    // Pose, tag, layer and active state are set before components are added, so a component joins
    // an object that already has them.
    if (!ReadProps(j, *o, where)) return nullptr;
    if (j.contains("id")) {
      if (!j["id"].is_string()) return Fail(where + " field 'id': expected a string");
      // emplace leaves an existing entry alone and returns false in second, which exposes the
      // duplicate. Ids from a template's file stay in that file's Builder, so they neither clash
      // with these nor can be referenced from here.
      if (!ids.objects.emplace(j["id"].get<std::string>(), o).second)
        return Fail(where + ": duplicate id '" + j["id"].get<std::string>() + "'");
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) return Fail(where + " field 'components': expected a list");
      for (size_t i = 0; i < j["components"].size(); ++i) {
        const json& cj = j["components"][i];
        const std::string cat = where + " components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          return Fail(cat + ": expected {\"type\": \"ComponentType\", ...}");
        const std::string type = cj["type"].get<std::string>();
        for (auto it = cj.begin(); it != cj.end(); ++it)
          if (it.key() != "type" && it.key() != "id" && it.key() != "enabled" && it.key() != "fields")
            return Fail(cat + " " + type + ": unknown key '" + it.key() + "'");
        auto made = ComponentRegistry::Create(type);
        if (!made) return Fail(cat + ": unknown component type '" + type + "'");
        Component* c = o->AddComponentOwned(std::move(made));
        if (cj.contains("enabled")) {
          if (!cj["enabled"].is_boolean())
            return Fail(cat + " " + type + " field 'enabled': expected true or false");
          c->SetEnabled(cj["enabled"].get<bool>());
        }
        if (cj.contains("id")) {
          if (!cj["id"].is_string()) return Fail(cat + " field 'id': expected a string");
          if (!ids.components.emplace(cj["id"].get<std::string>(), c).second)
            return Fail(cat + ": duplicate id '" + cj["id"].get<std::string>() + "'");
        }
        // Stores a pointer into the JSON document, not a copy, so the document must outlive
        // ReadFields. Reading is put off because a field may name an id that appears further on in
        // the file.
        if (cj.contains("fields")) pending.push_back({c, &cj["fields"], cat + " " + type});
        // Components without "fields" are listed as well, since their defaults may also fail the
        // authoring check.
        built.push_back({c, cat + " " + type});
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) return Fail(where + " field 'children': expected a list");
      for (size_t i = 0; i < j["children"].size(); ++i)
        if (!Node(j["children"][i], &o->transform(), staged, where + " children[" + std::to_string(i) + "]"))
          return nullptr;
    }
    return o;
  }

  // Runs after the last Node call, when the id tables are complete. It fills the fields of all
  // pending components before asking any component for its AuthoringError, so that check sees
  // final values even in other components. The first error ends it.
  bool ReadFields() {
    for (auto& p : pending) {
      // The check passed to the reader loads the named template, so a broken template path can be
      // reported while the referring file is being built instead of at the first copy.
      JsonFieldReader reader(*p.fields, &ids, file + ": " + p.where,
                             [](const std::string& path) { return LoadPrototype(path).error; });
      p.component->Fields(reader);
      reader.Finish();
      if (!reader.error().empty()) {
        error = reader.error();
        return false;
      }
    }
    for (auto& [component, where] : built) {
      if (std::string why = component->AuthoringError(); !why.empty()) {
        error = file + ": " + where + ": " + why;
        return false;
      }
    }
    return true;
  }

  static Object* Clone(const Object& src, Transform* parent, bool staged);

  std::string file;
  std::string error;

 private:
  // A component whose fields wait for the second pass, with the place to name in errors.
  struct Pending {
    Component* component;
    const json* fields;
    std::string where;
  };

  // Returns nullptr so that callers can report and leave in one statement. An earlier message is
  // kept, as it is closest to the cause.
  Object* Fail(const std::string& message) {
    if (error.empty()) error = file + ": " + message;
    return nullptr;
  }

  // Applies the keys that are present and returns false after the first malformed one. Missing
  // keys leave the object as it is, which lets a template copy keep the template's values.
  bool ReadProps(const json& j, Object& o, const std::string& where) {
    // A missing key counts as success and leaves out untouched, so the caller's current value is
    // written back.
    auto vec = [&](const char* key, glm::vec3& out) {
      if (!j.contains(key)) return true;
      const json& v = j[key];
      if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        Fail(where + " field '" + key + "': expected [x, y, z]");
        return false;
      }
      out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
      return true;
    };
    Transform& t = o.transform();
    // Starts from the current values: with only "position": [1, 2, 3] given, p becomes (1, 2, 3)
    // while s keeps the scale it had.
    glm::vec3 p = t.localPosition(), r = t.localEulerAngles(), s = t.localScale();
    const bool hasRotation = j.contains("rotation");
    if (!vec("position", p) || !vec("rotation", r) || !vec("scale", s)) return false;
    t.SetLocalPosition(p);
    // Rotation is written only when given, because turning a quaternion into Euler angles and back
    // can change it slightly.
    if (hasRotation) t.SetLocalEulerAngles(r);
    t.SetLocalScale(s);
    if (j.contains("tag")) {
      // Fail returns a pointer, so the comma expression discards it and yields false for this bool
      // function.
      if (!j["tag"].is_string()) return Fail(where + " field 'tag': expected a string"), false;
      o.SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      if (!j["layer"].is_number_integer()) return Fail(where + " field 'layer': expected an integer"), false;
      o.SetLayer(j["layer"].get<int>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return Fail(where + " field 'active': expected true or false"), false;
      o.SetActive(j["active"].get<bool>());
    }
    return true;
  }

  JsonIds ids;
  std::vector<Pending> pending;
  std::vector<std::pair<Component*, std::string>>
      built;  // every component made, and where, for the authoring check
};

// ---- copying ----

struct CopyMap {
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;
};

// Gathers a component's fields in visiting order. The values refer to the fields themselves, so
// writing through them changes the component, which must stay alive meanwhile.
class FieldCollector final : public FieldVisitor {
 public:
  std::vector<FieldValue> fields;
  void Visit(std::string_view, FieldValue f) override { fields.push_back(f); }
};

void CopyValue(FieldValue to, FieldValue from, const CopyMap* map);

// Pairs the fields of both sides by position, not by name, so both visits must produce the same
// order. If one side has more fields, the surplus is left alone.
void CopyAll(const std::function<void(FieldVisitor&)>& visitTo,
             const std::function<void(FieldVisitor&)>& visitFrom, const CopyMap* map) {
  FieldCollector to, from;
  visitTo(to);
  visitFrom(from);
  for (size_t i = 0; i < to.fields.size() && i < from.fields.size(); ++i)
    CopyValue(to.fields[i], from.fields[i], map);
}

// Copies one field according to its kind, calling itself for list elements and going through
// CopyAll for structs. With a null map, references keep their original targets.
void CopyValue(FieldValue to, FieldValue from, const CopyMap* map) {
  // std::get below would throw if the two sides held different kinds, so such a pair is skipped.
  if (to.index() != from.index()) return;
  std::visit(
      [&](auto&& t) {
        using F = std::decay_t<decltype(t)>;
        const F& f = std::get<F>(from);
        if constexpr (std::is_pointer_v<F>) {
          *t = *f;
        } else if constexpr (std::is_same_v<F, EnumField>) {
          t.set(t.value, f.get(f.value));
        } else if constexpr (std::is_same_v<F, ObjectRefField>) {
          // If a tree holds A and B and a field of A refers to B, the copy's field gets the new B.
          // A reference to an object outside the tree isn't found in the map and stays on that
          // object. An empty reference stays empty.
          Object* target = f.ref->Get();
          if (map && target)
            if (auto it = map->objects.find(target); it != map->objects.end()) target = it->second;
          *t.ref = target ? target->Self() : Ref<Object>();
        } else if constexpr (std::is_same_v<F, ComponentRefField>) {
          Component* target = f.get(f.ref);
          if (map && target)
            if (auto it = map->components.find(target); it != map->components.end()) target = it->second;
          t.assign(t.ref, target);
        } else if constexpr (std::is_same_v<F, TemplateField>) {
          *t.path = *f.path;
        } else if constexpr (std::is_same_v<F, AssetField>) {
          t.copy(t.ref, f.ref);
        } else if constexpr (std::is_same_v<F, StructField>) {
          CopyAll([&](FieldVisitor& v) { t.visit(t.value, v); },
                  [&](FieldVisitor& v) { f.visit(f.value, v); }, map);
        } else if constexpr (std::is_same_v<F, ListField>) {
          const size_t n = f.size(f.list);
          // The target list takes the source's length before its elements are addressed, since at
          // needs existing elements and resizing could move them.
          t.resize(t.list, n);
          for (size_t i = 0; i < n; ++i) CopyValue(t.at(t.list, i), f.at(f.list, i), map);
        }
      },
      static_cast<FieldValue::variant&>(to));
}

// Copies the structure depth first and leaves the fields for later, filling map and pairs as it
// goes. Component references can point forward in the tree, so they can't be redirected until this
// has returned for the root.
Object* CloneTree(const Object& src, Transform* parent, bool staged, CopyMap& map,
                  std::vector<std::pair<Component*, Component*>>& pairs) {
  Engine& engine = Engine::Get();
  Object* o = parent   ? engine.CreateObject(src.name(), parent)
              : staged ? engine.CreateStagedObject(src.name())
                       : engine.CreateObject(src.name(), nullptr);
  o->SetTag(src.tag());
  o->SetLayer(src.layer());
  o->SetActive(src.activeSelf());
  o->transform().SetLocalPose(src.transform().localPosition(), src.transform().localRotation());
  o->transform().SetLocalScale(src.transform().localScale());
  map.objects[&src] = o;
  for (const auto& c : src.components()) {
    auto made = ComponentRegistry::CreateLike(*c);
    if (!made) {
      LogError("Cannot copy component of unregistered type on '" + src.name() + "'.");
      // The rest of the tree is still copied, without this component.
      continue;
    }
    made->SetEnabled(c->enabled());
    Component* copy = o->AddComponentOwned(std::move(made));
    map.components[c.get()] = copy;
    pairs.emplace_back(copy, c.get());
  }
  for (int i = 0; i < src.transform().childCount(); ++i)
    CloneTree(src.transform().GetChild(i)->object(), &o->transform(), staged, map, pairs);
  return o;
}

// A staged copy (no hooks yet) of src, with references inside the tree pointing into the copy.
Object* StagedCopy(const Object& src) {
  CopyMap map;
  std::vector<std::pair<Component*, Component*>> pairs;
  Object* root = CloneTree(src, nullptr, true, map, pairs);
  // By now the map covers the whole tree, so each reference can be redirected whatever the order
  // of objects.
  for (auto& pair : pairs) {
    Component* to = pair.first;
    Component* from = pair.second;
    CopyAll([to](FieldVisitor& v) { to->Fields(v); }, [from](FieldVisitor& v) { from->Fields(v); }, &map);
  }
  return root;
}

Object* Builder::Clone(const Object& src, Transform* parent, bool staged) {
  Object* copy = StagedCopy(src);
  // Only a staged root without a parent is left unattached; that is the case of a template whose
  // own root is a copy of another template.
  if (parent || !staged) Engine::Get().AttachStaged(copy, parent);
  return copy;
}

// Returns the cached prototype for path, or builds and caches it. Failures aren't cached, so a
// later call tries again.
Loaded<Object*> LoadPrototype(std::string_view path) {
  auto& cache = Cache();
  // An entry whose Ref no longer yields an object is treated as missing, and the template is built
  // again.
  if (auto it = cache.prototypes.find(path); it != cache.prototypes.end() && it->second)
    return {it->second.Get(), {}};
  // If a.json uses b.json and b.json uses a.json, loading holds both when a.json is requested the
  // second time. The error then travels back through both Builders, each adding its own place in
  // front.
  if (cache.loading.contains(path))
    return {std::nullopt, std::string(path) + ": the template contains itself"};
  auto j = Assets::ReadJson(path);
  if (!j) return {std::nullopt, j.error};
  if (!j.value->is_object() || !j.value->contains("root"))
    return {std::nullopt, std::string(path) + ": expected a template {\"root\": {object}}"};
  // The mark stays through ReadFields too, because template fields can also lead back here.
  cache.loading.emplace(path);
  Builder b{std::string(path)};
  Object* root = b.Node((*j.value)["root"], nullptr, true, "root");
  if (root) b.ReadFields();
  // The path is a string_view, and set::erase takes such a key directly only from C++23 on, hence
  // the find.
  cache.loading.erase(cache.loading.find(path));
  if (!b.error.empty()) {
    // A prototype that failed while reading its fields is destroyed at once and never reaches the
    // cache.
    if (root) Engine::Get().DestroyNow(root);
    return {std::nullopt, b.error};
  }
  cache.prototypes[std::string(path)] = root->Self();
  return {root, {}};
}
}  // namespace

std::string Templates::BuildScene(Scene& scene, const std::string& path) {
  (void)scene;
  auto j = Assets::ReadJson(path);
  if (!j) return j.error;
  return BuildSceneFromJson(*j.value, path);
}

std::string Templates::BuildSceneFromJson(const json& description, const std::string& file) {
  if (!description.is_object() || !description.contains("objects") || !description["objects"].is_array())
    return file + ": expected a scene {\"name\": ..., \"objects\": [...]}";
  // One Builder serves all root objects, so ids must be unique across the scene and a reference
  // may cross from one root to another.
  Builder b{file};
  for (size_t i = 0; i < description["objects"].size() && b.error.empty(); ++i)
    b.Node(description["objects"][i], nullptr, false, "objects[" + std::to_string(i) + "]");
  if (b.error.empty()) b.ReadFields();
  return b.error;
}

Loaded<bool> Templates::Preload(std::string_view path) {
  auto p = LoadPrototype(path);
  if (!p) return {std::nullopt, p.error};
  return {true, {}};
}

Object* Templates::Instantiate(std::string_view path, Transform* parent, bool keepLocalPose) {
  auto proto = LoadPrototype(path);
  if (!proto) {
    LogError("Cannot copy template: " + proto.error);
    return nullptr;
  }
  // The pose is reset while the copy is still staged, so it is already in place when the copy is
  // attached.
  Object* copy = StagedCopy(**proto.value);
  if (!keepLocalPose) {
    copy->transform().SetLocalPose(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    copy->transform().SetLocalScale(glm::vec3(1.f));
  }
  Engine::Get().AttachStaged(copy, parent);
  return copy;
}

Object* Templates::Instantiate(const Object& original, Transform* parent, bool worldPositionStays) {
  // Read before the attach, so nothing that happens during it can change the pose to restore.
  const glm::vec3 worldPos = original.transform().position();
  const glm::quat worldRot = original.transform().rotation();
  Object* copy = StagedCopy(original);
  Engine::Get().AttachStaged(copy, parent);
  // Done after attaching, because the local pose that gives this world pose depends on the parent.
  // Scale isn't compensated: the copy keeps the original's local scale.
  if (worldPositionStays) copy->transform().SetPositionAndRotation(worldPos, worldRot);
  return copy;
}

void Templates::Clear() {
  auto& cache = Cache();
  cache.prototypes.clear();
  cache.loading.clear();
}

// Passes no map, so references are copied as they are, including those to the source's own object.
void CopyFields(Component& to, Component& from) {
  CopyAll([&](FieldVisitor& v) { to.Fields(v); }, [&](FieldVisitor& v) { from.Fields(v); }, nullptr);
}

}  // namespace tr
