#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/rx/SubscriptionBag.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRef.h"

namespace tenring {

// A frame-by-frame sprite animation: each frame stays for a random time between its bounds.
// With a loop count it plays that many rounds, fades out and hides its object.
class VAnimator : public tr::Component {
 public:
  struct Frame {
    tr::ui::SpriteRef sprite;
    float timeMin = 0.1f;  // seconds
    float timeMax = 0.1f;
    void Fields(tr::FieldVisitor& f) {
      f("sprite", sprite);
      f("timeMin", timeMin);
      f("timeMax", timeMax);
    }
  };

  static constexpr float FADE_TIME = 0.2f;

  int loopCount = 0;  // 0 loops for ever
  tr::Ref<tr::ui::Image> image;
  std::vector<Frame> frameList;
  int currentFrame = 0;
  int currentLoopCount = 0;
  tr::rx::SubscriptionBag dis;  // the pending frame timer

  void Fields(tr::FieldVisitor& f) override {
    f("loopCount", loopCount);
    f("image", image);
    f("frameList", frameList);
  }

  // Shows the current frame and waits for its time.
  void PlayAnima();
  // Cancels the pending frame.
  void StopAnima();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Advance();
};

}  // namespace tenring
