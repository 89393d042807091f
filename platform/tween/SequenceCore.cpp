/*
 * Keeps child tweens and callbacks sorted by time and plays them from a single playhead. Render
 * turns a loop and a time into walks of that playhead, Walk stops at each callback it crosses, and
 * ShowChildren places the children at every stop. A callback may kill or complete the sequence at
 * any stop, so false travels back up to MoveTo, which drops or finishes the step. Additions must
 * come before the first play, because the playhead and cursor rely on lists that no longer change.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>

namespace tr {

bool SequenceCore::Insert(float at, TweenCore* child) {
  if (Locked() || !child || child->dead || child->parent || child == this) return false;
  // The parent chain is followed upwards, so a loop through several levels is refused too.
  for (TweenCore* holder = parent; holder; holder = holder->parent) {
    if (holder == child) return false;  // would nest a sequence inside itself
  }
  if (at < 0.f) at = 0.f;
  // Once nested it plays on this timeline only: no zero-duration write at creation, no own clock.
  child->CancelInstant();
  child->parent = this;
  child->paused = false;
  // The child's length is read once, here. With a delay of 0.5 and two loops of 1 s it is 2.5, so
  // inserting at 1 makes the sequence at least 3.5 long.
  Item item{at, child->FullDuration(), -1.f, child};
  auto place =
      std::upper_bound(tweens.begin(), tweens.end(), at, [](float t, const Item& i) { return t < i.at; });
  // upper_bound places the item behind those with the same start, which keeps insertion order.
  tweens.insert(place, item);
  lastInsert = at;
  duration = std::max(duration, at + item.full);
  return true;
}

bool SequenceCore::InsertCallback(float at, std::function<void()> callback) {
  if (Locked() || !callback) return false;
  if (at < 0.f) at = 0.f;
  auto place = std::upper_bound(callbacks.begin(), callbacks.end(), at,
                                [](float t, const Callback& c) { return t < c.at; });
  callbacks.insert(place, Callback{at, std::move(callback)});
  duration = std::max(duration, at);
  return true;
}

bool SequenceCore::AppendInterval(float seconds) {
  if (Locked()) return false;
  if (seconds > 0.f) duration += seconds;
  return true;
}

bool SequenceCore::PrependInterval(float seconds) {
  if (Locked()) return false;
  if (!(seconds > 0.f)) return true;
  // Everything shifts by the same amount, so both lists stay sorted.
  for (Item& item : tweens) item.at += seconds;
  for (Callback& callback : callbacks) callback.at += seconds;
  lastInsert += seconds;
  duration += seconds;
  return true;
}

bool SequenceCore::Render(int loop, float time, bool quiet) {
  if (quiet) {
    // Only ever asked to go back to the start.
    Rewind();
    loopIndex = 0;
    loopTime = 0.f;
    return true;
  }
  // Loops skipped by a long frame are walked to their end one by one, so their callbacks still
  // fire.
  while (loopIndex < loop) {
    if (!Walk(PassForward(loopIndex) ? duration : 0.f)) return false;
    ++loopIndex;
    loopTime = 0.f;
    if (loopType != LoopType::Yoyo) Rewind();  // a yoyo turns round where it is
  }
  if (loop < loopIndex) {
    Rewind();
    loopIndex = loop;
  }
  // An odd yoyo loop runs backwards: with a duration of 2, time 0.5 puts the playhead at 1.5.
  if (!Walk(PassForward(loop) ? time : duration - time)) return false;
  loopTime = time;
  return true;
}

bool SequenceCore::Walk(float to) {
  float from = local;
  bool forward = to >= from;
  int count = static_cast<int>(callbacks.size());
  if (forward) {
    for (int i = cursor + 1; i < count && callbacks[i].at <= to; ++i) {
      // Cursor and playhead move before the call, so when the callback asks for completion the
      // next walk resumes behind it and does not fire it again.
      cursor = i;
      float at = callbacks[i].at;
      if (at <= from) continue;  // at the turning point: it fired on the way here
      if (!ShowChildren(at, true)) return false;
      local = at;
      if (!Fire(callbacks[i].call) || completeRequested) return false;
    }
  } else {
    for (int i = cursor; i >= 0 && callbacks[i].at >= to; --i) {
      cursor = i - 1;
      float at = callbacks[i].at;
      // The far turning point: a callback at 2 in a timeline of 2 fired on arrival, so turning
      // back skips it.
      if (at >= from) continue;
      if (!ShowChildren(at, false)) return false;
      local = at;
      if (!Fire(callbacks[i].call) || completeRequested) return false;
    }
  }
  if (!ShowChildren(to, forward)) return false;
  local = to;
  return true;
}

bool SequenceCore::ShowChildren(float at, bool forward) {
  auto show = [&](Item& item) {
    TweenCore* child = item.tween;
    if (child->dead) return true;
    float position = at - item.at;
    if (position < 0.f) {
      if (!child->started) return true;
      position = 0.f;
    }
    if (position > item.full) position = item.full;
    // A child that has not moved is left alone, so a finished one gets no further OnUpdate.
    if (position == item.lastPos) return true;
    item.lastPos = position;
    child->Goto(position, false);
    return !dead && !completeRequested;
  };
  // Later tweens are shown last going forward and first going back, so the one in front wins.
  if (forward) {
    for (Item& item : tweens) {
      if (!show(item)) return false;
    }
  } else {
    for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) {
      if (!show(*it)) return false;
    }
  }
  return true;
}

void SequenceCore::Rewind() {
  // Backwards, so where several tweens drive one value, the start of the earliest is written last
  // and stays.
  for (auto it = tweens.rbegin(); it != tweens.rend(); ++it) {
    if (it->tween->dead || !it->tween->started) continue;
    it->tween->Goto(0.f, true);
    it->lastPos = 0.f;
  }
  local = -1.f;
  cursor = -1;
}

void SequenceCore::OnDeath() {
  for (Item& item : tweens) {
    if (!item.tween->dead) item.tween->StopSilently();
  }
}

}  // namespace tr
