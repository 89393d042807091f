#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/res/DataAsset.h"
#include "platform/tween/Ease.h"

namespace tr {

// The properties a clip can animate on an object.
enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Active };

// A data asset of keyed curves and timed events, played by an Animator:
//
//   {"type": "AnimationClip", "fields": {"length": 0.5, "loop": false,
//     "curves": [{"path": "Slide", "property": "localPosition",
//                 "keys": [{"time": 0, "value": [0, 0, 0], "ease": "Linear"}, ...]}],
//     "events": [{"time": 0.1, "function": "SendEvent", "stringParameter": "shell"}]}}
//
// Times are seconds. `path` names a descendant of the animator's object by '/'-separated names
// ("" is the object itself). Properties: "localPosition", "localScale" ([x, y, z]),
// "localRotation" (Euler degrees [x, y, z], interpolated per angle, so 0 to 360 is a full turn;
// author neighbouring angles for the short way round) and "active" ([1] or [0], a step curve: each
// key holds until the next one). A key's "ease" shapes the segment from it to the next key: any
// curve name of tr::Ease ("Linear", "OutQuad", ...) or "Constant" (hold, then jump). Before the
// first key a curve reads the first value, after the last key the last value.
class AnimationClip : public DataAsset {
 public:
  struct Key {
    float time = 0.f;
    std::vector<float> value;
    std::string ease = "Linear";
    void Fields(FieldVisitor& f) {
      f("time", time);
      f("value", value);
      f("ease", ease);
    }
  };
  struct Curve {
    std::string path;
    std::string property;
    std::vector<Key> keys;
    void Fields(FieldVisitor& f) {
      f("path", path);
      f("property", property);
      f("keys", keys);
    }
  };
  struct Event {
    float time = 0.f;
    std::string function;
    std::string stringParameter;
    void Fields(FieldVisitor& f) {
      f("time", time);
      f("function", function);
      f("stringParameter", stringParameter);
    }
  };

  // A curve in the form the animator samples: keys sorted by time, names resolved.
  struct Track {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<float> times;
    std::vector<glm::vec3> values;
    std::vector<Ease> eases;     // per segment, from key i to key i + 1
    std::vector<bool> constant;  // per segment: hold key i's value
  };

  float length = 0.f;
  bool loop = false;
  std::vector<Curve> curves;
  std::vector<Event> events;

  void Fields(FieldVisitor& f) override {
    f("length", length);
    f("loop", loop);
    f("curves", curves);
    f("events", events);
  }

  // Builds the sampled form from the authored fields, logging what it has to skip (an unknown
  // property or ease, a curve without keys). Runs on first use; call again after editing fields.
  void Prepare();
  const std::vector<Track>& Tracks();
  // Events sorted by time (authored order among equal times); times clamped to [0, length].
  const std::vector<Event>& SortedEvents();
  // A name for log lines: the asset path, or "(unnamed clip)" for one made in code.
  std::string DisplayName() const;

  // The value of a track at time t (seconds); for an active track x is 1 or 0.
  static glm::vec3 Sample(const Track& track, float t);

 private:
  bool prepared = false;
  std::vector<Track> tracks;
  std::vector<Event> sortedEvents;
};

// The property for an authored name, false when unknown.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out);

}  // namespace tr
