#pragma once

namespace tr {

// Freed heap memory stays resident until it is allocated again. Two habits of the C library
// would keep megabytes that the game no longer uses: after a large block (a frame read back, a
// texture's pixels) is freed, it serves blocks of that size from the heap instead of the system
// and keeps twice as much free at the heap's top; and free pages below the top are never handed
// back. The engine
// sets the first off when it starts; whoever causes a burst of short-lived allocations (a scene
// built from its file, a program compiled by the GL driver) asks, and the engine hands the free
// memory back at the end of that frame.
class FreeMemory {
 public:
  // Large blocks come from the system and go back to it when freed, whatever was freed before.
  static void KeepLargeBlocksApart();
  static void ReleaseAfterFrame() { asked = true; }
  // At the end of a frame: true when it was asked for (and done, where the C library can).
  static bool ReleaseIfAsked();

 private:
  static inline bool asked = false;
};

}  // namespace tr
