/*
 * Turns a clip's SendEvent call into a message on the static subject and ignores other function
 * names.
 */
#include "ui/VAnimatorEvent.h"

#include <utility>

namespace tenring {

void VAnimatorEvent::SendEvent(std::string nameEvent) {
  events.OnNext(std::move(nameEvent));
}

void VAnimatorEvent::OnAnimationEvent(std::string_view function, std::string_view stringParameter) {
  if (function == SEND_EVENT) SendEvent(std::string(stringParameter));
}

}  // namespace tenring
