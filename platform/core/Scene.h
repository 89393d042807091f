#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace tr {

class Object;

// A scene: a named list of root objects, addressed by its build index.
class Scene {
 public:
  Scene(std::string name, int buildIndex, std::string path)
      : sceneName(std::move(name)), index(buildIndex), assetPath(std::move(path)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return sceneName; }
  int buildIndex() const { return index; }
  const std::string& path() const { return assetPath; }
  bool isLoaded() const { return loaded; }
  int rootCount() const { return static_cast<int>(roots.size()); }
  std::vector<Object*> GetRootObjects() const;

 private:
  friend class Engine;
  friend class Object;
  friend class Transform;
  std::string sceneName;
  int index;
  std::string assetPath;
  bool loaded = false;
  bool unloading = false;
  std::vector<std::unique_ptr<Object>> roots;
};

// The progress of a scene load or unload, or of another asynchronous job that a routine awaits.
class AsyncOperation {
 public:
  float progress() const { return done ? 1.f : progressValue; }
  bool isDone() const { return done; }
  // Set when the operation failed; it is done all the same.
  const std::string& error() const { return errorText; }
  Event<AsyncOperation&> completed;

  void SetProgress(float p) { progressValue = p; }
  void Finish(std::string error = {}) {
    if (done) return;
    done = true;
    errorText = std::move(error);
    completed.Invoke(*this);
  }

 private:
  float progressValue = 0.f;
  bool done = false;
  std::string errorText;
};

enum class LoadSceneMode { Single, Additive };

// Builds a scene's objects from its asset. Set by the resource layer; returns an error text or "".
using SceneBuilder = std::function<std::string(Scene& scene, const std::string& path)>;

}  // namespace tr
