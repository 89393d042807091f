#pragma once
// Tweens of engine objects: each is tied to its object's lifetime and stops silently with it.
#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"

namespace tr::tweens {

inline Tween Move(Transform& t, const glm::vec3& end, float duration) {
  Transform* p = &t;
  return To<glm::vec3>([p] { return p->position(); }, [p](glm::vec3 v) { p->SetPosition(v); }, end, duration,
                       t.object().LifeTokenOf());
}
inline Tween LocalMove(Transform& t, const glm::vec3& end, float duration) {
  Transform* p = &t;
  return To<glm::vec3>([p] { return p->localPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); }, end,
                       duration, t.object().LifeTokenOf());
}
// Adds to whatever else moves the same transform at the same time.
inline Tween LocalMoveBy(Transform& t, const glm::vec3& change, float duration) {
  Transform* p = &t;
  return By<glm::vec3>([p] { return p->localPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); },
                       change, duration, t.object().LifeTokenOf());
}
inline Tween Rotate(Transform& t, const glm::quat& end, float duration) {
  Transform* p = &t;
  return To<glm::quat>([p] { return p->rotation(); }, [p](glm::quat v) { p->SetRotation(v); }, end, duration,
                       t.object().LifeTokenOf());
}
inline Tween LocalRotate(Transform& t, const glm::quat& end, float duration) {
  Transform* p = &t;
  return To<glm::quat>([p] { return p->localRotation(); }, [p](glm::quat v) { p->SetLocalRotation(v); }, end,
                       duration, t.object().LifeTokenOf());
}
// Euler angles are tweened as angles, so a turn of more than 180 degrees goes the long way round.
inline Tween LocalEulerRotate(Transform& t, const glm::vec3& endDegrees, float duration) {
  Transform* p = &t;
  return To<glm::vec3>([p] { return p->localEulerAngles(); }, [p](glm::vec3 v) { p->SetLocalEulerAngles(v); },
                       endDegrees, duration, t.object().LifeTokenOf());
}
inline Tween LocalScale(Transform& t, const glm::vec3& end, float duration) {
  Transform* p = &t;
  return To<glm::vec3>([p] { return p->localScale(); }, [p](glm::vec3 v) { p->SetLocalScale(v); }, end,
                       duration, t.object().LifeTokenOf());
}
// A float of a component (a fill amount, an alpha, a field of view), tied to its lifetime.
template <class C>
Tween Float(C& owner, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return To<float>(std::move(get), std::move(set), end, duration, owner.LifeTokenOf());
}

}  // namespace tr::tweens
