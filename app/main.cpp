#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/GameRegistry.h"
#include "app/SaveTool.h"
#include "app/StoreSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/res/Assets.h"
#include "platform/res/Templates.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameBase.h"
#include "progress/VButton.h"
#include "progress/VPreferences.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;
  double fixedDt = 0.0;
  std::string dataDir;
  std::string assetsDir;
  std::uint64_t seed = 0;
  bool windowed = false;
  bool fullscreen = false;
  bool noVsync = false;
  std::string size;
  std::string screenshot;
  std::string scene;
  int weapon = 0;
  std::string exportSave;
  std::string importSave;
  std::vector<std::string> clicks;
};

// The scene that starts the game, and the scenery it opens over.
constexpr const char* GAME_SCENE = "game";
constexpr const char* SHOP_SCENE = "shop";

// The build index of a scene given by index or by name ("showcase" is scenes/showcase.json).
int SceneIndex(const std::string& scene, const std::vector<std::string>& buildList) {
  if (scene.empty()) return 0;
  if (scene.find_first_not_of("0123456789") == std::string::npos) return std::stoi(scene);
  for (size_t i = 0; i < buildList.size(); ++i)
    if (std::filesystem::path(buildList[i]).stem() == scene) return static_cast<int>(i);
  return -1;
}

// "1280x720" -> (1280, 720); false for anything else.
bool ParseSize(const std::string& text, glm::ivec2& out) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  out = {w, h};
  return true;
}

// One line to standard error and status 2: how tenring reports bad input and bad content.
int Fail(const std::string& message) {
  std::fprintf(stderr, "tenring: error: %s\n", message.c_str());
  return 2;
}

// "show_edit" or "camo:2": a button's name and id.
std::optional<std::pair<std::string, int>> ParseClick(const std::string& text) {
  const auto colon = text.find(':');
  const std::string name = text.substr(0, colon);
  if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
    return std::nullopt;
  if (colon == std::string::npos) return std::pair{name, 0};
  const std::string id = text.substr(colon + 1);
  if (id.empty() || id.size() > 6 || id.find_first_not_of("-0123456789") != std::string::npos ||
      id.find('-', 1) != std::string::npos || id == "-")
    return std::nullopt;
  return std::pair{name, std::stoi(id)};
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
  Options opt;
  CLI::App cli{"Tenring: a shooting-range game.", "tenring"};
  cli.set_version_flag("--version", std::string("tenring ") + TENRING_VERSION);
  cli.add_flag("--headless", opt.headless, "Run without a window or audio device (fixed frame time)");
  cli.add_option("--frames", opt.frames, "Run this many frames, then quit (default: until the window closes)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--fixed-dt", opt.fixedDt, "Fixed frame time in seconds (headless default 1/60)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", opt.dataDir, "Where progress and settings are saved");
  cli.add_option("--assets", opt.assetsDir, "The asset folder (default: found beside the executable)");
  cli.add_option("--seed", opt.seed, "Seed of the random generator");
  auto* windowedFlag = cli.add_flag("--windowed", opt.windowed, "Start in a window (the default)");
  cli.add_flag("--fullscreen", opt.fullscreen, "Start fullscreen (F11 or Alt+Enter toggles)")
      ->excludes(windowedFlag);
  cli.add_option("--size", opt.size,
                 "Window size, or the screenshot's size, as WIDTHxHEIGHT (default 1280x720)");
  cli.add_flag("--no-vsync", opt.noVsync, "Draw as fast as possible instead of at the display's rate");
  cli.add_option("--screenshot", opt.screenshot,
                 "Render --frames frames offscreen (fixed frame time) and save the last as this PNG");
  cli.add_option("--scene", opt.scene,
                 "Start in this scene, by name or build index (default: build index 0)");
  cli.add_option("--weapon", opt.weapon, "The weapon chosen at start, 0 to 7 (default 0)")
      ->check(CLI::Range(0, 7));
  cli.add_option(
         "--click", opt.clicks,
         "Click these buttons in turn, half a second apart, as NAME or NAME:ID (for example show_edit "
         "or camo:2); for screenshots and scripted runs")
      ->delimiter(',')
      ->check([](const std::string& v) { return ParseClick(v) ? std::string() : "expects NAME or NAME:ID"; });
  auto* exportFlag = cli.add_option("--export-save", opt.exportSave,
                                    "Write what is saved in the data directory to this JSON file, then quit");
  cli.add_option("--import-save", opt.importSave,
                 "Check this JSON save file and write it into the data directory's store, then quit")
      ->excludes(exportFlag);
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

  // The save tools touch only the store: no assets, window or engine.
  if (!opt.exportSave.empty()) return tenring::SaveTool::ExportCommand(opt.exportSave, opt.dataDir);
  if (!opt.importSave.empty()) return tenring::SaveTool::ImportCommand(opt.importSave, opt.dataDir);

  glm::ivec2 size(1280, 720);
  if (!opt.size.empty() && !ParseSize(opt.size, size))
    return Fail("--size expects WIDTHxHEIGHT between 16 and 16384, for example 1280x720, not '" + opt.size +
                "'");
  const bool shooting = !opt.screenshot.empty();
  // A screenshot draws offscreen at a fixed frame time; --headless alone draws nothing.
  const bool windowed = !opt.headless && !shooting;

  auto root = tr::Assets::FindRoot(opt.assetsDir, argv[0]);
  if (!root) return Fail(root.error);
  tr::Assets::SetRoot(*root.value);
  // Clips made at build time live in the build folder, beside the executable's folder.
  const auto besideExe =
      std::filesystem::weakly_canonical(argv[0]).parent_path().parent_path() / "generated-assets";
  tr::Assets::AddGeneratedRoot(
      std::filesystem::exists(besideExe) ? besideExe : std::filesystem::path(TENRING_GENERATED_ASSETS));
  auto buildList = tr::Assets::ReadBuildList();
  if (!buildList) return Fail(buildList.error);
  if (buildList.value->empty()) return Fail("scenes/build.json lists no scenes");
  const int firstScene = SceneIndex(opt.scene, *buildList.value);
  if (firstScene < 0 || firstScene >= static_cast<int>(buildList.value->size()))
    return Fail("no scene '" + opt.scene + "' in scenes/build.json");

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

  std::unique_ptr<tr::Window> window;
  std::unique_ptr<tr::Renderer> renderer;
  std::unique_ptr<tr::SdlInput> devices;
  tr::GLRenderer* gl = nullptr;
  if (windowed || shooting) {
    tr::WindowConfig wc;
    wc.size = size;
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
  if (cli.count("--weapon")) tenring::GameBase::Shared()->choose = opt.weapon;
  engine.SetBuildList(*buildList.value);
  engine.SetSceneBuilder(tr::Templates::BuildScene);

  // The first scene's errors end the run with one line, said below.
  tr::Log::SetStderr(false);
  auto load = engine.LoadScene(firstScene);
  tr::Log::SetStderr(true);
  if (!load->error().empty()) return Fail(load->error());
  // The game scene opens in edit mode over the shop's scenery, loaded beside it and made active.
  std::shared_ptr<tr::AsyncOperation> shopLoad;
  const int shopScene = SceneIndex(SHOP_SCENE, *buildList.value);
  if (std::filesystem::path((*buildList.value)[firstScene]).stem() == GAME_SCENE && shopScene >= 0) {
    shopLoad = engine.LoadScene(shopScene, tr::LoadSceneMode::Additive);
    if (!shopLoad->error().empty()) return Fail(shopLoad->error());
    shopLoad->completed.Connect([&engine, shopScene](tr::AsyncOperation&) {
      engine.SetActiveScene(engine.GetSceneByBuildIndex(shopScene));
    });
  }

  if (windowed && opt.frames < 0) {
    // Until the window closes (Engine::Quit); a minimised window sleeps instead of drawing.
    while (!engine.QuitRequested()) {
      engine.Step();
      if (devices->minimized()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } else {
    const int frames = opt.frames >= 0 ? opt.frames : shooting ? 30 : 600;
    // Clicks start once the first scene has settled, then come every half second.
    constexpr int FIRST_CLICK = 20, CLICK_EVERY = 30;
    for (int f = 0; f < frames; ++f) {
      const int due = f - FIRST_CLICK;
      if (due >= 0 && due % CLICK_EVERY == 0 && due / CLICK_EVERY < static_cast<int>(opt.clicks.size()))
        ClickButton(input, *ParseClick(opt.clicks[static_cast<size_t>(due / CLICK_EVERY)]));
      engine.Step();
    }
  }
  engine.Quit();

  if (shooting) {
    std::string error;
    if (!tr::Image::SavePng(opt.screenshot, gl->ReadPixels(), error)) return Fail(error);
  }

  tr::Scene* scene = engine.GetActiveScene();
  std::printf("tenring: %lld frames, %.2f s of game time, scene '%s', %d objects\n",
              static_cast<long long>(tr::Time::frameCount()), tr::Time::time(),
              scene ? scene->name().c_str() : "(none)", CountObjects());
  return 0;
}
