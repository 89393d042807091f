/*
 * Builds clips, states, triggers and controllers in memory and registers the clips and controllers
 * in AssetCache under a path, so that tests need no files. A test makes the clips first, passes
 * them to the states, and then hands states and transitions to the controller. States and
 * transitions refer to each other by name, and nothing here checks those names.
 */
#pragma once
// Clips and controllers built in code, named as if they were asset files.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace tr::test {

using Key = AnimationClip::Key;
using Curve = AnimationClip::Curve;
using ClipEvent = AnimationClip::Event;

inline std::shared_ptr<AnimationClip> MakeClip(std::string path, float length, bool loop,
                                               std::vector<Curve> curves,
                                               std::vector<ClipEvent> events = {}) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = length;
  clip->loop = loop;
  clip->curves = std::move(curves);
  clip->events = std::move(events);
  AssetCache::Put(std::move(path), clip);
  return clip;
}

// The state holds both the clip's path and the clip itself. A null clip is allowed and gives an
// empty path.
inline AnimatorController::State MakeState(std::string name, const std::shared_ptr<AnimationClip>& clip,
                                           std::string next = {}) {
  AnimatorController::State s;
  s.name = std::move(name);
  s.clip = {clip ? clip->path() : std::string(), clip};
  s.next = std::move(next);
  return s;
}

// The target comes before the source. Both are strings, so swapped arguments still compile.
inline AnimatorController::Transition MakeTrigger(std::string trigger, std::string to,
                                                  std::string from = {}) {
  AnimatorController::Transition t;
  t.trigger = std::move(trigger);
  t.to = std::move(to);
  t.from = std::move(from);
  return t;
}

inline std::shared_ptr<AnimatorController> MakeController(
    std::string path, std::string defaultState, std::vector<AnimatorController::State> states,
    std::vector<AnimatorController::Transition> transitions = {}) {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = std::move(defaultState);
  c->states = std::move(states);
  c->transitions = std::move(transitions);
  AssetCache::Put(std::move(path), c);
  return c;
}

}  // namespace tr::test
