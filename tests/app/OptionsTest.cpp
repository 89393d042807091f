/*
 * Checks how command line words become an Options value, and how a scene given by name or number
 * becomes an index into the build list. Parsing returns a status and a text beside the filled
 * options: 2 with a one-line message for a refusal, 0 for help and version, and otherwise a result
 * that lets the program proceed. Resolving a scene is a separate step, because it needs the build
 * list: the parser takes any non-empty scene text, and SceneIndex refuses unknown ones later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace tenring {
namespace {

// Puts a program name in front, as a real argument list has, so the tests write only the flags.
// The list is taken by value, so the insertion does not touch the caller's copy.
ParsedOptions Parse(std::vector<std::string> args, Options& out) {
  args.insert(args.begin(), "tenring");
  return ParseOptions(args, out);
}

// Every refusal is one line that names the flag and what it accepts, whatever was typed.
TEST(Options, EveryBadValueGivesOneLineNamingTheFlagAndItsRange) {
  struct Case {
    std::vector<std::string> args;
    std::string says;  // a fragment of the line
  };
  // Many rows sit just outside a limit: weapon 8, 1001 frames per second, or a seed of 2 to the
  // power 64, one more than 64 bits hold. Others overflow the number type, like 1e999, or carry
  // trailing characters, like 12x. Hexadecimal is refused as well. The last rows cover an unknown
  // flag, a flag without its value, and two flags that exclude each other.
  const Case cases[] = {
      {{"--frames", "-3"}, "--frames expects a whole number from 0 to 100000000, not '-3'"},
      {{"--frames", "12x"}, "--frames expects a whole number from 0 to 100000000, not '12x'"},
      {{"--frames", "99999999999999999999999"}, "--frames expects a whole number from 0 to 100000000"},
      {{"--frames", ""}, "--frames expects"},
      {{"--fixed-dt", "nan"}, "--fixed-dt expects a frame time in seconds from 0.0001 to 0.1, not 'nan'"},
      {{"--fixed-dt", "inf"}, "--fixed-dt expects a frame time in seconds from 0.0001 to 0.1"},
      {{"--fixed-dt", "1000"}, "--fixed-dt expects a frame time in seconds from 0.0001 to 0.1, not '1000'"},
      {{"--fixed-dt", "1e308"}, "not '1e308'"},
      {{"--fixed-dt", "1e999"}, "not '1e999'"},
      {{"--fixed-dt", "0"}, "--fixed-dt expects"},
      {{"--fixed-dt", "0x10"}, "--fixed-dt expects"},
      {{"--weapon", "8"}, "--weapon expects a weapon index from 0 to 7, not '8'"},
      {{"--weapon", "-1"}, "--weapon expects a weapon index from 0 to 7"},
      {{"--fps", "1001"}, "--fps expects frames per second (0: no cap) from 0 to 1000, not '1001'"},
      {{"--fps", "60.5"}, "--fps expects"},
      {{"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--seed", "18446744073709551616"}, "--seed expects a whole number from 0 to 18446744073709551615"},
      {{"--size", "1280"},
       "--size expects WIDTHxHEIGHT, each between 16 and 16384, for example 1280x720, not '1280'"},
      {{"--size", "8x8"}, "--size expects WIDTHxHEIGHT"},
      {{"--size", "1280x720x3"}, "--size expects WIDTHxHEIGHT"},
      {{"--size", "99999999999x720"}, "--size expects WIDTHxHEIGHT"},
      {{"--data-dir", ""}, "--data-dir expects a folder, not ''"},
      {{"--screenshot", ""}, "--screenshot expects a PNG file path"},
      {{"--scene", ""}, "--scene expects a scene name or build index"},
      {{"--quit-at", ""}, "--quit-at expects a scene name or build index"},
      // Long or unprintable values are cut and masked, never echoed in full.
      {{"--frames", std::string(400, '9')}, "not '9999999999999999999999999999999999999...'"},
      {{"--frames", "1\x1b[2J"}, "not '1?[2J'"},
      {{"--bogus"}, "--bogus"},
      {{"--frames"}, "--frames"},
      {{"--windowed", "--fullscreen"}, "excludes"},
  };
  for (const auto& c : cases) {
    // New options for each row, so nothing left by one refusal can affect the next.
    Options o;
    const auto parsed = Parse(c.args, o);
    EXPECT_EQ(parsed.status, 2) << c.args[0];
    EXPECT_NE(parsed.text.find(c.says), std::string::npos)
        << "said: " << parsed.text << "\nwanted: " << c.says;
    EXPECT_EQ(parsed.text.find('\n'), std::string::npos) << "one line: " << parsed.text;
    // The limit holds even for the value of 400 digits, which shows that the text is cut before it
    // goes into the message.
    EXPECT_LT(parsed.text.size(), 200u) << parsed.text;
  }
}

TEST(Options, GoodValuesAreReadAndUnsetOnesKeepTheirDefaults) {
  Options o;
  // Several values sit exactly on a limit, such as 0.1 for the frame time and 7 for the weapon, so
  // the ranges include their ends. The size also accepts a capital X.
  const auto parsed = Parse(
      {"--frames", "0", "--fixed-dt", "0.1", "--weapon", "7", "--fps", "0", "--seed", "18446744073709551615",
       "--size", "640X480", "--scene", "showcase", "--headless", "--quit-at", "menu"},
      o);
  ASSERT_TRUE(parsed.proceed()) << parsed.text;
  EXPECT_EQ(o.frames, 0);
  EXPECT_DOUBLE_EQ(o.fixedDt, 0.1);
  EXPECT_EQ(o.weapon, 7);
  EXPECT_EQ(o.fps, 0);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.size, glm::ivec2(640, 480));
  EXPECT_EQ(o.scene, "showcase");
  EXPECT_EQ(o.quitAt, "menu");
  EXPECT_TRUE(o.headless);

  Options d;
  ASSERT_TRUE(Parse({}, d).proceed());
  // Without the flag the frame count is -1, which keeps it apart from an explicit 0. A user cannot
  // type -1, since negative counts are refused.
  EXPECT_EQ(d.frames, -1);
  EXPECT_FALSE(d.weapon || d.fps || d.size);
}

TEST(Options, HelpAndVersionEndWithStatusZero) {
  Options o;
  const auto help = Parse({"--help"}, o);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.text.find("--fps"), std::string::npos);
  const auto version = Parse({"--version"}, o);
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can only match at the very start, so this checks the
  // beginning of the text.
  EXPECT_EQ(version.text.rfind("tenring ", 0), 0u) << version.text;
}

TEST(Options, SceneIsANameOrAnIndexOfTheBuildList) {
  // A scene's name is its file name without folder and extension, so "sample" finds the second
  // entry, index 1. An empty text picks the first entry.
  const std::vector<std::string> list{"scenes/workbench.json", "scenes/sample.json", "scenes/showcase.json"};
  std::string error;
  EXPECT_EQ(SceneIndex("", list, error), 0);
  EXPECT_EQ(SceneIndex("2", list, error), 2);
  EXPECT_EQ(SceneIndex("sample", list, error), 1);
  // With three scenes the last index is 2, so "3" is one too many. "1.0" is neither a whole number
  // nor a scene name.
  for (const std::string bad : {"3", "99999999999", "-1", "nowhere", "1.0"}) {
    // Emptied each time, so a message left by the previous value cannot satisfy the check.
    error.clear();
    EXPECT_EQ(SceneIndex(bad, list, error), std::nullopt) << bad;
    EXPECT_NE(
        error.find("--scene expects a scene of scenes/build.json (workbench, sample, showcase) or a build "
                   "index from 0 to 2, not '" +
                   bad + "'"),
        std::string::npos)
        << error;
  }
  // Another flag that names a scene says its own name.
  EXPECT_EQ(SceneIndex("nowhere", list, error, "--quit-at"), std::nullopt);
  EXPECT_EQ(error.rfind("--quit-at expects a scene of scenes/build.json", 0), 0u) << error;
}

}  // namespace
}  // namespace tenring
