#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/AdEmpty.h"
#include "ads/AdsComponents.h"
#include "ads/AdsNames.h"
#include "ads/MobileAds.h"
#include "app/AssetLookup.h"
#include "app/Demo.h"
#include "app/GameRegistry.h"
#include "app/Options.h"
#include "app/SaveTool.h"
#include "app/StoreSystem.h"
#include "localisation/SystemLanguage.h"
#include "platform/audio/AudioDevice.h"
#include "platform/bridge/DesktopPublisher.h"
#include "platform/bridge/Messages.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/net/HttpRequest.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/res/Assets.h"
#include "platform/res/Templates.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameBase.h"
#include "progress/VButton.h"
#include "progress/VPreferences.h"
#include "shell/MainLoadingUnit.h"
#include "shell/PolicyManager.h"

namespace {

// The scene that starts the game, and the scenery it opens over.
constexpr const char* GAME_SCENE = "game";
constexpr const char* SHOP_SCENE = "shop";
// The range locations, loaded beside the shop and shown when the player goes to a range.
constexpr const char* RANGE_SCENES[] = {"range_0", "range_1", "range_2"};
// The camera a location carries for viewing it on its own, off unless the location starts alone.
constexpr const char* PREVIEW_CAMERA = "Preview Camera";
constexpr const char* CONSENT_SCENE = "consent";
constexpr const char* LOADING_SCENE = "loading";

// One line to standard error and status 2: how tenring reports bad input and bad content.
int Fail(const std::string& message) {
  std::fprintf(stderr, "tenring: error: %s\n", message.c_str());
  tr::LogDetail("error: " + message);  // the log file keeps it too
  return 2;
}

// Presses and releases the pointer on the middle of a button, as a player's click.
void ClickButton(tr::Input& input, const std::pair<std::string, int>& click) {
  tenring::VButton* b = tenring::VButton::GetButton(click.first, click.second);
  auto* rt = b ? b->GetComponent<tr::ui::RectTransform>() : nullptr;
  if (!rt) return;
  const glm::vec2 at = rt->LocalPointToScreenPoint(rt->rect().center());
  input.QueuePointer({tr::PointerEvent::Type::Down, 0, at});
  input.QueuePointer({tr::PointerEvent::Type::Up, 0, at});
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
  tenring::Options opt;
  {
    const auto parsed = tenring::ParseOptions(std::vector<std::string>(argv, argv + argc), opt);
    if (!parsed.proceed()) {
      if (parsed.status == 0)
        std::fputs(parsed.text.c_str(), stdout);
      else
        std::fprintf(stderr, "tenring: error: %s\n", parsed.text.c_str());
      return parsed.status;
    }
  }

  tenring::PolicyManager::urlOverride = opt.policyUrl;
  if (!opt.lang.empty()) tenring::SystemLanguages::SetOverride(tenring::SystemLanguages::FromFlag(opt.lang));

  // Adverts: what the desktop publisher answers, and whether the log outlives the facade's start.
  tr::bridge::PublisherConfig publisherConfig;
  publisherConfig.platformName = opt.store;
  publisherConfig.answerObject = tenring::AdsNames::FACADE_OBJECT;
  publisherConfig.answerMethod = tenring::AdsNames::RECEIVE_REWARD;
  publisherConfig.playerClass = tenring::AdsNames::PLAYER_CLASS;
  publisherConfig.activityField = tenring::AdsNames::CURRENT_ACTIVITY;
  publisherConfig.activityClass = tenring::AdsNames::ACTIVITY_CLASS;
  const char* adsEnv = std::getenv("TENRING_ADS");
  const char* logEnv = std::getenv("TENRING_LOG");
  const std::string logValue = logEnv ? logEnv : "";
  if (!tr::bridge::PublisherConfig::ParseRewards(adsEnv ? adsEnv : "", publisherConfig.rewards) ||
      (logValue != "" && logValue != "0" && logValue != "1")) {
    std::fprintf(stderr,
                 "tenring: error: TENRING_ADS must be instant, fail or off, and TENRING_LOG 0 or 1 "
                 "(see tenring --help)\n");
    return 2;
  }
  tenring::AdEmpty::keepLogging = opt.log || logValue == "1";
  tenring::mobileads::noFill = publisherConfig.rewards == tr::bridge::PublisherConfig::Rewards::Off;

  // The save tools touch only the store: no assets, window or engine.
  if (!opt.exportSave.empty()) return tenring::SaveTool::ExportCommand(opt.exportSave, opt.dataDir);
  if (!opt.importSave.empty()) return tenring::SaveTool::ImportCommand(opt.importSave, opt.dataDir);

  const glm::ivec2 size = opt.size.value_or(glm::ivec2(1280, 720));
  // The tour draws offscreen at a fixed frame time, as a screenshot does.
  const bool touring = !opt.demo.empty();
  const bool shooting = !opt.screenshot.empty() || touring;
  // A screenshot draws offscreen at a fixed frame time; --headless alone draws nothing.
  const bool windowed = !opt.headless && !shooting;

  // Every line of the run also goes to the log file; a game without one still plays.
  std::string logError;
  tr::LogFile logFile(tr::LogFile::DefaultPath(), logError);
  if (!logFile.open()) tr::LogWarning("no log file this run: " + logError);

  tenring::AssetFolders folders;
  std::string assetError;
  if (!tenring::FindAssets(opt.assetsDir, tenring::ExecutablePath(argv[0]), TENRING_SOURCE_ASSETS,
                           TENRING_INSTALLED_ASSETS, TENRING_GENERATED_ASSETS, folders, assetError))
    return Fail(assetError);
  tr::Assets::SetRoot(folders.root);
  tr::LogDetail("assets from " + folders.root.string());
  for (const auto& generated : folders.generated) tr::Assets::AddGeneratedRoot(generated);
  auto buildList = tr::Assets::ReadBuildList();
  if (!buildList) return Fail(buildList.error);
  if (buildList.value->empty()) return Fail("scenes/build.json lists no scenes");
  std::string sceneError;
  if (touring) {
    std::string demoError;
    if (!tenring::Demo::Prepare(opt.demo, demoError)) return Fail(demoError);
    if (opt.dataDir.empty()) opt.dataDir = (std::filesystem::path(opt.demo) / "data").string();
    opt.scene.clear();  // the tour starts where the player does
  }
  const auto firstScene = tenring::SceneIndex(opt.scene, *buildList.value, sceneError);
  if (!firstScene) return Fail(sceneError);
  std::optional<int> quitAt;
  if (!opt.quitAt.empty()) {
    quitAt = tenring::SceneIndex(opt.quitAt, *buildList.value, sceneError, "--quit-at");
    if (!quitAt) return Fail(sceneError);
  }
  // --quit-at's frame: its scene is up and a click would be taken.
  const auto done = [&quitAt] { return quitAt && tenring::MainLoadingUnit::Settled(*quitAt); };

  // A window measures real frame time unless told otherwise; everything else steps at a fixed one.
  tr::EngineConfig config;
  config.headless = !windowed;
  config.fixedDeltaTime = opt.fixedDt > 0 ? opt.fixedDt : windowed ? 0.0 : 1.0 / 60.0;
  config.seed = opt.seed;
  tr::Engine engine(config);
  tenring::RegisterGameComponents();
  tr::Input input;
  tr::ui::EventSystem events;  // after Input: it reads this frame's pointer events
  tr::PhysicsWorld physics;
  tr::AudioDeviceConfig audioConfig;
  audioConfig.silent = !windowed;
  tr::AudioDevice audio(audioConfig);
  tr::bridge::Messages bridgeMessages;  // the Java side's messages, delivered at the start of a frame
  tr::bridge::DesktopPublisher publisher(publisherConfig);

  std::unique_ptr<tr::Window> window;
  std::unique_ptr<tr::Renderer> renderer;
  std::unique_ptr<tr::SdlInput> devices;
  tr::GLRenderer* gl = nullptr;
  if (windowed || shooting) {
    tr::WindowConfig wc;
    // Offscreen runs draw into a framebuffer of their own: the hidden window only carries the context.
    wc.size = shooting ? glm::ivec2(64, 64) : size;
    wc.fullscreen = opt.fullscreen;
    wc.vsync = !opt.noVsync && !shooting;
    wc.hidden = shooting;
    std::string error;
    window = tr::Window::Open(wc, error);
    if (!window) {
      std::fprintf(stderr, "tenring: %s; run with --headless to play without one\n", error.c_str());
      return 1;
    }
    auto glRenderer = std::make_unique<tr::GLRenderer>(*window, shooting ? size : glm::ivec2(0));
    if (!glRenderer->Init(error)) {
      std::fprintf(stderr, "tenring: cannot draw: %s; run with --headless to play without drawing\n",
                   error.c_str());
      return 1;
    }
    gl = glRenderer.get();
    renderer = std::move(glRenderer);
  } else {
    renderer = std::make_unique<tr::NullRenderer>();
  }
  if (windowed) {
    devices = std::make_unique<tr::SdlInput>();
    devices->onToggleFullscreen = [&window] { window->ToggleFullscreen(); };
    input.SetBackend(devices.get());
  }
  tenring::StoreSystem store;
  if (auto opened = store.Open(opt.dataDir); !opened.ok) {
    if (opened.inUse) {
      std::fprintf(stderr, "tenring: %s; close it first\n", opened.error.c_str());
      return 1;
    }
    tr::LogError("Progress cannot be saved this run: " + opened.error);
  }
  // The four settings load (and write themselves back) before anything plays.
  tenring::VPreferences::soundEnabled();
  if (opt.weapon) tenring::GameBase::Shared()->choose = *opt.weapon;
  // The tour's player has accepted the policy: consent goes straight on to the loading scene.
  if (touring) tr::PrefsStore::Main().SetInt(tenring::PolicyManager::PREFS_KEY, 1);
  engine.SetBuildList(*buildList.value);
  engine.SetSceneBuilder(tr::Templates::BuildScene);

  // The road from consent and the loading scene brings the advert services with the loading scene;
  // a scene started on its own (tests, screenshots) gets them here.
  const std::string firstName =
      std::filesystem::path((*buildList.value)[static_cast<size_t>(*firstScene)]).stem().string();
  if (firstName != CONSENT_SCENE && firstName != LOADING_SCENE) tenring::CreateAdServices();

  // The first scene's errors end the run with one line, said below.
  tr::Log::SetStderr(false);
  auto load = engine.LoadScene(*firstScene);
  tr::Log::SetStderr(true);
  if (!load->error().empty()) return Fail(load->error());
  // A range location started on its own is seen through its own preview camera.
  if (std::find(std::begin(RANGE_SCENES), std::end(RANGE_SCENES), firstName) != std::end(RANGE_SCENES))
    load->completed.Connect([&engine, index = *firstScene](tr::AsyncOperation&) {
      if (tr::Scene* scene = engine.GetSceneByBuildIndex(index))
        for (tr::Object* root : scene->GetRootObjects())
          if (tr::Transform* preview = root->transform().FindDeep(PREVIEW_CAMERA))
            preview->object().SetActive(true);
    });
  // The game scene opens in edit mode over the shop's scenery, loaded beside it and made active;
  // the range locations load beside them, hidden until a range is chosen.
  std::vector<std::shared_ptr<tr::AsyncOperation>> sideLoads;
  std::string noShop;
  const std::optional<int> shopScene = tenring::SceneIndex(SHOP_SCENE, *buildList.value, noShop);
  if (std::filesystem::path((*buildList.value)[static_cast<size_t>(*firstScene)]).stem() == GAME_SCENE &&
      shopScene) {
    auto shopLoad = engine.LoadScene(*shopScene, tr::LoadSceneMode::Additive);
    if (!shopLoad->error().empty()) return Fail(shopLoad->error());
    shopLoad->completed.Connect([&engine, shop = *shopScene](tr::AsyncOperation&) {
      engine.SetActiveScene(engine.GetSceneByBuildIndex(shop));
    });
    sideLoads.push_back(shopLoad);
    for (const char* range : RANGE_SCENES) {
      std::string noRange;
      const std::optional<int> rangeScene = tenring::SceneIndex(range, *buildList.value, noRange);
      if (!rangeScene) continue;  // a build without this range: its entry warns when chosen
      auto rangeLoad = engine.LoadScene(*rangeScene, tr::LoadSceneMode::Additive);
      if (!rangeLoad->error().empty()) return Fail(rangeLoad->error());
      sideLoads.push_back(rangeLoad);
    }
  }

  if (touring) {
    tenring::Demo demo(
        opt.demo, input, [&engine] { engine.Step(); },
        [gl](const std::filesystem::path& file, std::string& error) {
          return gl->SaveFrame(file.string(), error);
        });
    const int status = demo.Run();
    engine.Quit();
    return status;
  }
  if (windowed) {
    // Until the window closes (Engine::Quit) or --frames are done; a minimised window sleeps
    // instead of drawing.
    // --fps wins; --no-vsync alone asks for every frame; else the swap paces, or the display's rate.
    const int refresh = window->RefreshRate() > 0 ? window->RefreshRate() : 60;
    tr::FrameCap cap(opt.fps           ? *opt.fps
                     : opt.noVsync     ? 0
                     : window->vsync() ? tr::FrameCap::AUTO
                                       : refresh,
                     refresh);
    if (cap.rate() > 0 && !opt.fps)
      tr::LogInfo("no vsync: frames capped at " + std::to_string(cap.rate()) +
                  " per second (--fps sets another cap, --fps 0 none)");
    for (int n = 0; !engine.QuitRequested() && (opt.frames < 0 || n < opt.frames); ++n) {
      engine.Step();
      if (done()) break;
      if (devices->minimized()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      cap.Wait();
    }
    if (!tenring::MainLoadingUnit::startError().empty()) return Fail(tenring::MainLoadingUnit::startError());
  } else {
    const int frames = opt.frames >= 0 ? opt.frames : shooting ? 30 : 600;
    // Clicks start once the first scene has settled, then come every half second.
    constexpr int FIRST_CLICK = 20, CLICK_EVERY = 30;
    for (int f = 0; f < frames; ++f) {
      const int due = f - FIRST_CLICK;
      if (due >= 0 && due % CLICK_EVERY == 0 && due / CLICK_EVERY < static_cast<int>(opt.clicks.size()))
        ClickButton(input, *tenring::ParseClick(opt.clicks[static_cast<size_t>(due / CLICK_EVERY)]));
      engine.Step();
      if (done()) break;
    }
  }
  engine.Quit();
  if (!tenring::MainLoadingUnit::startError().empty()) return Fail(tenring::MainLoadingUnit::startError());

  if (!opt.screenshot.empty()) {
    std::string error;
    if (!gl->SaveFrame(opt.screenshot, error)) return Fail(error);
  }

  tr::Scene* scene = engine.GetActiveScene();
  std::printf("tenring: %lld frames, %.2f s of game time, scene '%s', %d objects\n",
              static_cast<long long>(tr::Time::frameCount()), tr::Time::time(),
              scene ? scene->name().c_str() : "(none)", CountObjects());
  return 0;
}
