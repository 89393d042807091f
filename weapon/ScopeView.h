#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace tenring {

// The magnified picture of a telescopic sight. While the player aims through it in fire mode,
// its camera draws the range into a small square texture and the eyepiece shows that texture
// with the cross-hair; at every other time the camera is off and the picture hidden, so a
// fitted scope costs no drawing until one looks through it. Sits on the sight's own object,
// which is active only while the sight is fitted.
class ScopeView : public tr::Component {
 public:
  tr::Ref<tr::Camera> scopeCamera;
  tr::Ref<tr::MeshRenderer> picture;  // shows the camera's texture
  tr::Ref<tr::Object> view;           // the picture and the cross-hair, shown together
  int textureSize = 384;              // pixels square

  void Fields(tr::FieldVisitor& f) override {
    f("scopeCamera", scopeCamera);
    f("picture", picture);
    f("view", view);
    f("textureSize", textureSize);
  }
  void OnUpdate() override;
  void OnDisable() override { Show(false); }

  bool shown() const { return isShown; }
  // The texture the camera draws into; made the first time the picture is shown.
  const std::shared_ptr<tr::Texture>& target() const { return texture; }

 private:
  // The player is aiming through this sight: fire mode, aiming, on the weapon in hand, with
  // this sight the fitted telescope.
  bool LookedThrough() const;
  void Show(bool on);

  bool isShown = false;
  std::shared_ptr<tr::Texture> texture;
};

}  // namespace tenring
