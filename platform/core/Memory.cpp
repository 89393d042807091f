#include "platform/core/Memory.h"

#include <cstdlib>  // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tr {

bool FreeMemory::ReleaseIfAsked() {
  if (!asked) return false;
  asked = false;
#if defined(__GLIBC__)
  // Every free page of every arena, not only those at the heap's top.
  malloc_trim(0);
#endif
  return true;
}

}  // namespace tr
