/*
 * Simulates particles and lists the enabled systems. Play resets the cycle; each OnUpdate then
 * runs Simulate, which ages and moves live particles, emits new ones through Emit and EmitBursts,
 * and derives size and colour from age. Emitting and playing are tracked apart because particles
 * outlast emission, and the stop action waits for the last of them.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace tr {
namespace {
std::vector<ParticleSystem*>& List() {
  static std::vector<ParticleSystem*> list;
  return list;
}
// Systems without a seed take consecutive values in the order they first emit, so their sequences
// differ.
std::uint32_t nextSeed = 0x5eed;
}  // namespace

void ParticleSystem::Fields(FieldVisitor& f) {
  f("duration", duration);
  f("looping", looping);
  f("playOnAwake", playOnAwake);
  f("startLifetime", startLifetime);
  f("startSpeed", startSpeed);
  f("startSize", startSize);
  f("startColor", startColor);
  f("endSize", endSize);
  f("fadeOut", fadeOut);
  f("gravityModifier", gravityModifier);
  f("emissionRate", emissionRate);
  f("bursts", bursts);
  f("coneAngle", coneAngle);
  f("shapeRadius", shapeRadius);
  f("maxParticles", maxParticles);
  f("blend", blend);
  f("simulationSpace", simulationSpace);
  f("stopAction", stopAction);
  f("texture", texture);
  f("seed", seed);
}

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() {
  return List();
}

void ParticleSystem::OnEnable() {
  List().push_back(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  std::erase(List(), this);
  // A disabled system shows nothing; enabling it again starts afresh.
  playing = emitting = awaitingEnd = false;
  particles.clear();
}

void ParticleSystem::OnUpdate() {
  Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
  // Ignored while still emitting. Once a non-looping cycle has ended, Play starts a new one and
  // keeps the particles still alive.
  if (playing && emitting) return;
  // A fixed seed replays the same particles on every Play.
  if (seed != 0) {
    rng.seed(static_cast<std::uint32_t>(seed));
    seeded = true;
  }
  playing = emitting = awaitingEnd = true;
  cycleTime = 0.f;
  emitCarry = 0.0;
  burstDone.assign(bursts.size(), false);
  // Bursts due at the start show in the frame that plays, not one frame later: a muzzle flash
  // lasts only two frames.
  EmitBursts();
}

void ParticleSystem::Stop(bool clear) {
  // awaitingEnd is left as it is, so after a Play the next Simulate that finds no particles runs
  // the stop action.
  playing = emitting = false;
  if (clear) particles.clear();
}

float ParticleSystem::Uniform(float lo, float hi) {
  return lo + (hi - lo) * std::uniform_real_distribution<float>(0.f, 1.f)(rng);
}

void ParticleSystem::Emit(int count) {
  // Emit can run without Play, so the generator is seeded here on first use.
  if (!seeded) {
    rng.seed(seed != 0 ? static_cast<std::uint32_t>(seed) : nextSeed++);
    seeded = true;
  }
  if (count <= 0) return;
  const bool world = simulationSpace == ParticleSpace::World;
  const Transform& t = transform();
  const glm::vec3 origin = world ? t.position() : glm::vec3(0.f);
  const glm::quat turn = world ? t.rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
  // Equal steps of z cover equal areas of a sphere, so drawing z evenly spreads directions evenly.
  // At 25 degrees z lies between 0.906 and 1; at 180 it covers the whole sphere.
  const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.f, 180.f)));
  for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
    // A direction uniform over the cone's cap around +Z.
    const float z = Uniform(cosMax, 1.f);
    const float phi = Uniform(0.f, 2.f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    const glm::vec3 dir(r * std::cos(phi), r * std::sin(phi), z);
    glm::vec3 offset(0.f);
    if (shapeRadius > 0.f) offset = glm::vec3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)) * shapeRadius;
    Particle p;
    p.position = origin + turn * offset;
    p.velocity = turn * dir * startSpeed;
    // Keeps the division by lifetime in Simulate defined.
    p.lifetime = std::max(1e-4f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    particles.push_back(p);
  }
}

void ParticleSystem::EmitBursts() {
  // burstDone lets a burst fire once a cycle. Its length is checked too, as bursts may have grown
  // since Play.
  for (size_t i = 0; i < bursts.size() && i < burstDone.size(); ++i)
    if (!burstDone[i] && cycleTime >= bursts[i].time) {
      burstDone[i] = true;
      Emit(bursts[i].count);
    }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0.f) dt = 0.f;
  // Age and move what is alive first, so that a particle born this step starts at age 0.
  glm::vec3 gravity(0.f, -GRAVITY * gravityModifier, 0.f);
  // Local particles move in the object's axes, so world gravity is turned into them.
  if (simulationSpace == ParticleSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
  for (auto& p : particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting) {
    // With a cycle of 0 each step would be 0, and a looping system would never use up the time
    // left.
    const float cycle = std::max(1e-3f, duration);
    float left = dt;
    // A step may cross the end of a cycle: emit up to it, then loop or stop.
    while (emitting && left > 0.f) {
      const float step = std::min(left, cycle - cycleTime);
      // The carry keeps fractions between steps: 10 a second at 60 frames adds about 0.167 a
      // frame, one particle every sixth. The small bias catches sums that rounding leaves just
      // short of a whole.
      emitCarry += static_cast<double>(std::max(0.f, emissionRate)) * step;
      const int n = static_cast<int>(std::floor(emitCarry + 1e-6));
      if (n > 0) {
        emitCarry -= n;
        Emit(n);
      }
      cycleTime += step;
      left -= step;
      // Runs before the reset below, so a burst timed at the very end of the cycle still fires.
      EmitBursts();
      if (cycleTime >= cycle - 1e-6f) {
        if (looping) {
          cycleTime = 0.f;
          burstDone.assign(bursts.size(), false);
          EmitBursts();
        } else {
          emitting = false;
        }
      }
    }
  }

  for (auto& p : particles) {
    const float k = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    // Worked out from startSize each step, so nothing accumulates: endSize 3 at half life gives
    // twice startSize.
    p.size = startSize * (1.f + (endSize - 1.f) * k);
    p.color = startColor;
    if (fadeOut) p.color.a = startColor.a * (1.f - k);
  }

  if (!emitting && particles.empty()) playing = false;
  if (awaitingEnd && !emitting && particles.empty()) {
    // Cleared first, so the action runs once per Play.
    awaitingEnd = false;
    if (stopAction == ParticleStopAction::Disable) object().SetActive(false);
    if (stopAction == ParticleStopAction::Destroy) tr::Destroy(&object());
  }
}

const Texture* ParticleSystem::ResolvedTexture() {
  if (texture) return texture->texture().get();
  // Particles sample level 0 alone (GLTextureCache::BindLevelZero), so it has no other levels.
  static const auto disc = [] {
    auto t = std::make_shared<Texture>(ImageGen::Disc(64, Color(1.f), 0.6f), "particle");
    t->mipmaps = false;
    return t;
  }();
  return disc.get();
}

}  // namespace tr
