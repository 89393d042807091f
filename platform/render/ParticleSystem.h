#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "platform/res/DataAsset.h"

namespace tr {

enum class ParticleBlend { Alpha, Additive };
enum class ParticleSpace { World, Local };
enum class ParticleStopAction { None, Disable, Destroy };

// A count of particles let out at a moment of each cycle (seconds from its start).
struct ParticleBurst {
  float time = 0.f;
  int count = 10;
  void Fields(FieldVisitor& f) {
    f("time", time);
    f("count", count);
  }
};

struct Particle {
  glm::vec3 position{0.f};  // world, or the system's local space
  glm::vec3 velocity{0.f};
  float age = 0.f;
  float lifetime = 1.f;
  float size = 1.f;
  Color color{1.f};
};

// Camera-facing particles: a muzzle flash is a burst of short-lived additive ones, smoke a slow
// alpha-blended stream that fades. Particles leave along the object's forward (+Z) within a cone,
// fall with gravity times gravityModifier and fade out (alpha to 0, size to endSize times the
// start) over their lifetime. Simulated in OnUpdate on scaled time, so they stop with the game.
// Randomness comes from the system's own generator (seeded by `seed`, or per system), never
// from the engine's, so that particles do not change the game's random draws.
class ParticleSystem : public Component {
 public:
  float duration = 1.f;  // one cycle, seconds
  bool looping = true;
  bool playOnAwake = true;  // plays whenever it is enabled
  float startLifetime = 1.f;
  float startSpeed = 5.f;
  float startSize = 0.2f;
  Color startColor{1.f};
  float endSize = 1.f;  // factor on startSize at the end of a particle's life
  bool fadeOut = true;
  float gravityModifier = 0.f;
  float emissionRate = 10.f;  // particles per second while playing
  std::vector<ParticleBurst> bursts;
  float coneAngle = 25.f;   // degrees off the forward axis
  float shapeRadius = 0.f;  // particles start within this sphere
  int maxParticles = 1000;
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleSpace simulationSpace = ParticleSpace::World;
  ParticleStopAction stopAction = ParticleStopAction::None;  // once finished and empty
  AssetRef<GeneratedTexture> texture;                        // a soft disc when unset
  int seed = 0;                                              // non-zero: the same particles on every Play

  static constexpr float GRAVITY = 9.81f;

  void Fields(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void Play();
  // Stops emitting; live particles play out unless clear. The stop action follows once empty.
  void Stop(bool clear = false);
  void Clear() { particles.clear(); }
  void Emit(int count);
  // Advances by dt seconds without a frame (tests, warm-up).
  void Simulate(float dt);

  // From Play until Stop, or until a non-looping cycle ended and its last particle died.
  bool isPlaying() const { return playing; }
  bool isEmitting() const { return emitting; }
  int particleCount() const { return static_cast<int>(particles.size()); }
  const std::vector<Particle>& Particles() const { return particles; }
  float time() const { return cycleTime; }
  const Texture* ResolvedTexture();

  // Enabled systems on active objects, in the order they were enabled.
  static const std::vector<ParticleSystem*>& Enabled();

 private:
  void EmitBursts();
  float Uniform(float lo, float hi);

  std::vector<Particle> particles;
  std::vector<bool> burstDone;
  double emitCarry = 0.0;
  float cycleTime = 0.f;
  bool playing = false;
  bool emitting = false;
  bool awaitingEnd = false;  // played; the stop action runs once the last particle died
  bool seeded = false;
  std::minstd_rand rng;
};

}  // namespace tr

template <>
struct tr::EnumNames<tr::ParticleBlend> {
  static constexpr std::array names{"Alpha", "Additive"};
};
template <>
struct tr::EnumNames<tr::ParticleSpace> {
  static constexpr std::array names{"World", "Local"};
};
template <>
struct tr::EnumNames<tr::ParticleStopAction> {
  static constexpr std::array names{"None", "Disable", "Destroy"};
};
