// Whole-frame and content costs of the engine, in a release build.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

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

// From process start to exit of `tenring ARGS --frames 1`: start-up, the first frame and shutdown.
void RunOneFrameProcess(benchmark::State& state, std::vector<std::string> args) {
  const std::string exe = TENRING_EXE;
  const std::string data = (std::filesystem::temp_directory_path() / "tenring-bench-data").string();
  args.insert(args.begin(), exe);
  for (const char* a : {"--frames", "1", "--data-dir"}) args.emplace_back(a);
  args.push_back(data);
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

void BM_HeadlessOneFrameProcess(benchmark::State& state) {
  RunOneFrameProcess(state, {"--headless"});
}

// The first frame on screen: a window, its GL context, the shaders and the workbench's textures.
void BM_WindowedOneFrameProcess(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  RunOneFrameProcess(state, {"--windowed"});
}
BENCHMARK(BM_WindowedOneFrameProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeadlessOneFrameProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
