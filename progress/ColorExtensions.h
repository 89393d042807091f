#pragma once
#include "platform/core/Fields.h"

namespace tenring {

class ColorExtensions {
 public:
  // col with its alpha replaced by value.
  static tr::Color WithAlpha(tr::Color col, float value) {
    col.a = value;
    return col;
  }
};

}  // namespace tenring
