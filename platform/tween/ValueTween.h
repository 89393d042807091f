#pragma once
#include <concepts>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/TweenCore.h"

namespace tr {

// The value types a tween can move. Vectors move component-wise (colours are vec4); rotations
// turn along the shortest arc.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
    std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

// How each value type is offset and blended. change is what takes the start to the end.
template <class T>
struct TweenMath {
  static T Change(const T& from, const T& to) { return to - from; }
  static T Offset(const T& from, const T& change) { return from + change; }
  static T Blend(const T& from, const T& change, float factor) { return from + change * factor; }
};

template <>
struct TweenMath<glm::quat> {
  // A fraction of a rotation; slerp from identity also extrapolates past 1 (overshooting curves).
  static glm::quat Part(const glm::quat& change, float factor) {
    return glm::slerp(glm::quat(1.f, 0.f, 0.f, 0.f), change, factor);
  }
  static glm::quat Change(const glm::quat& from, const glm::quat& to) { return glm::inverse(from) * to; }
  static glm::quat Offset(const glm::quat& from, const glm::quat& change) {
    return glm::normalize(from * change);
  }
  static glm::quat Blend(const glm::quat& from, const glm::quat& change, float factor) {
    return glm::normalize(from * Part(change, factor));
  }
};

// A tween of one value read and written through a getter and a setter.
template <TweenValue T>
class ValueTween final : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter read, Setter write, const T& endOrChange, float seconds)
      : getter(std::move(read)), setter(std::move(write)), endParam(endOrChange) {
    duration = seconds > 0.f ? seconds : 0.f;
  }

  // From(value): the start is given rather than read; it is shown at once.
  void SetFrom(const T& value) {
    fromValue = value;
    hasFrom = true;
    if (!started && !TargetGone()) setter(value);
    SettingsChanged();
  }

  Getter getter;
  Setter setter;

 protected:
  void Startup() override {
    appliedFactor = 0.f;
    if (blendable) {
      change = endParam;  // a blendable move is always an offset
      return;
    }
    start = hasFrom ? fromValue : getter();
    change = relative ? endParam : TweenMath<T>::Change(start, endParam);
    end = relative ? TweenMath<T>::Offset(start, endParam) : endParam;
  }

  bool Render(int loop, float time, bool) override {
    loopIndex = loop;
    loopTime = time;
    float factor = Factor(loop, time);
    if (blendable) {
      // Only this frame's share is added, so other moves of the same value keep theirs.
      float share = factor - appliedFactor;
      appliedFactor = factor;
      if (share != 0.f) setter(TweenMath<T>::Blend(getter(), change, share));
    } else if (factor == 1.f) {
      setter(end);  // exactly the end, not a rounding error away from it
    } else if (factor == 0.f) {
      setter(start);
    } else {
      setter(TweenMath<T>::Blend(start, change, factor));
    }
    return true;
  }

  void Unapply() override {
    if (blendable) {
      if (appliedFactor != 0.f) setter(TweenMath<T>::Blend(getter(), change, -appliedFactor));
      appliedFactor = 0.f;
    } else {
      setter(start);
    }
  }

 private:
  float Factor(int loop, float time) const {
    float progress = duration > 0.f ? time / duration : 1.f;
    switch (loopType) {
      case LoopType::Yoyo:
        return Evaluate(ease, loop % 2 == 1 ? 1.f - progress : progress);
      case LoopType::Incremental:
        return static_cast<float>(loop) + Evaluate(ease, progress);
      case LoopType::Restart:
        break;
    }
    return Evaluate(ease, progress);
  }

  T endParam{};
  T fromValue{};
  bool hasFrom = false;
  T start{};
  T change{};
  T end{};
  float appliedFactor = 0.f;
};

}  // namespace tr
