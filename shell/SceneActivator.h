#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace tr {
class Scene;
}  // namespace tr

namespace tenring {

// Shows its scene's visible content only while that scene is the active one, so that of the
// scenes kept loaded side by side (the shop, the ranges) one is seen at a time.
class SceneActivator : public tr::Component {
 public:
  std::vector<tr::Ref<tr::Object>> sceneObjects;  // the scene's visible content

  void Fields(tr::FieldVisitor& f) override { f("sceneObjects", sceneObjects); }
  void OnStart() override;
  void OnDestroy() override;

  bool isActiveStatus() const { return m_isActiveStatus; }

 private:
  void OnActiveSceneChanged(tr::Scene* previous, tr::Scene* next);
  void SetObjectsActive(bool flag);

  tr::Scene* m_scene = nullptr;
  bool m_isActiveStatus = true;  // the content is authored visible
  tr::Event<tr::ActiveSceneChange>::ScopedConnection connection;
};

}  // namespace tenring
