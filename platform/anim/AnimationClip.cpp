/*
 * Converts a clip's authored curves and events into sorted, resolved tracks and reads values from
 * them. Prepare does the conversion once, on the first call of Tracks or SortedEvents, and keeps
 * the result in the clip. Sample is static and works on a finished track, relying on the time
 * order and the parallel arrays that Prepare sets up.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <numeric>

#include "platform/core/Log.h"

namespace tr {
namespace {
// ParseEase tries the values from 0 up to this one, so an ease placed after it in the enum is not
// found by name.
constexpr Ease LAST_EASE = Ease::InOutFlash;

bool ParseEase(std::string_view name, Ease& out) {
  for (int i = 0; i <= static_cast<int>(LAST_EASE); ++i)
    if (name == EaseName(static_cast<Ease>(i))) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}
}  // namespace

// Leaves out untouched when the name is unknown.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty& out) {
  if (name == "localPosition")
    out = AnimatedProperty::LocalPosition;
  else if (name == "localRotation")
    out = AnimatedProperty::LocalRotation;
  else if (name == "localScale")
    out = AnimatedProperty::LocalScale;
  else if (name == "active")
    out = AnimatedProperty::Active;
  else
    return false;
  return true;
}

std::string AnimationClip::DisplayName() const {
  return path().empty() ? std::string("(unnamed clip)") : path();
}

void AnimationClip::Prepare() {
  prepared = true;
  tracks.clear();
  sortedEvents.clear();
  const std::string clipName = DisplayName();
  // Has to come before the events are clamped: std::clamp needs a lower bound that is not above
  // the upper one.
  if (length < 0.f) {
    LogWarning("animation clip " + clipName + ": length " + std::to_string(length) + " is negative; using 0");
    length = 0.f;
  }
  for (const Curve& curve : curves) {
    Track track;
    track.path = curve.path;
    if (!ParseAnimatedProperty(curve.property, track.property)) {
      LogWarning("animation clip " + clipName + ": curve '" + curve.path + "' animates unknown property '" +
                 curve.property + "' (expected localPosition, localRotation, localScale or active); skipped");
      continue;
    }
    if (curve.keys.empty()) {
      LogWarning("animation clip " + clipName + ": curve '" + curve.path + "' " + curve.property +
                 " has no keys; skipped");
      continue;
    }
    const size_t want = track.property == AnimatedProperty::Active ? 1 : 3;
    std::vector<size_t> order(curve.keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorts indices, so the authored keys keep their order. Stability matters for keys at equal
    // times: the one written later stays later, and Sample jumps to it.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return curve.keys[a].time < curve.keys[b].time; });
    for (size_t i : order) {
      const Key& key = curve.keys[i];
      if (key.value.size() != want)
        LogWarning("animation clip " + clipName + ": a key of '" + curve.path + "' " + curve.property +
                   " has " + std::to_string(key.value.size()) + " values, expected " + std::to_string(want) +
                   "; missing ones read as 0");
      glm::vec3 v{0.f};
      for (size_t c = 0; c < 3 && c < key.value.size(); ++c) v[static_cast<int>(c)] = key.value[c];
      // Anything from 0.5 up counts as on, so the stored x is exactly 1 or 0.
      if (track.property == AnimatedProperty::Active) v = glm::vec3(v.x >= 0.5f ? 1.f : 0.f, 0.f, 0.f);
      Ease ease = Ease::Linear;
      // "Constant" is no Ease value, so it is caught before ParseEase and kept as a flag.
      const bool hold = key.ease == "Constant";
      if (!hold && !ParseEase(key.ease, ease))
        LogWarning("animation clip " + clipName + ": unknown ease '" + key.ease + "' on '" + curve.path +
                   "' " + curve.property + "; using Linear");
      track.times.push_back(key.time);
      track.values.push_back(v);
      track.eases.push_back(ease);
      // Active tracks hold whatever ease was authored, so no value between 0 and 1 is ever
      // sampled.
      track.constant.push_back(hold || track.property == AnimatedProperty::Active);
    }
    tracks.push_back(std::move(track));
  }
  sortedEvents = events;
  for (Event& e : sortedEvents) e.time = std::clamp(e.time, 0.f, length);
  std::stable_sort(sortedEvents.begin(), sortedEvents.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
}

const std::vector<AnimationClip::Track>& AnimationClip::Tracks() {
  if (!prepared) Prepare();
  return tracks;
}

const std::vector<AnimationClip::Event>& AnimationClip::SortedEvents() {
  if (!prepared) Prepare();
  return sortedEvents;
}

glm::vec3 AnimationClip::Sample(const Track& track, float t) {
  const auto& times = track.times;
  if (times.empty()) return glm::vec3(0.f);
  if (t <= times.front()) return track.values.front();
  if (t >= times.back()) return track.values.back();
  // The segment [i, i + 1] holding t; equal times make a jump to the later key.
  const size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  const size_t i = next - 1;
  if (track.constant[i]) return track.values[i];
  const float span = times[next] - times[i];
  if (span <= 0.f) return track.values[next];
  // With times 0 and 2, values 0 and 10 and Linear, t = 0.5 gives progress 0.25 and the value 2.5.
  const float progress = Evaluate(track.eases[i], (t - times[i]) / span);
  return track.values[i] + (track.values[next] - track.values[i]) * progress;
}

}  // namespace tr
