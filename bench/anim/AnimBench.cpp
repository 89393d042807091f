// Cost of playing animator clips, in a release build.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace {

using Key = tr::AnimationClip::Key;
using Curve = tr::AnimationClip::Curve;

// A weapon-like clip: slide, hammer, trigger and magazine keyed over a looping second, with a
// few keys and an eased segment each, as a shot or reload clip has.
std::shared_ptr<tr::AnimatorController> MakeController() {
  auto clip = std::make_shared<tr::AnimationClip>();
  clip->length = 1.f;
  clip->loop = true;
  clip->curves = {
      Curve{"Slide",
            "localPosition",
            {Key{0.f, {0, 0, 0}}, Key{0.3f, {0, 0, -1}, "OutQuad"}, Key{1.f, {0, 0, 0}}}},
      Curve{"Hammer",
            "localRotation",
            {Key{0.f, {0, 0, 0}}, Key{0.5f, {-40, 0, 0}, "InOutSine"}, Key{1.f, {0, 0, 0}}}},
      Curve{"Trigger", "localPosition", {Key{0.f, {0, 0, 0}}, Key{0.2f, {0, 0, 0.1f}}, Key{1.f, {0, 0, 0}}}},
      Curve{"Magazine",
            "localScale",
            {Key{0.f, {1, 1, 1}}, Key{0.6f, {1, 0.5f, 1}, "OutBack"}, Key{1.f, {1, 1, 1}}}},
  };
  auto controller = std::make_shared<tr::AnimatorController>();
  controller->defaultState = "Play";
  tr::AnimatorController::State play;
  play.name = "Play";
  play.clip = {"bench/clip.json", clip};
  controller->states = {play};
  return controller;
}

// One frame of 100 animators, each playing a clip of 4 curves.
void BM_FrameOfHundredAnimators(benchmark::State& state) {
  tr::Engine engine;
  auto controller = MakeController();
  for (int i = 0; i < 100; ++i) {
    tr::Object* gun = tr::CreateObject("Gun");
    for (const char* part : {"Slide", "Hammer", "Trigger", "Magazine"})
      tr::CreateObject(part, &gun->transform());
    gun->AddComponent<tr::Animator>()->SetController(controller);
  }
  engine.Step();
  engine.Step();
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_FrameOfHundredAnimators)->Unit(benchmark::kMicrosecond);

}  // namespace
