/*
 * Three small scene components and the call that registers them by name: one turns its object, one
 * runs an endless routine that copies a template, and one plays a sound for a button while
 * enabled.
 */
#include "app/SampleComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/RequiredNames.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "range/VSound.h"

namespace tenring {

void Spinner::OnUpdate() {
  // Scaled by frame time: at 90 degrees a second, a 1/60 s frame turns 1.5 degrees.
  transform().Rotate(degreesPerSecond * tr::Time::deltaTime());
}

void Spawner::OnStart() {
  StartRoutine(Run());
}

tr::Routine Spawner::Run() {
  for (;;) {
    co_await tr::WaitSeconds{interval};
    if (tr::Object* copy = tr::Templates::Instantiate(prefab, &transform())) {
      // Counted only when a copy was made, so the suffixes run 1, 2, 3 without gaps.
      copy->SetName(copy->name() + " " + std::to_string(++spawned));
      tr::Destroy(copy, lifetime);
    }
  }
}

void ClickSound::OnEnable() {
  if (auto* button = GetComponent<tr::ui::Button>())
    connection = button->onClick.Connect([] { VSound::Click(); });
}

void RegisterSampleComponents() {
  tr::ComponentRegistry::Register<ClickSound>("ClickSound");
  tr::RequiredNames::Declare<ClickSound>({{VSound::NAME_KIND, VSound::TAP_CLIP_NAME}});
  tr::ComponentRegistry::Register<Spinner>("Spinner");
  tr::ComponentRegistry::Register<Spawner>("Spawner");
}

}  // namespace tenring
