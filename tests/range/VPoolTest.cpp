/*
 * Checks how the pool lends out UI items, takes them back and clears them by age. An item counts
 * as idle once its object is set inactive; nothing else has to be called to return it. A request
 * takes an idle item first and creates one when there is none, and items idle for too long are
 * destroyed by periodic clean-ups. New items are placed under the List object, so its child count
 * tells how many exist.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "range/VPool.h"
#include "tests/progress/WidgetFixture.h"

namespace {
using tenring::VItem;
using tenring::VPool;
using tenring::test::CanvasScene;

class VPoolTest : public tenring::test::WidgetTest {
 protected:
  // The argument becomes the age in seconds at which idle items are cleared; 0 turns clearing off.
  void LoadPool(float clearAfter) {
    Load(CanvasScene(R"({"id": "list", "name": "List", "components": [{"type": "RectTransform"}]},
        {"name": "Pools", "components": [{"type": "VPool", "fields": {"timeAutoClearPool": )" +
                     std::to_string(clearAfter) + R"(, "poolSetupList": [
          {"name": "cards", "template": "templates/ui_item.json", "parent": {"ref": "list"}}]}}]})"));
    list = tr::FindObject("List");
  }
  int Children() const { return list->transform().childCount(); }
  tr::Object* list = nullptr;
};

TEST_F(VPoolTest, UnknownPoolGivesNothingAndCreatesNothing) {
  LoadPool(0.f);
  EXPECT_EQ(VPool::GetItem("nope", true), nullptr);
  EXPECT_EQ(Children(), 0);
}

TEST_F(VPoolTest, ItemsAreReusedWhenIdleAndCreatedWhenAllAreInUse) {
  LoadPool(0.f);
  VItem* a = VPool::GetItem("cards", true);
  VItem* b = VPool::GetItem("cards", true);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, a);
  EXPECT_EQ(a->nameItem, "cards");
  EXPECT_EQ(Children(), 2);
  EXPECT_EQ(a->transform().parent(), &list->transform());

  // Hiding the item is what returns it. When lent again it moves from sibling index 0 to 1, behind
  // b, without a third child being made.
  a->object().SetActive(false);
  EXPECT_EQ(VPool::GetItem("cards", true), a);
  EXPECT_TRUE(a->object().activeSelf());
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);  // drawn on top now
  EXPECT_EQ(Children(), 2);

  // Taken without showing it: marked in use, still hidden, not handed out again.
  b->object().SetActive(false);
  EXPECT_EQ(VPool::GetItem("cards", false), b);
  EXPECT_FALSE(b->object().activeSelf());
  EXPECT_TRUE(b->isActive.Value());
  EXPECT_NE(VPool::GetItem("cards", true), b);
  EXPECT_EQ(Children(), 3);
}

// The object is gone after the next frame, and its entry has left the pool's list too, so the
// following request creates an item instead of returning a dead one.
TEST_F(VPoolTest, DestroyedItemsLeaveTheirPool) {
  LoadPool(0.f);
  VItem* a = VPool::GetItem("cards", true);
  tr::Ref<tr::Object> object = a->object().Self();
  a->DestroyItem();
  h.Step();
  EXPECT_FALSE(object);
  EXPECT_EQ(VPool::poolList.front()->items.size(), 0u);
  EXPECT_NE(VPool::GetItem("cards", true), nullptr);  // a new one
}

TEST_F(VPoolTest, IdleItemsAreClearedByTheFirstCleanUpPastTheirAge) {
  LoadPool(30.f);
  VItem* idle = VPool::GetItem("cards", true);
  VItem* kept = VPool::GetItem("cards", true);
  VItem* busy = VPool::GetItem("cards", true);
  kept->isNotDestroy = true;
  // The plain pointers may not be used once the items are destroyed, so weak references are taken
  // beforehand; they turn empty instead.
  tr::Ref<VItem> idleRef = idle->SelfAs<VItem>();
  tr::Ref<VItem> keptRef = kept->SelfAs<VItem>();
  tr::Ref<VItem> busyRef = busy->SelfAs<VItem>();
  // Clean-ups run every 10 s: idle since 5 s, it is 25 s old at the one at 30 s, 35 s at 40 s.
  h.StepSeconds(5.0 - tr::Time::time());
  idle->object().SetActive(false);
  kept->object().SetActive(false);
  h.StepSeconds(39.9 - tr::Time::time());
  EXPECT_TRUE(idleRef);
  h.StepSeconds(0.2);
  EXPECT_FALSE(idleRef);
  h.StepSeconds(60.0);
  EXPECT_TRUE(keptRef);  // exempt
  EXPECT_TRUE(busyRef);  // in use
}

TEST_F(VPoolTest, NoCleanUpWithoutAnAge) {
  LoadPool(0.f);
  VItem* idle = VPool::GetItem("cards", true);
  tr::Ref<VItem> ref = idle->SelfAs<VItem>();
  idle->object().SetActive(false);
  // Long enough for several clean-ups at the 10 s interval, had an age been set.
  h.StepSeconds(100.0);
  EXPECT_TRUE(ref);
}

}  // namespace
