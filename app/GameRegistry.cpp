#include "app/GameRegistry.h"

#include "app/SampleComponents.h"

namespace tenring {

void RegisterGameComponents() { RegisterSampleComponents(); }

}  // namespace tenring
