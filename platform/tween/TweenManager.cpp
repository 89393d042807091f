/*
 * Owns tween cores in reusable slots and hands out handles that pair a slot index with a
 * generation. Register fills a slot and lists the core for Update, which steps the live cores that
 * have no parent and then calls Collect. Collect prunes that list and frees the cores Retire
 * queued, and Release raises the slot's generation so that Resolve gives null for older handles.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/tween/SequenceCore.h"

namespace tr {

TweenManager::~TweenManager() {
  // Nothing may run during teardown: callbacks could reach objects already gone.
  for (Slot& slot : slots) {
    if (slot.core) slot.core->dead = true;
  }
}

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  return manager;
}

Sequence TweenManager::CreateSequence() {
  Tween handle = Register(std::make_unique<SequenceCore>());
  Sequence sequence;
  sequence.owner = handle.owner;
  sequence.slot = handle.slot;
  sequence.generation = handle.generation;
  return sequence;
}

Tween TweenManager::Register(std::unique_ptr<TweenCore> core) {
  std::uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  core->owner = this;
  core->slot = index;
  active.push_back(core.get());
  slots[index].core = std::move(core);
  Tween handle;
  handle.owner = this;
  handle.slot = index;
  handle.generation = slots[index].generation;
  return handle;
}

TweenCore* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) const {
  if (slot >= slots.size() || slots[slot].generation != generation) return nullptr;
  return slots[slot].core.get();
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  if (updating || busy > 0) return;  // from a callback: would replay this frame
  updating = true;
  // Tweens created by callbacks during this pass wait for the next frame.
  std::size_t count = active.size();
  // Indexes rather than iterators, because a callback that creates a tween appends to active and
  // may reallocate it.
  for (std::size_t i = 0; i < count; ++i) {
    TweenCore* core = active[i];
    if (!core->dead && !core->parent) core->Step(scaledDelta, unscaledDelta);
  }
  updating = false;
  Collect();
}

void TweenManager::Clear() {
  for (Slot& slot : slots) {
    if (slot.core && !slot.core->dead) slot.core->StopSilently();
  }
  // Inside a pass or a callback nothing is freed here, since a core further up the call stack may
  // still be running.
  if (!updating && busy == 0) Collect();
}

std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(
      active.begin(), active.end(), [](const TweenCore* core) { return !core->dead && !core->parent; }));
}

void TweenManager::Retire(TweenCore* core) {
  graveyard.push_back(core);
}

void TweenManager::Collect() {
  // The predicate reads the cores, so this must come before Release frees them.
  std::erase_if(active, [](const TweenCore* core) { return core->dead || core->parent; });
  // Freeing may not run callbacks, so the list cannot grow while it is walked; swap it out anyway.
  std::vector<TweenCore*> dead;
  dead.swap(graveyard);
  for (TweenCore* core : dead) Release(core);
  dead.clear();
  if (graveyard.empty()) graveyard.swap(dead);  // keep the capacity
}

void TweenManager::Release(TweenCore* core) {
  Slot& slot = slots[core->slot];
  if (slot.core.get() != core) return;
  if (auto* sequence = dynamic_cast<SequenceCore*>(core)) {
    sequence->ForEachChild([this](TweenCore* child) { Release(child); });
  }
  std::uint32_t index = core->slot;
  // The slot is emptied and its generation raised before the core's destructor runs. A handle
  // holding slot 3 at generation 1 stops matching once the slot reads 2.
  std::unique_ptr<TweenCore> freed = std::move(slot.core);
  ++slots[index].generation;
  freeSlots.push_back(index);
  freed.reset();
}

}  // namespace tr
