#pragma once
#include <string>
#include <string_view>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Component.h"
#include "platform/rx/Subject.h"

namespace tenring {

// The game's one stream of animation events: clips call SendEvent with "shell", "magazine", ... on
// the object that carries this component, and whoever waits for a step of the firing cycle or of
// a reload listens on eventAnima. The stream keeps no history: only current listeners hear an event.
class VAnimatorEvent : public tr::Component, public tr::AnimationEventReceiver {
 public:
  // The clip event function that reaches this receiver.
  static constexpr const char* SEND_EVENT = "SendEvent";
  // The kind of name, for the scene check at load (tr::RequiredNames): an event that a clip of the
  // Animator beside a loaded VAnimatorEvent sends through SEND_EVENT.
  static constexpr const char* NAME_KIND = "animation event";

  // Shared by the whole process, whichever object sent the event.
  static tr::rx::Observable<std::string> eventAnima() { return events.AsObservable(); }

  // Publishes nameEvent on eventAnima at once.
  static void SendEvent(std::string nameEvent);

  // A clip's {"function": "SendEvent", "stringParameter": name} arrives here; other functions are
  // for other receivers on the object.
  void OnAnimationEvent(std::string_view function, std::string_view stringParameter) override;

 private:
  static inline tr::rx::Subject<std::string> events;  // published by SendEvent only
};

}  // namespace tenring
