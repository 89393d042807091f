/*
 * Maps character ranges of a text to clickable boxes. AddHref stores a range as vertex indices and
 * marks the mesh dirty; the next build calls ModifyMesh, which measures the boxes that HitTest
 * later searches. Until that build a new link has no boxes and cannot be hit.
 */
#include "shell/HypertextContainer.h"

#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace tenring {

void HypertextContainer::ResetHrefs() {
  m_HrefInfos.clear();
  Dirty();
}

void HypertextContainer::AddHref(int startIndex, int endIndex, std::string link) {
  // Both ends are inclusive: characters 2 to 4 become vertices 8 to 19, four for each character.
  m_HrefInfos.push_back({startIndex * 4, endIndex * 4 + 3, std::move(link), {}});
  Dirty();
}

void HypertextContainer::Dirty() {
  // The boxes come from the next mesh build.
  if (auto* g = object().GetComponent<tr::ui::Graphic>()) g->SetVerticesDirty();
}

void HypertextContainer::ModifyMesh(std::vector<tr::UIVertex>& vertices) {
  const int count = static_cast<int>(vertices.size());
  for (HrefInfo& info : m_HrefInfos) {
    info.boxes.clear();
    // A link that starts beyond the built vertices keeps no box.
    if (info.startVertexIndex < 0 || info.startVertexIndex >= count) continue;
    glm::vec2 lo = vertices[static_cast<size_t>(info.startVertexIndex)].position;
    glm::vec2 hi = lo;
    for (int i = info.startVertexIndex + 1; i < info.endVertexIndex && i < count; ++i) {
      const glm::vec2 p = vertices[static_cast<size_t>(i)].position;
      // Text runs left to right, so a vertex left of the current box means a new line. With a box
      // from x = 100 to 180, a vertex at x = 0 closes it and starts the next.
      if (p.x >= lo.x) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      } else {
        // The link wrapped onto the next line.
        info.boxes.push_back(tr::ui::Rect::MinMax(lo, hi));
        lo = hi = p;
      }
    }
    info.boxes.push_back(tr::ui::Rect::MinMax(lo, hi));
  }
}

const HypertextContainer::HrefInfo* HypertextContainer::HitTest(glm::vec2 local) const {
  for (const HrefInfo& info : m_HrefInfos)
    for (const tr::ui::Rect& box : info.boxes)
      if (box.Contains(local)) return &info;
  return nullptr;
}

void HypertextContainer::OnPointerClick(const tr::ui::PointerEventData& e) {
  auto* rt = object().GetComponent<tr::ui::RectTransform>();
  glm::vec2 local;
  if (!rt || !rt->ScreenPointToLocalPoint(e.position, local)) return;
  if (const HrefInfo* hit = HitTest(local)) InvokeHref(hit->link);
}

}  // namespace tenring
