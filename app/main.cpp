#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/GameRegistry.h"
#include "app/StoreSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/res/Assets.h"
#include "platform/res/Templates.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;
  double fixedDt = 0.0;
  std::string dataDir;
  std::string assetsDir;
  std::uint64_t seed = 0;
};

// One line to standard error and status 2: how tenring reports bad input and bad content.
int Fail(const std::string& message) {
  std::fprintf(stderr, "tenring: error: %s\n", message.c_str());
  return 2;
}

int CountObjects() {
  int n = 0;
  tr::Engine::Get().VisitObjects(true, [&](const tr::Object&) {
    ++n;
    return true;
  });
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  CLI::App cli{"Tenring: a shooting-range game.", "tenring"};
  cli.set_version_flag("--version", std::string("tenring ") + TENRING_VERSION);
  cli.add_flag("--headless", opt.headless, "Run without a window or audio device (fixed frame time)");
  cli.add_option("--frames", opt.frames, "Run this many frames, then quit")->check(CLI::NonNegativeNumber);
  cli.add_option("--fixed-dt", opt.fixedDt, "Fixed frame time in seconds (headless default 1/60)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", opt.dataDir, "Where progress and settings are saved");
  cli.add_option("--assets", opt.assetsDir, "The asset folder (default: found beside the executable)");
  cli.add_option("--seed", opt.seed, "Seed of the random generator");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "tenring: error: %s\n\n%s", e.what(), cli.help().c_str());
    return 2;
  }

  auto root = tr::Assets::FindRoot(opt.assetsDir, argv[0]);
  if (!root) return Fail(root.error);
  tr::Assets::SetRoot(*root.value);
  auto buildList = tr::Assets::ReadBuildList();
  if (!buildList) return Fail(buildList.error);
  if (buildList.value->empty()) return Fail("scenes/build.json lists no scenes");

  // Until the window arrives every run is headless, at a fixed frame time.
  tr::EngineConfig config;
  config.headless = true;
  config.fixedDeltaTime = opt.fixedDt > 0 ? opt.fixedDt : 1.0 / 60.0;
  config.seed = opt.seed;
  tr::Engine engine(config);
  tenring::RegisterGameComponents();
  tr::Input input;
  tenring::StoreSystem store;
  if (auto error = store.Open(opt.dataDir); !error.empty())
    tr::LogError("Progress cannot be saved this run: " + error);
  engine.SetBuildList(*buildList.value);
  engine.SetSceneBuilder(tr::Templates::BuildScene);

  // The first scene's errors end the run with one line, said below.
  tr::Log::SetStderr(false);
  auto load = engine.LoadScene(0);
  tr::Log::SetStderr(true);
  if (!load->error().empty()) return Fail(load->error());

  const int frames = opt.frames >= 0 ? opt.frames : 600;
  engine.StepFrames(frames);
  engine.Quit();

  tr::Scene* scene = engine.GetActiveScene();
  std::printf("tenring: %lld frames, %.2f s of game time, scene '%s', %d objects\n",
              static_cast<long long>(tr::Time::frameCount()), tr::Time::time(),
              scene ? scene->name().c_str() : "(none)", CountObjects());
  return 0;
}
