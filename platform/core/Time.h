#pragma once
#include <cstdint>

namespace tr {

struct TimeState {
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;
  std::int64_t frameCount = 0;
  float timeScale = 1.f;
};

// Frame clock of the engine. The engine advances it once per frame; everything else only reads it.
// Units are seconds. Scaled values stop while timeScale is 0; unscaled ("real") values never stop.
class Time {
 public:
  static constexpr float MAX_DELTA = 0.1f;     // a real delta larger than this is capped
  static constexpr float FIXED_DELTA = 0.02f;  // physics step, in scaled time

  static float deltaTime() { return state.deltaTime; }
  static float unscaledDeltaTime() { return state.unscaledDeltaTime; }
  static double time() { return state.time; }                                  // scaled time since start
  static double unscaledTime() { return state.unscaledTime; }                  // capped real time since start
  static double realtimeSinceStartup() { return state.realtimeSinceStartup; }  // wall clock
  static std::int64_t frameCount() { return state.frameCount; }
  static float timeScale() { return state.timeScale; }
  static void SetTimeScale(float scale) { state.timeScale = scale < 0.f ? 0.f : scale; }
  static float fixedDeltaTime() { return FIXED_DELTA; }

  // Engine only: begin a frame with the given real delta (already measured or fixed).
  static void Advance(double realDelta, double wallSinceStart) {
    float capped = static_cast<float>(realDelta > MAX_DELTA ? MAX_DELTA : (realDelta < 0 ? 0 : realDelta));
    state.unscaledDeltaTime = capped;
    state.deltaTime = capped * state.timeScale;
    state.time += state.deltaTime;
    state.unscaledTime += capped;
    state.realtimeSinceStartup = wallSinceStart;
    ++state.frameCount;
  }
  static void Reset() { state = TimeState{}; }

 private:
  static inline TimeState state{};
};

}  // namespace tr
