/*
 * Keeps its object alive across scene loads by calling ObjectPersistence as soon as it is created.
 */
#include "shell/UniquePersistentObject.h"

#include "platform/core/Object.h"
#include "shell/ObjectPersistence.h"

namespace tenring {

void UniquePersistentObject::OnCreate() {
  ObjectPersistence::KeepAcrossLoads(object(), true);
}

}  // namespace tenring
