#pragma once
#include <functional>
#include <memory>

namespace tenring {

// One back press, one action. The back key (Escape on a desktop) is read once per frame, when it
// is released, and offered to the handlers in a fixed order until one takes it:
//   1. Popup   an open popup or dialog (the ad offer, a confirmation)
//   2. Stack   handlers added here, then the escape stack of EscapeBehaviour (panels, last
//              opened first)
//   3. Screen  the current screen's own handler (the menu's screens, the game scene's return)
// Within a layer the handler added last is asked first. A handler returns true when it acted on
// the press; one that has nothing open returns false and the press goes on. While a scene switch
// runs (SetSwitchRunning) presses are dropped.
class BackKey {
 public:
  enum class Layer { Popup, Stack, Screen };
  using Handler = std::function<bool()>;

  // Removes its handler when destroyed (or on Reset); move-only. Keep it in the component that
  // registered, and let it go in OnDisable or OnDestroy.
  class Registration {
   public:
    Registration() = default;
    Registration(Registration&&) noexcept = default;
    Registration& operator=(Registration&& other) noexcept;
    ~Registration() { Reset(); }
    void Reset();
    bool active() const { return entry != nullptr; }
    struct Entry;  // defined in BackKey.cpp

   private:
    friend class BackKey;
    explicit Registration(std::shared_ptr<Entry> e) : entry(std::move(e)) {}
    std::shared_ptr<Entry> entry;
  };

  [[nodiscard]] static Registration Add(Layer layer, Handler handler);
  // Asked before every press: true while a scene switch runs (the loading unit fills it).
  static void SetSwitchRunning(std::function<bool()> query);

  // Offers one press to the layers in order; true when a handler took it.
  static bool Dispatch();
  // Reads the key and dispatches a release; the frame loop calls it once per frame, after every
  // component's late update. Install adds that call to the frame loop (once per process).
  static void Poll();
  static void Install();
  // Drops every handler, the switch query and the escape stack (a fresh engine, a test).
  static void Clear();
};

}  // namespace tenring
