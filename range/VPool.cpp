/*
 * Hands out reusable items by pool name. OnCreate publishes the records of poolSetupList as raw
 * pointers in the static poolList, which the static calls search. GetItem reuses an item that is
 * not marked active or has AddItem copy the template; RemoveItem, reached from the items' destroy
 * event and the timed clean-up, takes items out again.
 */
#include "range/VPool.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/rx/FrameSources.h"

namespace tenring {
namespace {
VPool::Pool* Find(std::string_view name) {
  for (VPool::Pool* pool : VPool::poolList)
    if (pool->name == name) return pool;
  return nullptr;
}
}  // namespace

void VPool::OnCreate() {
  poolList.clear();
  // These are addresses of vector elements, so poolSetupList must not grow or shrink while they
  // are in use.
  for (Pool& pool : poolSetupList) poolList.push_back(&pool);
  VItem::destroyEvent().Subscribe([](VItem* item) { RemoveItem(item, false); }).AddTo(this);
  if (timeAutoClearPool > 0.f)
    tr::rx::Interval(CLEAR_PERIOD).Subscribe([this](std::int64_t) { ClearNotUseItemPool(); }).AddTo(this);
}

void VPool::OnDestroy() {
  // The records live in this component: the list must not outlive them.
  std::erase_if(poolList, [this](Pool* p) {
    // Matches only pointers into this component's own array; if a later component has already
    // refilled the list, its pools stay.
    return p >= poolSetupList.data() && p < poolSetupList.data() + poolSetupList.size();
  });
}

VItem* VPool::GetItem(std::string_view namePool, bool enable) {
  Pool* pool = Find(namePool);
  if (!pool) return nullptr;
  // Dead references must go first, because the loop below reads isActive through each one without
  // a null test.
  std::erase_if(pool->items, [](const tr::Ref<VItem>& r) { return !r; });
  VItem* item = nullptr;
  for (const auto& r : pool->items)
    if (!r->isActive.Value()) {
      item = r.Get();
      break;
    }
  if (!item) return AddItem(*pool);
  item->transform().SetAsLastSibling();
  if (enable)
    item->object().SetActive(true);
  else
    item->isActive = true;
  return item;
}

VItem* VPool::AddItem(Pool& pool) {
  tr::Object* parentObject = pool.parent.Get();
  tr::Object* copy =
      tr::Templates::Instantiate(pool.template_, parentObject ? &parentObject->transform() : nullptr);
  if (!copy) return nullptr;
  copy->transform().SetLocalScale(glm::vec3(1.f));
  copy->transform().SetLocalPosition(glm::vec3(0.f));
  VItem* item = copy->GetComponent<VItem>();
  if (!item) {
    tr::LogError("VPool: the template " + pool.template_.path + " of pool " + pool.name + " has no VItem");
    tr::Destroy(copy);
    return nullptr;
  }
  // RemoveItem finds the pool by this name, so it must equal the pool's own.
  item->nameItem = pool.name;
  pool.items.push_back(item->SelfAs<VItem>());
  return item;
}

void VPool::RemoveItem(VItem* itm, bool isDestroy) {
  (void)isDestroy;  // the object goes either way
  if (!itm) return;
  Pool* pool = Find(itm->nameItem);
  if (!pool) return;
  std::erase_if(pool->items, [itm](const tr::Ref<VItem>& r) { return r.Get() == itm || !r; });
  tr::Destroy(&itm->object());
}

void VPool::ClearNotUseItemPool() {
  const double now = tr::Time::time();
  std::vector<VItem*> idle;
  for (Pool* pool : poolList)
    for (const auto& r : pool->items) {
      VItem* item = r.Get();
      if (!item || item->object().activeInHierarchy() || item->isNotDestroy) continue;
      // With a limit of 25 seconds, an item last used at second 3 survives the clean-up at 20 (17
      // idle) and goes at 30 (27 idle).
      if (now - static_cast<double>(item->lastUseTime) >= static_cast<double>(timeAutoClearPool))
        idle.push_back(item);
    }
  // RemoveItem erases from the vectors walked above, so the items are collected first and removed
  // once the walk is over.
  for (VItem* item : idle) RemoveItem(item, false);
}

}  // namespace tenring
