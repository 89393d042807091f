#pragma once

namespace tenring {

// Every name the fire-mode controls look up in content, written once.
struct ControlsNames {
  // The aim toggle (VButton::nameObject), id 0.
  static constexpr const char* BUTTON_AIM = "aim";
  // Only objects with this tag score; the name of a hit zone's object is its score.
  static constexpr const char* TAG_TARGET = "target";
  // The two looks of a shot mark, children of its template: a dark hole, or a bright scuff where
  // the surface is metal.
  static constexpr const char* DECAL_HOLE = "hole";
  static constexpr const char* DECAL_SCUFF = "scuff";
  // The look rig's virtual axes.
  static constexpr const char* AXIS_HORIZONTAL = "Horizontal";
  static constexpr const char* AXIS_VERTICAL = "Vertical";
};

}  // namespace tenring
