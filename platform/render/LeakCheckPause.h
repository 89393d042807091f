#pragma once
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tr {

// While one lives, new allocations are left out of leak checking (sanitizer builds only).
// For starting SDL subsystems and Mesa's GL driver, which keep once-per-process state they never
// free, in libraries loaded at run time whose stacks the leak checker cannot follow. Our own code
// stays checked: keep these scopes around driver start-up calls only.
class LeakCheckPause {
 public:
#if defined(__SANITIZE_ADDRESS__)
  LeakCheckPause() {
    __lsan_disable();
  }
  ~LeakCheckPause() {
    __lsan_enable();
  }
#endif
  LeakCheckPause(const LeakCheckPause&) = delete;
  LeakCheckPause& operator=(const LeakCheckPause&) = delete;
#if !defined(__SANITIZE_ADDRESS__)
  LeakCheckPause() {}  // user-provided, so optimised builds do not call the scope an unused variable
#endif
};

}  // namespace tr
