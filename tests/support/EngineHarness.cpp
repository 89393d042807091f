/*
 * Wires process-wide services (log, preferences, random numbers, assets, component types) to one
 * headless engine, and puts the log, preferences and random script back when it ends. Scenes can
 * load once the constructor has registered the component types and set the scene builder. Input
 * calls merely queue events; they take effect when Step runs a frame, so time moves under the
 * test's control. Drag, Click and the build list loaders step by themselves, while Press, Move,
 * Release and the key calls leave that to the caller.
 */
#include "tests/support/EngineHarness.h"

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/res/Assets.h"
#include "platform/res/Templates.h"
#include "platform/ui/UiComponents.h"

namespace tr::test {

EngineHarness::EngineHarness(HarnessOptions options) {
  Log::SetEnabled(true);
  Log::SetStderr(!options.quietLog);
  // The global store points at a member of this harness, so the destructor has to clear it before
  // that member dies.
  PrefsStore::SetMain(&prefs);
  EngineConfig config;
  config.headless = true;
  config.fixedDeltaTime = options.fixedDeltaTime;
  config.seed = options.seed;
  eng = std::make_unique<Engine>(config);
  // Scripted values are static and would otherwise carry over from an earlier user of Random.
  Random::ClearScript();
  in = std::make_unique<Input>();
  AudioDeviceConfig audioConfig;
  audioConfig.silent = true;
  audio = std::make_unique<AudioDevice>(audioConfig);
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  RegisterAudioComponents();
  RegisterAnimComponents();
  ui::RegisterUiComponents();
  const char* assets = std::getenv("TENRING_ASSETS");
  // A variable that is set but empty counts as unset, and the source tree's assets are used.
  Assets::SetRoot(assets && *assets ? assets : TENRING_SOURCE_DIR "/assets");
  Assets::ClearGeneratedRoots();
  Assets::AddGeneratedRoot(TENRING_GENERATED_ASSETS);
  // Without a readable list the engine keeps its own; a test can also set one itself later.
  if (auto list = Assets::ReadBuildList()) eng->SetBuildList(*list.value);
  eng->SetSceneBuilder(Templates::BuildScene);
}

EngineHarness::~EngineHarness() {
  ShutDown();
  Random::ClearScript();
  PrefsStore::SetMain(nullptr);
  Log::SetStderr(true);
  Log::SetEnabled(true);
}

// Resetting an empty pointer does nothing, so a derived harness may call this first and the base
// destructor again after it. In between, engine() and input() must not be used.
void EngineHarness::ShutDown() {
  audio.reset();
  in.reset();
  eng.reset();
}

int EngineHarness::BuildIndex(std::string_view name) const {
  return eng->BuildIndexOf(name);
}

Scene* EngineHarness::LoadScene(std::string_view name) {
  const int index = BuildIndex(name);
  return index < 0 ? nullptr : LoadScene(index);
}

Scene* EngineHarness::LoadScene(int buildIndex) {
  auto op = eng->LoadScene(buildIndex);
  // A load refused at once returns without running a frame. Otherwise the step below completes it,
  // and the scene can then be looked up.
  if (!op->error().empty()) return nullptr;
  Step();
  return eng->GetSceneByBuildIndex(buildIndex);
}

Scene* EngineHarness::LoadSceneJson(std::string_view json, std::string* error) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& e) {
    if (error) *error = "byte " + std::to_string(e.byte) + ": malformed JSON";
    return nullptr;
  }
  // value() throws on JSON that is not an object, such as an array, so those take the default
  // name.
  const std::string name = j.is_object() ? j.value("name", std::string("test")) : "test";
  return eng->LoadSceneNow(
      name, [&](Scene&) { return Templates::BuildSceneFromJson(j, "test scene"); }, LoadSceneMode::Single,
      error);
}

void EngineHarness::Step(int frames) {
  eng->StepFrames(frames);
}

void EngineHarness::StepSeconds(double seconds) {
  // The small subtraction absorbs rounding: 0.5 s at 1/60 should be 30 frames, but a quotient a
  // hair above 30 would round up to 31. A real fraction still counts, so 0.01 s (0.6 of a frame)
  // runs one.
  Step(static_cast<int>(std::ceil(seconds / eng->Config().fixedDeltaTime - 1e-9)));
}

int EngineHarness::ObjectsNamed(std::string_view name, bool includeInactive) const {
  int n = 0;
  eng->VisitObjects(includeInactive, [&](const Object& o) {
    n += o.name() == name ? 1 : 0;
    return true;
  });
  return n;
}

void EngineHarness::Press(int id, glm::vec2 p, bool touch) {
  in->QueuePointer({PointerEvent::Type::Down, id, p, {}, touch});
}
void EngineHarness::Release(int id, glm::vec2 p, bool touch) {
  in->QueuePointer({PointerEvent::Type::Up, id, p, {}, touch});
}
void EngineHarness::Move(int id, glm::vec2 p, bool touch) {
  in->QueuePointer({PointerEvent::Type::Move, id, p, {}, touch});
}

void EngineHarness::Drag(int id, glm::vec2 from, glm::vec2 to, int frames, bool touch) {
  Press(id, from, touch);
  Step();
  for (int i = 1; i <= frames; ++i) {
    // Starting at i = 1 avoids repeating the press point, and the last move lands on the target.
    // From 0 to 100 in 5 frames gives 20, 40, 60, 80, 100. With the press and release, the drag
    // takes frames + 2 steps.
    Move(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), touch);
    Step();
  }
  Release(id, to, touch);
  Step();
}

void EngineHarness::Click(int id, glm::vec2 p, bool touch) {
  Press(id, p, touch);
  Release(id, p, touch);
  Step();
}

void EngineHarness::KeyDown(Key key) {
  in->QueueKey(key, true);
}
void EngineHarness::KeyUp(Key key) {
  in->QueueKey(key, false);
}
void EngineHarness::TapKey(Key key) {
  KeyDown(key);
  KeyUp(key);
}

void EngineHarness::Seed(std::uint64_t seed) {
  Random::Seed(seed);
}
void EngineHarness::ScriptRandom(std::initializer_list<float> units) {
  Random::Script(units);
}

}  // namespace tr::test
