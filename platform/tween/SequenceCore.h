#pragma once
#include <functional>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace tr {

// A timeline of nested tweens and callbacks. Nested cores are driven only by their sequence;
// the manager frees them with it. Time within a sequence is linear (its ease is not used);
// Incremental loops play like Restart. Built before it first plays: additions after that are ignored.
class SequenceCore final : public TweenCore {
 public:
  // False when refused: dead, already nested, this sequence or one holding it, or already started.
  bool Insert(float at, TweenCore* child);
  bool InsertCallback(float at, std::function<void()> callback);
  bool Append(TweenCore* child) { return Insert(duration, child); }
  bool Join(TweenCore* child) { return Insert(lastInsert, child); }
  bool AppendInterval(float seconds);
  bool PrependInterval(float seconds);
  bool Locked() const { return started || dead; }

  // The nested cores, for the manager to free with this one.
  template <class F>
  void ForEachChild(F&& visit) const {
    for (const Item& item : tweens) visit(item.tween);
  }

 protected:
  void Startup() override {}
  bool Render(int loop, float time, bool quiet) override;
  void OnDeath() override;

 private:
  struct Item {
    float at = 0.f;
    float full = 0.f;      // the child's delay plus all its loops
    float lastPos = -1.f;  // last position shown; -1 before it first plays
    TweenCore* tween = nullptr;
  };
  struct Callback {
    float at = 0.f;
    std::function<void()> call;
  };

  bool PassForward(int loop) const { return loopType != LoopType::Yoyo || loop % 2 == 0; }
  // Moves the playhead to local time `to`, firing the callbacks crossed in order.
  bool Walk(float to);
  bool ShowChildren(float at, bool forward);
  void Rewind();

  std::vector<Item> tweens;         // by start time, then insertion order
  std::vector<Callback> callbacks;  // by time, then insertion order
  float lastInsert = 0.f;
  float local = -1.f;  // playhead; -1 before the start so callbacks at 0 fire
  int cursor = -1;     // callbacks up to this index lie behind the playhead
};

}  // namespace tr
