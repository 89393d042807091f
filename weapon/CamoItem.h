#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Tracked.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace tenring {

// A camouflaged surface of a weapon model. textureList holds generated-texture paths by
// camouflage index; index 0, or an empty path, is the bare finish the model was authored with.
class CamoItem : public tr::Component, public tr::Tracked<CamoItem> {
 public:
  tr::Ref<tr::MeshRenderer> mesh;        // the renderer on this object when unset
  std::vector<std::string> textureList;  // by camouflage index

  void Fields(tr::FieldVisitor& f) override {
    f("mesh", mesh);
    f("textureList", textureList);
  }

  // Shows camouflage n: its texture, which carries its own colours, or the bare finish for 0, an
  // empty entry or an index past the list.
  void Show(int n);
  int shown() const { return m_shown; }

 private:
  tr::MeshRenderer* Mesh();

  bool remembered = false;
  tr::Material bare;  // the authored material, for index 0
  int m_shown = 0;
};

}  // namespace tenring
