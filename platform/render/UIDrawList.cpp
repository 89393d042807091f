#include "platform/render/UIDrawList.h"

#include <algorithm>

namespace tr {
namespace {
std::vector<UIDrawSource*>& Sources() {
  static std::vector<UIDrawSource*> sources;
  return sources;
}
}  // namespace

UIDrawSource::~UIDrawSource() {
  Unregister(this);
}

void UIDrawSource::Register(UIDrawSource* source) {
  auto& s = Sources();
  if (std::find(s.begin(), s.end(), source) == s.end()) s.push_back(source);
}

void UIDrawSource::Unregister(UIDrawSource* source) {
  std::erase(Sources(), source);
}

std::vector<UIDrawSource*> UIDrawSource::Sorted() {
  auto s = Sources();
  std::stable_sort(s.begin(), s.end(),
                   [](auto* a, auto* b) { return a->sortingOrder() < b->sortingOrder(); });
  return s;
}

}  // namespace tr
