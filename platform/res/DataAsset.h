#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/res/Assets.h"

namespace tr {

// An authored data asset (catalogues, settings, lists): one JSON file {"type": T, "fields": {...}}
// shared by everyone who refers to it, for the run of the app.
class DataAsset {
 public:
  virtual ~DataAsset() = default;
  virtual void Fields(FieldVisitor& f) { (void)f; }
  // Asked once the fields are read: a non-empty text says what breaks the authored content, and
  // the file is rejected with it (as a component's AuthoringError rejects a scene).
  virtual std::string AuthoringError() const { return {}; }
  const std::string& path() const { return assetPath; }

 private:
  friend class AssetCache;
  std::string assetPath;
};

class AssetCache {
 public:
  using Factory = std::function<std::unique_ptr<DataAsset>()>;
  template <class T>
  static void Register(std::string typeName) {
    AddType(std::move(typeName), [] { return std::unique_ptr<DataAsset>(std::make_unique<T>()); });
  }
  static void AddType(std::string typeName, Factory factory);
  // Loads once and returns the shared instance; errors name the file and the field.
  static Loaded<std::shared_ptr<DataAsset>> Load(std::string_view path);
  template <class T>
  static std::shared_ptr<T> Get(std::string_view path) {
    auto loaded = Load(path);
    return loaded ? std::dynamic_pointer_cast<T>(*loaded.value) : nullptr;
  }
  // Adds an asset made in code (tests, generated content) under a path.
  static void Put(std::string path, std::shared_ptr<DataAsset> asset);
  static void Clear();
};

// A field that refers to a data asset by path.
template <class T>
class AssetRef {
 public:
  std::string path;
  std::shared_ptr<T> asset;

  T* get() const { return asset.get(); }
  T* operator->() const { return asset.get(); }
  T& operator*() const { return *asset; }
  explicit operator bool() const { return asset != nullptr; }
};

template <class T>
FieldValue MakeField(AssetRef<T>& ref) {
  return AssetField{&ref, &ref.path,
                    [](void* p, std::string& error) {
                      auto* r = static_cast<AssetRef<T>*>(p);
                      if (r->path.empty()) {
                        r->asset.reset();
                        return true;
                      }
                      auto loaded = AssetCache::Load(r->path);
                      if (!loaded) {
                        error = loaded.error;
                        return false;
                      }
                      r->asset = std::dynamic_pointer_cast<T>(*loaded.value);
                      if (!r->asset) {
                        error = "asset " + r->path + " is not of the expected type";
                        return false;
                      }
                      return true;
                    },
                    [](void* to, const void* from) {
                      *static_cast<AssetRef<T>*>(to) = *static_cast<const AssetRef<T>*>(from);
                    }};
}

}  // namespace tr
