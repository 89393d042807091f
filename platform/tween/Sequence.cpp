/*
 * Forwards the building calls of a sequence handle to the SequenceCore behind it. A call through a
 * dead handle does nothing and still returns the handle, so a chain runs on without an error.
 * Refusals by the core (false) are dropped here in the same way.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenManager.h"

namespace tr {

SequenceCore* Sequence::Timeline() const {
  return dynamic_cast<SequenceCore*>(LiveCore());
}

// A tween of another manager or a dead one becomes null, which SequenceCore::Insert refuses.
TweenCore* Sequence::Child(const Tween& tween) const {
  // Only tweens of the same manager can share a timeline.
  return tween.owner == owner ? tween.LiveCore() : nullptr;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (SequenceCore* timeline = Timeline()) timeline->Append(Child(tween));
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (SequenceCore* timeline = Timeline()) timeline->Join(Child(tween));
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (SequenceCore* timeline = Timeline()) timeline->Insert(atSeconds, Child(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceCore* timeline = Timeline()) timeline->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceCore* timeline = Timeline()) timeline->PrependInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // The callback sits at the current end and adds no length: after two appended tweens of 1 s it
  // fires at 2, where the next Append also starts.
  if (SequenceCore* timeline = Timeline()) timeline->InsertCallback(timeline->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (SequenceCore* timeline = Timeline()) timeline->InsertCallback(atSeconds, std::move(callback));
  return *this;
}

}  // namespace tr
