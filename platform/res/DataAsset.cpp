/*
 * Loads data assets from JSON and shares one instance per path. Load looks in the cache, then
 * reads the file, picks a factory by its "type", fills the new object through a JsonFieldReader
 * and stores it only once every check has passed. Types must be added before a file that names
 * them is loaded.
 */
#include "platform/res/DataAsset.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/res/JsonFields.h"

namespace tr {
namespace {
// The transparent comparator std::less<> lets find take a string_view without building a string.
struct Cache {
  std::map<std::string, AssetCache::Factory, std::less<>> types;
  std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> assets;
};
Cache& TheCache() {
  static Cache cache;
  // Hooks Clear into the frame reset list exactly once, on first use of the cache. The callback
  // only runs later, when this static is already initialised.
  static bool hooked = [] {
    FrameHooks::Get().reset.push_back([] { AssetCache::Clear(); });
    return true;
  }();
  (void)hooked;
  return cache;
}
}  // namespace

void AssetCache::AddType(std::string typeName, Factory factory) {
  TheCache().types[std::move(typeName)] = std::move(factory);
}

Loaded<std::shared_ptr<DataAsset>> AssetCache::Load(std::string_view path) {
  auto& cache = TheCache();
  // Assets added with Put are found here too, so their paths need no file.
  if (auto it = cache.assets.find(path); it != cache.assets.end()) return {it->second, {}};
  auto j = Assets::ReadJson(path);
  if (!j) return {std::nullopt, j.error};
  const auto& doc = *j.value;
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
    return {std::nullopt,
            std::string(path) + ": expected a data asset {\"type\": \"AssetType\", \"fields\": {...}}"};
  const std::string type = doc["type"].get<std::string>();
  auto factory = cache.types.find(type);
  if (factory == cache.types.end())
    return {std::nullopt, std::string(path) + ": unknown asset type '" + type + "'"};
  std::shared_ptr<DataAsset> asset = factory->second();
  asset->assetPath = std::string(path);
  // Static, so the reader can refer to it without a copy; a file without "fields" keeps the type's
  // defaults.
  static const nlohmann::json NO_FIELDS = nlohmann::json::object();
  // With no id table (nullptr), a {"ref": ...} field in a data asset is always an error; null is
  // still accepted.
  JsonFieldReader reader(doc.contains("fields") ? doc["fields"] : NO_FIELDS, nullptr,
                         std::string(path) + ": " + type);
  asset->Fields(reader);
  // Has to follow Fields, which marks the known names; before it, each key would be reported as
  // unknown.
  reader.Finish();
  if (!reader.error().empty()) return {std::nullopt, reader.error()};
  if (std::string why = asset->AuthoringError(); !why.empty())
    return {std::nullopt, std::string(path) + ": " + type + ": " + why};
  cache.assets[std::string(path)] = asset;
  return {asset, {}};
}

// The asset must not be null. It replaces any earlier one at that path, though holders of the old
// instance keep it.
void AssetCache::Put(std::string path, std::shared_ptr<DataAsset> asset) {
  asset->assetPath = path;
  TheCache().assets[std::move(path)] = std::move(asset);
}

// Registered types survive; only instances are dropped, and the next Load of a path makes a new
// one.
void AssetCache::Clear() {
  TheCache().assets.clear();
}

}  // namespace tr
