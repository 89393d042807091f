#pragma once
#include <filesystem>
#include <string>

namespace tr {

// Where the game keeps its files: overrideDir when not empty (the --data-dir flag), else
// $XDG_DATA_HOME/tenring, else $HOME/.local/share/tenring. A relative or empty $XDG_DATA_HOME is
// ignored, as the XDG base directory rules ask. The directory is created, with its parents, when
// missing; when that fails, opening a file in it reports the error.
std::filesystem::path DataDirectory(const std::string& overrideDir);

}  // namespace tr
