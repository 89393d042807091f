#include "range/RangeComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "progress/ProgressComponents.h"
#include "range/VPool.h"

namespace tenring {

void RegisterRangeComponents() {
  RegisterProgressComponents();  // the pool hands out VItems
  tr::ComponentRegistry::Register<VPool>("VPool");
}

}  // namespace tenring
