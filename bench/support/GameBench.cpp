/*
 * Sets up the engine, its devices and the game's content for a benchmark, and steps and times its
 * frames. GameDevices reports a failed window or renderer through error instead of throwing, so a
 * drawing caller checks it before using the renderer. StoredGame runs headless and lends its own
 * store out as the main one while it lives. Both change process-wide state such as the log and the
 * asset root, which their order of setup and teardown has to respect.
 */
#include "bench/support/GameBench.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/GameRegistry.h"
#include "platform/core/Log.h"
#include "platform/res/Assets.h"
#include "platform/res/Templates.h"
#include "platform/ui/Screen.h"
#include "progress/Setting.h"

namespace tenring::bench {

GameDevices::GameDevices(bool draw) {
  tr::Log::SetStderr(false);
  tr::ui::Screen::Reset();
  engine = std::make_unique<tr::Engine>(tr::EngineConfig{.headless = !draw, .fixedDeltaTime = 1.0 / 60.0});
  input = std::make_unique<tr::Input>();
  events = std::make_unique<tr::ui::EventSystem>();
  physics = std::make_unique<tr::PhysicsWorld>();
  audio = std::make_unique<tr::AudioDevice>(tr::AudioDeviceConfig{.silent = true});
  RegisterGameComponents();
  tr::Assets::SetRoot(TENRING_SOURCE_DIR "/assets");
  // Cleared first, so that a second GameDevices in the same process does not add to the roots of
  // the one before.
  tr::Assets::ClearGeneratedRoots();
  tr::Assets::AddGeneratedRoot(TENRING_GENERATED_ASSETS);
  // An unreadable list leaves error empty; the engine is just given none.
  if (auto list = tr::Assets::ReadBuildList()) engine->SetBuildList(*list.value);
  engine->SetSceneBuilder(tr::Templates::BuildScene);
  if (draw) {
    tr::WindowConfig wc;
    wc.hidden = true;
    wc.vsync = false;
    std::string why;
    window = tr::Window::Open(wc, why);
    if (!window) {
      error = "no GL context: " + why;
      return;
    }
    renderer = std::make_unique<tr::GLRenderer>(*window, glm::ivec2(1280, 720));
    // Init writes its reason into error. Dropping the renderer then means that a non-null one has
    // been initialised.
    if (!renderer->Init(error)) renderer.reset();
  }
}

// Spelled out because default destruction, in reverse order of declaration, would close the window
// before the audio, physics and engine were gone.
GameDevices::~GameDevices() {
  renderer.reset();
  audio.reset();
  physics.reset();
  events.reset();
  input.reset();
  engine.reset();
  window.reset();  // the GL context outlives every object that holds a GL resource
  tr::Log::SetStderr(true);
}

int GameDevices::BuildIndex(std::string_view stem) const {
  return engine->BuildIndexOf(stem);
}

int GameDevices::LiveObjects() const {
  int n = 0;
  engine->VisitObjects(true, [&](const tr::Object&) {
    ++n;
    return true;
  });
  return n;
}

// Collects first and destroys afterwards, so that the set of objects does not change while it is
// being visited.
void GameDevices::DestroyWhere(const std::function<bool(const tr::Object&)>& pick) {
  std::vector<tr::Object*> picked;
  engine->VisitObjects(true, [&](const tr::Object& o) {
    if (pick(o)) picked.push_back(const_cast<tr::Object*>(&o));
    return true;
  });
  for (auto* o : picked) tr::DestroyNow(o);
}

// Steps of 2, 4 and 6 ms give a mean of 4 and a worst of 6. Counting objects happens after the
// clock is read, so it adds nothing to a frame's time. A countAt outside 1 to `frames` leaves
// liveAtCount at 0.
FrameRun RunFrames(GameDevices& game, int frames, int countAt) {
  FrameRun run;
  double total = 0.0;
  for (int f = 1; f <= frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    game.engine->Step();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    run.worstMs = std::max(run.worstMs, ms);
    total += ms;
    if (f == countAt) run.liveAtCount = game.LiveObjects();
  }
  run.meanMs = frames > 0 ? total / frames : 0.0;
  return run;
}

StoredGame::StoredGame() {
  tr::Log::SetStderr(false);
  engine = std::make_unique<tr::Engine>(tr::EngineConfig{.headless = true});
  RegisterGameComponents();
  tr::Assets::SetRoot(TENRING_SOURCE_DIR "/assets");
  tr::PrefsStore::SetMain(&store);
  setting = tr::CreateObject("Setting")->AddComponent<Setting>();
  setting->db.path = "data/data_base.json";
  setting->db.asset = tr::AssetCache::Get<DataBase>(setting->db.path);
  // The base constructor has already set ok from opening the store; a missing catalogue can clear
  // it but not hide a failed open.
  ok = ok && setting->db;
}

// Hands over the last writes and withdraws the main-store pointer while the store still exists.
// The base destructor runs after this body, closing the store and removing its directory.
StoredGame::~StoredGame() {
  store.EndFrame();
  tr::PrefsStore::SetMain(nullptr);
  engine.reset();
  tr::Log::SetStderr(true);
}

}  // namespace tenring::bench
