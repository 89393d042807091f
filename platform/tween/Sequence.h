#pragma once
#include <functional>

#include "platform/tween/Tween.h"

namespace tr {

class SequenceCore;

// A handle to a timeline of tweens, intervals and callbacks, made by TweenManager::CreateSequence.
// Added tweens belong to the sequence (their own clock, pause and loops-forever are not used).
// Callbacks fire in time order, those at the same time in the order they were added; a long frame
// fires every callback it crosses, each after the tweens before it have reached that time.
// A sequence is built before it first plays: additions after that, or of a tween that is dead,
// already nested or would nest the sequence in itself, are ignored.
class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(const Tween& tween);  // after everything so far
  Sequence& Join(const Tween& tween);    // with the tween added last
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);  // shifts everything later
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

  // The options of Tween, returning the sequence for chaining (ease, relative and From do nothing).
  Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
  Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
    return Chain(Tween::SetLoops(count, type));
  }
  Sequence& SetUpdate(bool realTime) { return Chain(Tween::SetUpdate(realTime)); }
  Sequence& SetTarget(std::shared_ptr<LifeToken> target) {
    return Chain(Tween::SetTarget(std::move(target)));
  }
  Sequence& OnStart(std::function<void()> callback) { return Chain(Tween::OnStart(std::move(callback))); }
  Sequence& OnUpdate(std::function<void()> callback) { return Chain(Tween::OnUpdate(std::move(callback))); }
  Sequence& OnStepComplete(std::function<void()> callback) {
    return Chain(Tween::OnStepComplete(std::move(callback)));
  }
  Sequence& OnComplete(std::function<void()> callback) {
    return Chain(Tween::OnComplete(std::move(callback)));
  }
  Sequence& OnKill(std::function<void()> callback) { return Chain(Tween::OnKill(std::move(callback))); }

 private:
  Sequence& Chain(Tween&) { return *this; }
  SequenceCore* Timeline() const;
  TweenCore* Child(const Tween& tween) const;
};

}  // namespace tr
