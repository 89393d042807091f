#include "shell/BackKey.h"

#include <algorithm>
#include <array>
#include <vector>

#include "ads/VAdsPopup.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "shell/EscapeBehaviour.h"

namespace tenring {

struct BackKey::Registration::Entry {
  Layer layer;
  Handler handler;
};

namespace {
struct State {
  std::array<std::vector<std::weak_ptr<BackKey::Registration::Entry>>, 3> layers;
  std::function<bool()> switchRunning;
};
State& Shared() {
  static State state;
  return state;
}
}  // namespace

BackKey::Registration& BackKey::Registration::operator=(Registration&& other) noexcept {
  if (this != &other) {
    Reset();
    entry = std::move(other.entry);
  }
  return *this;
}

void BackKey::Registration::Reset() {
  if (!entry) return;
  auto& list = Shared().layers[static_cast<size_t>(entry->layer)];
  std::erase_if(list, [this](const auto& weak) {
    auto e = weak.lock();
    return !e || e == entry;
  });
  entry.reset();
}

BackKey::Registration BackKey::Add(Layer layer, Handler handler) {
  auto entry = std::make_shared<Registration::Entry>(Registration::Entry{layer, std::move(handler)});
  Shared().layers[static_cast<size_t>(layer)].push_back(entry);
  return Registration(entry);
}

void BackKey::SetSwitchRunning(std::function<bool()> query) {
  Shared().switchRunning = std::move(query);
}

bool BackKey::Dispatch() {
  auto& s = Shared();
  if (s.switchRunning && s.switchRunning()) return false;
  // An open offer takes the press as its No, and the press ends there: the screen under it must
  // not take it too (on the start screen that would quit).
  for (VAdsPopup* popup : VAdsPopup::Loaded())
    if (popup->object().activeInHierarchy()) {
      popup->btnNo();
      return true;
    }
  for (size_t layer = 0; layer < s.layers.size(); ++layer) {
    // A copy: a handler may register or remove handlers (open or close a panel) while it runs.
    const auto snapshot = s.layers[layer];
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
      if (auto entry = it->lock(); entry && entry->handler && entry->handler()) return true;
    if (static_cast<Layer>(layer) == Layer::Stack && EscapeBehaviour::Handle()) return true;
  }
  return false;
}

void BackKey::Poll() {
  if (tr::Input::GetKeyUp(tr::Key::Back)) Dispatch();
}

void BackKey::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto& hooks = tr::FrameHooks::Get();
  hooks.afterUpdate.push_back(&BackKey::Poll);
  hooks.reset.push_back(&BackKey::Clear);
}

void BackKey::Clear() {
  auto& s = Shared();
  for (auto& list : s.layers) list.clear();
  s.switchRunning = nullptr;
  EscapeBehaviour::EscapeStack().clear();
}

}  // namespace tenring
