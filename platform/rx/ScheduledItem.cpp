/*
 * Reports each item's disposal to the scheduler.
 */
#include "platform/rx/ScheduledItem.h"

#include "platform/rx/FrameScheduler.h"

namespace tr::rx {

// Needs the complete FrameScheduler, which the header only forward-declares.
void ScheduledItem::OnDispose() {
  FrameScheduler::Get().ItemDisposed(*this);
}

}  // namespace tr::rx
