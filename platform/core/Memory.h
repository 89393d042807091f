#pragma once

namespace tr {

// Freed heap memory stays resident until it is allocated again: the C library never hands back
// free pages below the heap's top. Whoever causes a burst of short-lived allocations (a scene
// built from its file, a program compiled by the GL driver) asks, and the engine hands the free
// memory back at the end of that frame. (Lowering the size above which blocks come straight from
// the system would keep less, but then every frame's large buffers would be mapped and faulted in
// afresh.)
class FreeMemory {
 public:
  static void ReleaseAfterFrame() { asked = true; }
  // At the end of a frame: true when it was asked for (and done, where the C library can).
  static bool ReleaseIfAsked();

 private:
  static inline bool asked = false;
};

}  // namespace tr
