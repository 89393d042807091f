#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/res/Templates.h"
#include "progress/VItem.h"

namespace tenring {

// Named pools of reusable interface items: asking for an item gives an idle one of the pool or
// a new copy of its template; items idle for longer than timeAutoClearPool are destroyed.
class VPool : public tr::Component {
 public:
  static constexpr double CLEAR_PERIOD = 10.0;  // seconds between clean-ups

  struct Pool {
    std::string name;
    tr::TemplateRef template_;  // authored as "template"; a VItem on its root
    tr::Ref<tr::Object> parent;
    std::vector<tr::Ref<VItem>> items;

    void Fields(tr::FieldVisitor& f) {
      f("name", name);
      f("template", template_);
      f("parent", parent);
    }
  };

  // The pools in force: the records of the last pool component created.
  static inline std::vector<Pool*> poolList;

  float timeAutoClearPool = 0.f;  // seconds; 0 or less keeps idle items for ever
  std::vector<Pool> poolSetupList;

  // An idle item of the pool named namePool (activated when enable, else only marked in use), a
  // new one when all are in use, nullptr when there is no such pool.
  static VItem* GetItem(std::string_view namePool, bool enable);
  static VItem* AddItem(Pool& pool);
  // Takes itm out of its pool and destroys its object; nothing when no pool has its name.
  static void RemoveItem(VItem* itm, bool isDestroy);
  // Destroys the items idle for at least timeAutoClearPool seconds.
  void ClearNotUseItemPool();

  void OnCreate() override;
  void OnDestroy() override;
  void Fields(tr::FieldVisitor& f) override {
    f("timeAutoClearPool", timeAutoClearPool);
    f("poolSetupList", poolSetupList);
  }
};

}  // namespace tenring
