#include "shell/SceneActivator.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace tenring {

void SceneActivator::OnStart() {
  m_scene = object().scene();
  tr::Engine& engine = tr::Engine::Get();
  // Shown exactly while the scene is active, from the start: a scene made active before this
  // start (the shop, loaded and activated in one frame) must not wait for the next change.
  SetObjectsActive(m_scene && engine.GetActiveScene() == m_scene);
  connection = engine.activeSceneChanged.Connect(
      [this](const tr::ActiveSceneChange& change) { OnActiveSceneChanged(change.previous, change.next); });
}

void SceneActivator::OnDestroy() {
  connection.Disconnect();
}

void SceneActivator::OnActiveSceneChanged(tr::Scene*, tr::Scene* next) {
  const bool same = next && m_scene && next->buildIndex() == m_scene->buildIndex();
  if (same != m_isActiveStatus) SetObjectsActive(same);
}

void SceneActivator::SetObjectsActive(bool flag) {
  for (auto& o : sceneObjects)
    if (o) o->SetActive(flag);
  m_isActiveStatus = flag;
}

}  // namespace tenring
