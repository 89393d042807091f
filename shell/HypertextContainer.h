#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace tenring {

// The links of a rich text: where each lies in the text's geometry (4 vertices per character of
// the string, markup included), its boxes in the text's local space, rebuilt whenever the text
// rebuilds its mesh (a link that wraps gets one box per line), and the click that finds one.
class HypertextContainer : public tr::Component,
                           public tr::ui::IMeshModifier,
                           public tr::ui::IPointerClickHandler {
 public:
  struct HrefInfo {
    int startVertexIndex = 0;
    int endVertexIndex = 0;
    std::string link;
    std::vector<tr::ui::Rect> boxes;
  };

  void ResetHrefs();
  // Characters startIndex..endIndex of the text (code points, markup included).
  void AddHref(int startIndex, int endIndex, std::string link);
  const std::vector<HrefInfo>& hrefs() const { return m_HrefInfos; }

  void ModifyMesh(std::vector<tr::UIVertex>& vertices) override;
  void OnPointerClick(const tr::ui::PointerEventData& e) override;
  // The link of the first entry with a box containing local, or null.
  const HrefInfo* HitTest(glm::vec2 local) const;
  // Opening links is left out on purpose: the game opens nothing outside itself.
  void InvokeHref(const std::string& name) { (void)name; }

 private:
  void Dirty();
  std::vector<HrefInfo> m_HrefInfos;
};

}  // namespace tenring
