#pragma once
#include "platform/render/Screen.h"

namespace tr::ui {
// Canvases scale to the same pixels the cameras draw into.
using Screen = tr::Screen;
}  // namespace tr::ui
