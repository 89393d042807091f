/*
 * Turns resource paths into files and reads them as text, JSON or the build list. FindRoot only
 * searches and reports; SetRoot has to be given its result before the first read, because until
 * then paths resolve against the working directory. Every read goes through Resolve, and failures
 * come back as the error half of Loaded, which ReadJson and ReadBuildList pass up unchanged.
 */
#include "platform/res/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace tr {
namespace fs = std::filesystem;
namespace {
// A static inside the function is built on first use, so the root can be set even while other
// globals are still being constructed.
fs::path& RootPath() {
  static fs::path root;
  return root;
}
std::vector<fs::path>& GeneratedRoots() {
  static std::vector<fs::path> roots;
  return roots;
}
}  // namespace

Loaded<fs::path> Assets::FindRoot(std::string_view flagValue, std::string_view executablePath) {
  // The error_code overload makes an unreadable or missing path count as "not a folder" instead of
  // throwing.
  auto isRoot = [](const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
  };
  // A folder named explicitly must exist: a bad value is an error and does not fall through to the
  // next source, so a typo cannot pick other assets unnoticed.
  if (!flagValue.empty()) {
    fs::path p(flagValue);
    if (isRoot(p)) return {fs::absolute(p), {}};
    return {std::nullopt, "asset folder not found: " + p.string() + " (given by --assets)"};
  }
  if (const char* env = std::getenv("TENRING_ASSETS"); env && *env) {
    fs::path p(env);
    if (isRoot(p)) return {fs::absolute(p), {}};
    return {std::nullopt, "asset folder not found: " + p.string() + " (given by TENRING_ASSETS)"};
  }
  std::error_code ec;
  // If this fails it yields an empty path, and the loop below is then skipped.
  fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
  fs::path dir = exe.parent_path();
  // Tries five folders at most: for /a/b/c/bin/game these are /a/b/c/bin, /a/b/c, /a/b, /a and /.
  for (int up = 0; up <= 4 && !dir.empty(); ++up) {
    // Requiring build.json here passes over an unrelated folder that happens to be called
    // "assets".
    if (isRoot(dir / "assets") && fs::exists(dir / "assets" / "scenes" / "build.json", ec))
      return {dir / "assets", {}};
    // The filesystem root is its own parent, so climbing ends there.
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return {std::nullopt,
          "asset folder not found beside " + exe.string() + "; give it with --assets DIR or TENRING_ASSETS"};
}

void Assets::SetRoot(fs::path root) {
  RootPath() = std::move(root);
}
const fs::path& Assets::Root() {
  return RootPath();
}
void Assets::AddGeneratedRoot(fs::path root) {
  auto& roots = GeneratedRoots();
  // Adding a folder twice keeps its first place in the search order.
  if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(std::move(root));
}
void Assets::ClearGeneratedRoots() {
  GeneratedRoots().clear();
}

fs::path Assets::Resolve(std::string_view path) {
  fs::path main = RootPath() / fs::path(path);
  if (GeneratedRoots().empty()) return main;
  std::error_code ec;
  if (fs::exists(main, ec)) return main;
  for (const auto& root : GeneratedRoots())
    if (fs::path p = root / fs::path(path); fs::exists(p, ec)) return p;
  // A path found nowhere still gets the root's location, so read errors name the authored place.
  return main;
}

bool Assets::Exists(std::string_view path) {
  std::error_code ec;
  return fs::is_regular_file(Resolve(path), ec);
}

Loaded<std::string> Assets::ReadText(std::string_view path) {
  std::ifstream in(Resolve(path), std::ios::binary);
  if (!in) return {std::nullopt, "cannot read " + Resolve(path).string()};
  std::ostringstream buffer;
  // An empty file is a successful read of an empty string; ReadJson then reports it as malformed.
  buffer << in.rdbuf();
  return {buffer.str(), {}};
}

Loaded<nlohmann::json> Assets::ReadJson(std::string_view path) {
  auto text = ReadText(path);
  if (!text) return {std::nullopt, text.error};
  try {
    return {nlohmann::json::parse(*text.value), {}};
  } catch (const nlohmann::json::parse_error& e) {
    return {std::nullopt,
            std::string(path) + ": byte " + std::to_string(e.byte) + ": malformed JSON (" + e.what() + ")"};
  }
}

Loaded<std::vector<std::string>> Assets::ReadBuildList() {
  auto json = ReadJson("scenes/build.json");
  if (!json) return {std::nullopt, json.error};
  const auto& j = *json.value;
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    return {std::nullopt, "scenes/build.json: expected an object with an array \"scenes\" of scene paths"};
  std::vector<std::string> paths;
  // One entry of the wrong kind rejects the whole list, since skipping it would shift the build
  // index of every later scene.
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& entry = j["scenes"][i];
    if (!entry.is_string())
      return {std::nullopt,
              "scenes/build.json: scenes[" + std::to_string(i) + "]: expected a scene path string"};
    paths.push_back(entry.get<std::string>());
  }
  return {std::move(paths), {}};
}

}  // namespace tr
