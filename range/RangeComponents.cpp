#include "range/RangeComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "range/VPool.h"

namespace tenring {

void RegisterRangeComponents() {
  tr::ComponentRegistry::Register<VPool>("VPool");
}

}  // namespace tenring
