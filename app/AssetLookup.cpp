/*
 * Finds the game's content by working outwards from the executable's path. FindAssets settles the
 * generated folder first, independently of the rest, then takes the first acceptable root.
 */
#include "app/AssetLookup.h"

#include <cstdlib>
#include <system_error>

#include "platform/res/Assets.h"

namespace tenring {
namespace fs = std::filesystem;

fs::path ExecutablePath(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return exe;
  // weakly_canonical accepts trailing parts that do not exist, where canonical would fail.
  return fs::weakly_canonical(fs::absolute(argv0 ? argv0 : "", ec), ec);
}

namespace {
// An empty path is refused first, since joining it would give a relative scenes/build.json and
// test the current directory.
bool HoldsAssets(const fs::path& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_regular_file(dir / "scenes" / "build.json", ec);
}
}  // namespace

bool FindAssets(const std::string& flagValue, const fs::path& executable, const fs::path& sourceAssets,
                const fs::path& installedAssets, const fs::path& buildGenerated, AssetFolders& out,
                std::string& error) {
  out = {};
  const char* env = std::getenv("TENRING_ASSETS");
  // A variable set to nothing counts as not given, so the fallback folders are still tried.
  const bool given = !flagValue.empty() || (env && *env);
  // A build folder keeps its sounds beside the executable's folder (BUILD/app/tenring and
  // BUILD/generated-assets); the configured one serves a copied binary.
  const fs::path exeDir = executable.parent_path();
  // At most one folder is taken, and out.generated may be filled even when the function returns
  // false.
  for (const fs::path& generated : {exeDir.parent_path() / "generated-assets", buildGenerated}) {
    std::error_code ec;
    if (!generated.empty() && fs::is_directory(generated, ec)) {
      out.generated.push_back(generated);
      break;
    }
  }
  auto found = tr::Assets::FindRoot(flagValue, executable.string());
  if (found || given) {
    if (!found) {
      error = found.error;
      return false;
    }
    out.root = *found.value;
    return true;
  }
  // For /opt/game/bin/tenring the first candidate is /opt/game/share/tenring/assets.
  for (const fs::path& candidate :
       {exeDir.parent_path() / "share" / "tenring" / "assets", sourceAssets, installedAssets}) {
    if (HoldsAssets(candidate)) {
      out.root = candidate;
      return true;
    }
  }
  error = "asset folder not found for " + executable.string() + " (looked beside it, in " +
          sourceAssets.string() + " and in " + installedAssets.string() +
          "); give it with --assets DIR or TENRING_ASSETS";
  return false;
}

}  // namespace tenring
