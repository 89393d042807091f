#pragma once
#include "platform/core/Engine.h"
#include "platform/res/Templates.h"
#include "platform/routine/Routine.h"

namespace tenring {

// Turns its object at a steady rate: the smallest thing that shows a scene is alive.
class Spinner : public tr::Component {
 public:
  glm::vec3 degreesPerSecond{0.f, 90.f, 0.f};

  void Fields(tr::FieldVisitor& f) override { f("degreesPerSecond", degreesPerSecond); }
  void OnUpdate() override;
};

// Copies a template under its object every interval and removes each copy after its lifetime.
class Spawner : public tr::Component {
 public:
  tr::TemplateRef prefab;
  float interval = 0.5f;
  float lifetime = 1.f;
  int spawned = 0;

  void Fields(tr::FieldVisitor& f) override {
    f("prefab", prefab);
    f("interval", interval);
    f("lifetime", lifetime);
  }
  void OnStart() override;

 private:
  tr::Routine Run();
};

// Plays the tap sound when the button on its object is clicked.
class ClickSound : public tr::Component {
 public:
  void OnEnable() override;
  void OnDisable() override { connection.Disconnect(); }

 private:
  tr::Event<>::Connection connection;
};

void RegisterSampleComponents();

}  // namespace tenring
