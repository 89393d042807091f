#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace tenring {

// Everything the command line can set. A flag left out keeps the default written here.
struct Options {
  bool headless = false;
  int frames = -1;        // -1: until the window closes (600 headless, 30 for a screenshot)
  double fixedDt = 0.0;   // 0: the real clock in a window, 1/60 otherwise
  std::string dataDir;    // empty: the platform's data folder
  std::string assetsDir;  // empty: found from the executable's own path
  std::uint64_t seed = 0;
  bool windowed = false;
  bool fullscreen = false;
  bool noVsync = false;
  std::optional<glm::ivec2> size;  // the window's or the screenshot's size
  std::string screenshot;
  std::string demo;   // a folder: the scripted tour, one screenshot a step
  std::string scene;  // a name or a build index; checked against the build list by SceneIndex
  std::optional<int> weapon;
  std::optional<int> fps;  // frame cap; 0 removes it; unset: the display's rate when vsync is off
  std::string exportSave;
  std::string importSave;
  std::string policyUrl;            // empty: the consent screen's own address
  std::string lang;                 // en, ru or zh; empty: from the desktop's locale
  std::string store;                // MI, VIVO or OPPO: the advert publisher's "platformName"; empty: none
  bool log = false;                 // keep the log on after the advert facade starts
  std::vector<std::string> clicks;  // buttons to click in turn, as NAME or NAME:ID (see ParseClick)
  std::string quitAt;               // a scene name or build index: quit at its first frame that takes input
};

// What parsing decided: go on (status < 0) or exit with `status`, printing `text` (help or version
// on standard output for status 0, one error line on standard error otherwise).
struct ParsedOptions {
  int status = -1;
  std::string text;
  bool proceed() const { return status < 0; }
};

// Reads the command line (args[0] is the program name). Every value is checked where its flag is
// declared, in Options.cpp; a bad one gives status 2 and one line naming the flag, what it accepts
// and what was given.
ParsedOptions ParseOptions(const std::vector<std::string>& args, Options& out);

// The build index of --scene's value, a name ("showcase" is scenes/showcase.json) or an index, in
// `buildList`; nullopt and `error` (one line naming the flag and what it accepts) when there is none.
// "show_edit" or "camo:2": a button's name and id, for --click; nullopt for anything else.
std::optional<std::pair<std::string, int>> ParseClick(const std::string& text);

// `flag` names the flag in the error.
std::optional<int> SceneIndex(const std::string& scene, const std::vector<std::string>& buildList,
                              std::string& error, const char* flag = "--scene");

}  // namespace tenring
