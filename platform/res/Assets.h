#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

namespace tr {

// The result of reading a resource: the value, or an error that names the path.
template <class T>
struct Loaded {
  std::optional<T> value;
  std::string error;
  explicit operator bool() const { return value.has_value(); }
};

// Resources by path, relative to the asset root ("scenes/build.json", "sound/click").
class Assets {
 public:
  // The asset root: the flag's value, else $TENRING_ASSETS, else an "assets" folder beside the
  // executable or up to four levels above it. Returns an error when none exists.
  static Loaded<std::filesystem::path> FindRoot(std::string_view flagValue, std::string_view executablePath);
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // Content made at build time (the synthesised sounds) lives outside the authored tree; these
  // folders are looked in, in the order added, when a path is not under the root.
  static void AddGeneratedRoot(std::filesystem::path root);
  static void ClearGeneratedRoots();
  // The file under the root, else under the first generated root that has it, else the root's.
  static std::filesystem::path Resolve(std::string_view path);
  static bool Exists(std::string_view path);

  static Loaded<std::string> ReadText(std::string_view path);
  // Parses a JSON file; a syntax error names the file and the byte offset.
  static Loaded<nlohmann::json> ReadJson(std::string_view path);
  // The scene paths of scenes/build.json, in build-index order.
  static Loaded<std::vector<std::string>> ReadBuildList();
};

}  // namespace tr
