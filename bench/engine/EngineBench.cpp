// Whole-frame and content costs of the engine, in a release build.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "bench/support/BenchStore.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"
#include "platform/res/Templates.h"
#include "platform/routine/Routine.h"
#include "platform/rx/FrameSources.h"
#include "platform/rx/Subscription.h"
#include "platform/tween/TweenManager.h"

extern char** environ;

namespace {

struct Ticker : tr::Component {
  int ticks = 0;
  int tweened = 0;
  float value = 0.f;
  void OnUpdate() override { ++ticks; }
  void Fields(tr::FieldVisitor& f) override {
    f("ticks", ticks);
    f("value", value);
  }
};

tr::Routine WaitForever() {
  for (;;) co_await tr::NextFrame{};
}

// One frame with 1,000 updating components, 1,000 running tweens, 1,000 timers and 1,000 routines.
void BM_FrameWithThousandsOfEach(benchmark::State& state) {
  tr::Engine engine;
  std::vector<tr::rx::Subscription> timers;
  int fired = 0;
  for (int i = 0; i < 1000; ++i) {
    tr::Object* o = tr::CreateObject("o");
    auto* t = o->AddComponent<Ticker>();
    t->StartRoutine(WaitForever());
    tr::To<float>([t] { return t->value; }, [t](float v) { t->value = v; }, 1.f, 1e6f, o->LifeTokenOf());
    timers.push_back(
        tr::rx::Interval(0.5f + 0.001f * static_cast<float>(i)).Subscribe([&fired](auto) { ++fired; }));
  }
  engine.Step();
  for (auto _ : state) engine.Step();
  benchmark::DoNotOptimize(fired);
  for (auto& s : timers) s.Dispose();
}
BENCHMARK(BM_FrameWithThousandsOfEach)->Unit(benchmark::kMicrosecond);

// Copying a template of 100 objects (each with a component), including its activation.
void BM_CopyTemplateOf100Objects(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "tenring-bench-assets";
  fs::create_directories(root / "templates");
  nlohmann::json children = nlohmann::json::array();
  for (int i = 0; i < 99; ++i)
    children.push_back({{"name", "Part " + std::to_string(i)},
                        {"position", {i, 0, 0}},
                        {"components", {{{"type", "Ticker"}, {"fields", {{"value", i}}}}}}});
  nlohmann::json tpl = {
      {"root", {{"name", "Rack"}, {"components", {{{"type", "Ticker"}}}}, {"children", children}}}};
  std::ofstream(root / "templates" / "rack.json") << tpl.dump();
  tr::Assets::SetRoot(root);
  tr::ComponentRegistry::Register<Ticker>("Ticker");

  tr::Engine engine;
  if (!tr::Templates::Preload("templates/rack.json")) state.SkipWithError("template did not load");
  for (auto _ : state) {
    tr::Object* copy = tr::Templates::Instantiate("templates/rack.json");
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    tr::DestroyNow(copy);
    engine.Step();  // frees what was destroyed
    state.ResumeTiming();
  }
  fs::remove_all(root);
}
BENCHMARK(BM_CopyTemplateOf100Objects)->Unit(benchmark::kMicrosecond);

// Runs `tenring ARGS` once per iteration, from process start to its exit with status 0.
void RunProcess(benchmark::State& state, std::vector<std::string> args) {
  const std::string exe = TENRING_EXE;
  args.insert(args.begin(), exe);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start tenring");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("tenring failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

// From process start to exit of `tenring ARGS --frames 1`: start-up, the first frame and shutdown.
void RunOneFrameProcess(benchmark::State& state, std::vector<std::string> args) {
  const std::string data = (std::filesystem::temp_directory_path() / "tenring-bench-data").string();
  for (const char* a : {"--frames", "1", "--data-dir"}) args.emplace_back(a);
  args.push_back(data);
  RunProcess(state, std::move(args));
}

bool HasDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
  state.SkipWithError("no GL context: no display to open a window on");
  return false;
}

void BM_HeadlessOneFrameProcess(benchmark::State& state) {
  RunOneFrameProcess(state, {"--headless"});
}

// The first frame on screen: a window, its GL context, the shaders and the workbench's textures.
void BM_WindowedOneFrameProcess(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  RunOneFrameProcess(state, {"--windowed"});
}

// A player's start with the policy accepted, from process start to the menu's first frame that
// takes input: the consent scene going straight on, the loading scene loading the shop and the
// three ranges, then the menu (and the exit after it).
void BM_WindowedStartToMenuProcess(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  tr::bench::BenchStore data;
  data.store.SetInt("PrivacyPolicyAccepted", 1);
  if (!data.ok || !data.store.Close()) {
    state.SkipWithError("no store to start from");
    return;
  }
  RunProcess(state, {"--windowed", "--quit-at", "menu", "--data-dir", data.dir.string()});
}

double Fastest(const std::vector<double>& v) {
  return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}
BENCHMARK(BM_WindowedStartToMenuProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WindowedOneFrameProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlessOneFrameProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
