#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <vector>

namespace tr {

class Component;
class Scene;

// Names a component looks up in content: the button it listens to, the text it writes, the clip
// it plays. A missing one would only make the component quietly do nothing, so each scene is
// checked when it finishes loading.
//
// Whoever owns a kind of name registers it with AddKind, saying how to tell whether the loaded
// content carries a name of that kind; a component type declares the names it wants with Declare.
// The engine registers no kind itself. At the end of a scene load every component of that scene
// (inactive ones included) is checked against everything loaded at that moment, so another
// loaded scene, or an object kept across loads, may carry the name. Each name missing is one
// warning line per component type:
//   Scene 'workbench': GameMode wants a button named 'reload_fire', and none is loaded
class RequiredNames {
 public:
  struct Need {
    std::string kind;  // as registered with AddKind
    std::string name;
  };
  using Needs = std::vector<Need>;
  // Whether the loaded content carries a name. A probe is made afresh for every scene check and only
  // for the kinds that check asks about, so it may gather what is loaded once and answer from that.
  using Probe = std::function<bool(std::string_view name)>;

  // noun is how the warning names the kind, article included: "a button", "an animation event".
  // Registering a kind again replaces it.
  static void AddKind(std::string kind, std::string noun, std::function<Probe()> makeProbe);

  // The names every component of type T wants. One declaration per type: declaring again replaces it.
  template <class T>
  static void Declare(Needs needs) {
    Set(typeid(T), [needs = std::move(needs)](const Component&, Needs& out) {
      out.insert(out.end(), needs.begin(), needs.end());
    });
  }
  // Names that depend on the component's own fields (a clip named in one, say).
  template <class T>
  static void DeclareFromFields(std::function<void(const T&, Needs&)> needsOf) {
    Set(typeid(T), [needsOf = std::move(needsOf)](const Component& c, Needs& out) {
      needsOf(static_cast<const T&>(c), out);
    });
  }

  // The engine calls it once a scene has finished loading: one walk of the scene, and one probe
  // for each kind asked about.
  static void CheckScene(const Scene& scene);

  // A probe answering from names gathered at once.
  static Probe Among(std::unordered_set<std::string> names);
  // A kind whose names are one string field of every loaded instance of a tracked type
  // (tr::Tracked): AddKind("button", "a button", AmongLoaded(&VButton::nameObject)).
  template <class T>
  static std::function<Probe()> AmongLoaded(std::string T::*field) {
    return [field] {
      std::unordered_set<std::string> names;
      for (const T* t : T::Loaded()) names.insert(t->*field);
      return Among(std::move(names));
    };
  }

  // Forgets every kind and declaration.
  static void Clear();

 private:
  using NeedsOf = std::function<void(const Component&, Needs&)>;
  static void Set(std::type_index type, NeedsOf needsOf);
};

}  // namespace tr
