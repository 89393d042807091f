#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/res/DataAsset.h"

namespace tr {

// How a transition condition compares a parameter (bools and ints are stored as floats).
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

}  // namespace tr

template <>
struct tr::EnumNames<tr::AnimatorConditionMode> {
  static constexpr std::array names{"If", "IfNot", "Greater", "Less", "Equals", "NotEquals"};
};

namespace tr {

// A data asset naming the states an Animator moves between:
//
//   {"type": "AnimatorController", "fields": {"defaultState": "Idle",
//     "states": [{"name": "Idle", "clip": "anim/pistol_idle.json"},
//                {"name": "Shot", "clip": "anim/pistol_shot.json", "speed": 1, "next": ""}],
//     "transitions": [{"trigger": "isShot", "to": "Shot"},
//                     {"from": "Idle", "to": "Walk",
//                      "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.1}]}],
//     "parameters": [{"name": "speed", "defaultValue": 0}]}}
//
// A transition with an empty "from" leaves any state. It fires when its trigger is set (the
// trigger is then consumed) and every condition holds; a transition with conditions and no
// trigger never restarts the state it leads to. The first transition that fires, in list order,
// wins; at most one per update. A state whose clip does not loop goes to "next" when the clip ends,
// or to the default state when "next" is empty. A state without a clip holds until a transition.
class AnimatorController : public DataAsset {
 public:
  struct State {
    std::string name;
    AssetRef<AnimationClip> clip;
    float speed = 1.f;
    std::string next;
    void Fields(FieldVisitor& f) {
      f("name", name);
      f("clip", clip);
      f("speed", speed);
      f("next", next);
    }
  };
  struct Condition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;
    void Fields(FieldVisitor& f) {
      f("parameter", parameter);
      f("mode", mode);
      f("threshold", threshold);
    }
  };
  struct Transition {
    std::string from;
    std::string trigger;
    std::string to;
    std::vector<Condition> conditions;
    void Fields(FieldVisitor& f) {
      f("from", from);
      f("trigger", trigger);
      f("to", to);
      f("conditions", conditions);
    }
  };
  struct Parameter {
    std::string name;
    float defaultValue = 0.f;
    void Fields(FieldVisitor& f) {
      f("name", name);
      f("defaultValue", defaultValue);
    }
  };

  std::string defaultState;
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::vector<Parameter> parameters;

  void Fields(FieldVisitor& f) override {
    f("defaultState", defaultState);
    f("states", states);
    f("transitions", transitions);
    f("parameters", parameters);
  }

  // Index of the state with this name, or -1.
  int FindState(std::string_view name) const;
  // The default state, else the first state (logged once); -1 when there are no states.
  int DefaultStateIndex();
  // Logs, once per controller, every name that leads nowhere (an unknown "to", "next" or
  // "defaultState"; a transition with neither trigger nor conditions).
  void Validate();
  std::string DisplayName() const;

 private:
  bool validated = false;
};

}  // namespace tr
