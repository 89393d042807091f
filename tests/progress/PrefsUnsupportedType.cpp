// Not part of any test executable: CTest compiles it once with PREFS_CALL=Get and once with Set,
// and expects the compiler to refuse it with PrefsUtility's message, since a double cannot be stored.
#include "progress/PrefsUtility.h"

void UseADouble() {
  tenring::PrefsUtility::PREFS_CALL<double>("d", 1.0);
}
