#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tenring {

// Where the game's content is, however the executable was started.
struct AssetFolders {
  std::filesystem::path root;                    // the authored assets (scenes/build.json inside)
  std::vector<std::filesystem::path> generated;  // content made at build time (the sounds)
};

// The executable's own file, symlinks resolved: /proc/self/exe, else `argv0` made absolute.
std::filesystem::path ExecutablePath(const char* argv0);

// The asset folder: `flagValue` (--assets) or $TENRING_ASSETS when given, and nothing else then;
// otherwise an "assets" folder beside `executable` or up to four levels above it (a build folder
// inside the source tree), then the installed layout beside it (PREFIX/bin/tenring with
// PREFIX/share/tenring/assets, so a moved install still works), then `sourceAssets` (the tree this
// build came from: any build folder, a copied binary), then `installedAssets` (the configured
// install prefix). A folder counts only when it holds scenes/build.json. False and `error` (one
// line) when none does.
bool FindAssets(const std::string& flagValue, const std::filesystem::path& executable,
                const std::filesystem::path& sourceAssets, const std::filesystem::path& installedAssets,
                const std::filesystem::path& buildGenerated, AssetFolders& out, std::string& error);

}  // namespace tenring
