/*
 * Turns the command line into an Options record, or into an exit code with a text to print.
 * DeclareFlags binds each flag to a field through the Flags helpers, and CLI11 runs those bindings
 * during the parse; a refused value is thrown as a ValidationError and caught in ParseOptions. The
 * bindings hold references to the record, so it must outlive the parse. Scene names are only
 * stored then, and SceneIndex resolves them once the build list is known.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/net/HttpRequest.h"

namespace tenring {
namespace {

// The value as typed, made safe to print on one line: long values are cut, control bytes shown as '?'.
std::string Quoted(const std::string& value) {
  constexpr size_t MAX_SHOWN = 40;
  // The limit includes the dots: a value of 41 bytes or more shows its first 37 and "...", 40 in
  // all.
  std::string shown = value.size() > MAX_SHOWN ? value.substr(0, MAX_SHOWN - 3) + "..." : value;
  // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
  // there, fall below 0x20 and turn into '?'.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return "'" + shown + "'";
}

// A bound as a person writes it ("0.0001", "1e+06"), never std::to_string's fixed digits.
std::string Number(double v) {
  // The longest %g result for a finite double has 13 characters, as in -1.79769e+308, so the
  // buffer has room to spare.
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The number must fill the whole text: "12x" stops at the x and is refused, as are a leading space
// or plus sign and a value too big for Int. On false, out may still have been written ("12x"
// leaves 12 in it).
template <class Int>
bool ParseWhole(const std::string& text, Int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// from_chars also reads "inf" and "nan", hence isfinite. A NaN would otherwise pass the callers'
// range checks, because both v < lo and v > hi are false for it.
bool ParseReal(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
  return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

// Declares the flags. Each valued flag is read as text and checked by its own parser, so that every
// refusal is one line in one form: "--flag expects WHAT, not 'VALUE'". Adding a flag is one line in
// DeclareFlags below, with one of these helpers (or Value for a new kind) and a field in Options.
class Flags {
 public:
  explicit Flags(CLI::App& cli) : cli(cli) {}

  // The general form: `accept` stores the value and returns true, or returns false to refuse it.
  CLI::Option* Value(const std::string& name, const std::string& expects, const std::string& help,
                     std::function<bool(const std::string&)> accept) {
    // The callback copies name, expects and accept, because it runs in cli.parse, after this
    // call's arguments are gone. What accept itself captures by reference must live as long.
    auto* option = cli.add_option_function<std::string>(
        name,
        [name, expects, accept](const std::string& value) {
          if (!accept(value))
            throw CLI::ValidationError(name + " expects " + expects + ", not " + Quoted(value));
        },
        help);
    return option;
  }

  CLI::Option* Switch(const std::string& name, bool& field, const std::string& help) {
    return cli.add_flag(name, field, help);
  }

  // A whole number in [lo, hi], into an int or a std::optional<int>.
  template <class Field>
  CLI::Option* Whole(const std::string& name, Field& field, int lo, int hi, const std::string& help,
                     const std::string& what = "a whole number") {
    // For --weapon 9 the pieces join up as "--weapon expects a weapon index from 0 to 7, not '9'".
    return Value(name, what + " from " + std::to_string(lo) + " to " + std::to_string(hi), help,
                 [&field, lo, hi](const std::string& text) {
                   // Read wider than int so that the cast follows the range check: 3000000000
                   // parses here and is then refused by v > hi.
                   long long v = 0;
                   if (!ParseWhole(text, v) || v < lo || v > hi) return false;
                   field = static_cast<int>(v);
                   return true;
                 })
        ->type_name("N");
  }

  // Needs no range check of its own: for an unsigned type from_chars accepts no minus sign, and it
  // reports 18446744073709551616, one past the maximum, as out of range.
  CLI::Option* Unsigned64(const std::string& name, std::uint64_t& field, const std::string& help) {
    return Value(name,
                 "a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max()),
                 help, [&field](const std::string& text) { return ParseWhole(text, field); })
        ->type_name("N");
  }

  CLI::Option* Real(const std::string& name, double& field, double lo, double hi, const std::string& what,
                    const std::string& help) {
    return Value(name, what + " from " + Number(lo) + " to " + Number(hi), help,
                 [&field, lo, hi](const std::string& text) {
                   double v = 0;
                   if (!ParseReal(text, v) || v < lo || v > hi) return false;
                   field = v;
                   return true;
                 })
        ->type_name("X");
  }

  // Any text but the empty one (a path, a name).
  CLI::Option* Text(const std::string& name, std::string& field, const std::string& what,
                    const std::string& help) {
    return Value(name, what, help,
                 [&field](const std::string& text) {
                   // Refusing empty text lets an empty field mean that the flag was not given,
                   // which is how SceneIndex reads it.
                   if (text.empty()) return false;
                   field = text;
                   return true;
                 })
        ->type_name("TEXT");
  }

  CLI::Option* Size(const std::string& name, std::optional<glm::ivec2>& field, int lo, int hi,
                    const std::string& help) {
    const std::string range = std::to_string(lo) + " and " + std::to_string(hi);
    return Value(name, "WIDTHxHEIGHT, each between " + range + ", for example 1280x720", help,
                 [&field, lo, hi](const std::string& text) {
                   // "1280x720" splits at position 4 into 1280 and 720. Only the first x splits,
                   // so "1280x720x2" leaves "720x2" as the height, which ParseWhole refuses, as it
                   // does the empty width of "x720".
                   const auto x = text.find_first_of("xX");
                   if (x == std::string::npos) return false;
                   int w = 0, h = 0;
                   if (!ParseWhole(text.substr(0, x), w) || !ParseWhole(text.substr(x + 1), h)) return false;
                   if (w < lo || h < lo || w > hi || h > hi) return false;
                   field = glm::ivec2(w, h);
                   return true;
                 })
        ->type_name("WxH");
  }

 private:
  CLI::App& cli;
};

void DeclareFlags(CLI::App& cli, Options& o) {
  Flags f(cli);
  f.Switch("--headless", o.headless, "Run without a window or audio device (fixed frame time)");
  f.Whole("--frames", o.frames, 0, 100'000'000,
          "Run this many frames, then quit (default: until the window closes)");
  f.Real("--fixed-dt", o.fixedDt, 0.0001, tr::Time::MAX_DELTA, "a frame time in seconds",
         "Fixed frame time in seconds (headless default 1/60)");
  f.Text("--data-dir", o.dataDir, "a folder", "Where progress and settings are saved");
  f.Text("--assets", o.assetsDir, "a folder", "The asset folder (default: found from the executable)");
  f.Unsigned64("--seed", o.seed, "Seed of the random generator");
  // The pointer is kept so that --fullscreen can exclude this flag. Giving both is a CLI11 parse
  // error, which ParseOptions returns as code 2; the two save flags below work the same way.
  auto* windowed = f.Switch("--windowed", o.windowed, "Start in a window (the default)");
  f.Switch("--fullscreen", o.fullscreen, "Start fullscreen (F11 or Alt+Enter toggles)")->excludes(windowed);
  f.Size("--size", o.size, 16, 16384,
         "Window size, or the screenshot's size, as WIDTHxHEIGHT (default 1280x720)");
  f.Switch("--no-vsync", o.noVsync, "Draw as fast as possible instead of at the display's rate");
  f.Whole("--fps", o.fps, 0, 1000,
          "Cap frames per second; 0 removes the cap (default: the display's rate when vsync is off)",
          "frames per second (0: no cap)");
  f.Text("--screenshot", o.screenshot, "a PNG file path",
         "Render --frames frames offscreen (fixed frame time) and save the last as this PNG");
  f.Text("--demo", o.demo, "a folder",
         "Drive the game through every screen, panel and range, saving a screenshot of each here");
  f.Text("--scene", o.scene, "a scene name or build index",
         "Start in this scene, by name or build index (default: build index 0)");
  f.Whole("--weapon", o.weapon, 0, 7, "The weapon chosen at start, 0 to 7 (default 0)", "a weapon index");
  auto* exportSave = f.Text("--export-save", o.exportSave, "a file path",
                            "Write what is saved in the data directory to this JSON file, then quit");
  f.Text("--import-save", o.importSave, "a file path",
         "Check this JSON save file and write it into the data directory's store, then quit")
      ->excludes(exportSave);
  // The consent screen's page, for tests and for anyone who hosts the pages elsewhere.
  f.Value("--policy-url", "an http:// or https:// address", "Load the privacy policy page from this address",
          [&o](const std::string& url) {
            // HttpRequest's own rule decides which addresses pass, so the flag has no second list
            // of schemes to keep in step.
            if (!tr::net::HttpRequest::IsAllowedUrl(url)) return false;
            o.policyUrl = url;
            return true;
          })
      ->type_name("URL");
  f.Value("--lang", "en, ru or zh", "Language of the game's texts (default: from the locale)",
          [&o](const std::string& lang) {
            if (lang != "en" && lang != "ru" && lang != "zh") return false;
            o.lang = lang;
            return true;
          })
      ->type_name("LANG");
  f.Value("--store", "MI, VIVO or OPPO", "The app store the advert publisher reports (default: none)",
          [&o](const std::string& store) {
            if (store != "MI" && store != "VIVO" && store != "OPPO") return false;
            o.store = store;
            return true;
          })
      ->type_name("STORE");
  f.Switch("--log", o.log, "Keep the log on for the whole run (also TENRING_LOG=1)");
  f.Value("--click", "NAME or NAME:ID, comma-separated (for example show_edit or camo:2)",
          "Click these buttons in turn, half a second apart; for screenshots and scripted runs",
          [&o](const std::string& list) {
            // Gathered in a local list first, so one bad name refuses the whole value and leaves
            // o.clicks as it was.
            std::vector<std::string> clicks;
            // For "show_edit,camo:2" the comma is at 9, so the second piece starts at 10 and runs
            // to the end. A trailing or doubled comma yields an empty piece, which ParseClick
            // refuses.
            for (size_t at = 0;;) {
              const size_t comma = list.find(',', at);
              clicks.push_back(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
              if (!ParseClick(clicks.back())) return false;
              if (comma == std::string::npos) break;
              at = comma + 1;
            }
            o.clicks.insert(o.clicks.end(), clicks.begin(), clicks.end());
            return true;
          })
      ->type_name("NAMES");
  f.Text("--quit-at", o.quitAt, "a scene name or build index",
         "Quit at the first frame on which this scene is up and takes input (for start-up timings)");
}

}  // namespace

// "show_edit" or "camo:2": a button's name and id.
std::optional<std::pair<std::string, int>> ParseClick(const std::string& text) {
  const auto colon = text.find(':');
  // Without a colon, find gives npos and substr takes the whole text as the name; the id is then
  // 0.
  const std::string name = text.substr(0, colon);
  if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
    return std::nullopt;
  if (colon == std::string::npos) return std::pair{name, 0};
  const std::string id = text.substr(colon + 1);
  // These checks keep stoi from throwing: six characters reach 999999 at most, well inside int. A
  // minus may stand only in front, so "-1" passes while "1-2", "--1" and a lone "-" do not. A
  // second colon, as in "camo:2:3", fails the character check.
  if (id.empty() || id.size() > 6 || id.find_first_not_of("-0123456789") != std::string::npos ||
      id.find('-', 1) != std::string::npos || id == "-")
    return std::nullopt;
  return std::pair{name, std::stoi(id)};
}

ParsedOptions ParseOptions(const std::vector<std::string>& args, Options& out) {
  CLI::App cli{"Tenring: a shooting-range game.", "tenring"};
  cli.set_version_flag("--version", std::string("tenring ") + TENRING_VERSION);
  cli.footer(
      "Environment: TENRING_ADS=instant|fail|off makes every rewarded video succeed at once, fail at once, "
      "or be refused (no adverts shown); TENRING_LOG=1 is --log.");
  // The fields are written while the parse runs, so after a refusal out may already hold the
  // values of flags handled earlier.
  DeclareFlags(cli, out);
  // CLI11 takes a vector of arguments in reverse order, without the program's name: {"tenring",
  // "--frames", "60"} becomes {"60", "--frames"}. With no arguments at all nothing is subtracted,
  // as there is no name to leave out.
  std::vector<std::string> rest(args.rbegin(), args.rend() - (args.empty() ? 0 : 1));
  // The other three exceptions derive from ParseError, so it has to be caught last. A
  // ValidationError already names the flag and what it expects; the remaining errors get the hint
  // about --help added.
  try {
    cli.parse(rest);
  } catch (const CLI::CallForHelp&) {
    return {0, cli.help()};
  } catch (const CLI::CallForVersion&) {
    return {0, std::string("tenring ") + TENRING_VERSION + "\n"};
  } catch (const CLI::ValidationError& e) {
    return {2, e.what()};
  } catch (const CLI::ParseError& e) {
    return {2, std::string(e.what()) + " (tenring --help lists the options)"};
  }
  return {};
}

// A number is tried before a name: with three scenes "2" is the index 2, while "3" is out of range
// and gets a second chance as a scene's name. An empty scene gives 0 without a look at the build
// list.
std::optional<int> SceneIndex(const std::string& scene, const std::vector<std::string>& buildList,
                              std::string& error, const char* flag) {
  if (scene.empty()) return 0;
  const int count = static_cast<int>(buildList.size());
  long long index = -1;
  if (ParseWhole(scene, index) && index >= 0 && index < count) return static_cast<int>(index);
  if (const int named = tr::Engine::FindBuildIndex(buildList, scene); named >= 0) return named;
  std::string names;
  for (const auto& path : buildList)
    names += (names.empty() ? "" : ", ") + std::filesystem::path(path).stem().string();
  // The flag comes from the caller because --scene and --quit-at both take a scene, and the
  // message has to name the one that was typed.
  error = std::string(flag) + " expects a scene of scenes/build.json (" + names +
          ") or a build index from 0 to " + std::to_string(count - 1) + ", not " + Quoted(scene);
  return std::nullopt;
}

}  // namespace tenring
