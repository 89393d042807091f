// Registers the game's component types with the engine's registry.
namespace tenring {
void RegisterGameComponents() {}
}  // namespace tenring
