#pragma once

namespace tr::ui {
// Registers every UI component type with the ComponentRegistry under its class name, and the
// SpriteAsset data-asset type. Call once at start-up, before loading scenes.
void RegisterUiComponents();
}  // namespace tr::ui
