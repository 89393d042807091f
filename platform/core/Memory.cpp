#include "platform/core/Memory.h"

#include <cstdlib>  // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tr {

void FreeMemory::KeepLargeBlocksApart() {
#if defined(__GLIBC__)
  // The library's defaults; setting them stops both from growing with the blocks freed (up to
  // 32 MB a block, and twice that kept free at the heap's top).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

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
