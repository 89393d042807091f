#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace tr {
class Input;
}

namespace tenring {

// The scripted tour (--demo DIR): from the consent screen through the menu's screens into the game
// scene, its panels, fire mode on every range and every target mode, and back out, in a fixed
// order. Each step acts as a player would (a click on a named button, the back key) and saves a
// screenshot named for what it shows. A button a step needs that is not there ends the tour with
// one line naming the step.
class Demo {
 public:
  using Step = std::function<void()>;  // one frame of the engine
  using Shoot = std::function<bool(const std::filesystem::path&, std::string& error)>;

  Demo(std::filesystem::path dir, tr::Input& input, Step step, Shoot shoot)
      : folder(std::move(dir)), in(input), stepFrame(std::move(step)), shoot(std::move(shoot)) {}

  // Whether dir can hold the screenshots (made when absent); else why not.
  static bool Prepare(const std::filesystem::path& dir, std::string& error);
  // 0 at the end, 1 with one line on standard error when a step cannot be done.
  int Run();

 private:
  bool Click(const char* step, const char* name, int id = 0);
  void Back();
  void Wait(double seconds);
  void Settle();
  bool Shot(const char* name);

  std::filesystem::path folder;
  tr::Input& in;
  Step stepFrame;
  Shoot shoot;
  int shots = 0;
  std::string failure;
};

}  // namespace tenring
