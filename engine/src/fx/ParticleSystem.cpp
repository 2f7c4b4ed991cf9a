/*
 * Simulates particles on the CPU and keeps the list of enabled systems that the draw pass walks.
 * Update ages and moves the living, removes the expired, then adds births from the steady rate and
 * from timed bursts. Play, Stop and Clear set flags and empty the particle list; emitting controls
 * automatic births, while playing stays true until the last particle is gone. Positions are stored
 * in world space or in the emitter's own space, as worldSpace says, and WorldPosition converts
 * them when they are drawn.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "ParticlePass.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

// Built on first use, so the list exists before any system is added to it.
std::vector<ParticleSystem*>& ActiveSystems() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}

void Unlist(ParticleSystem* system) {
  auto& systems = ActiveSystems();
  systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

}  // namespace

// Erasing an unlisted system does nothing, so this may follow OnDisable; it keeps dead pointers
// out of the list.
ParticleSystem::~ParticleSystem() { Unlist(this); }

const std::vector<ParticleSystem*>& ParticleSystem::Active() { return ActiveSystems(); }

void ParticleSystem::OnEnable() {
  auto& systems = ActiveSystems();
  // A system listed twice would be drawn twice.
  if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
  ParticlePass* pass = nullptr;
  if (Engine* engine = Engine::Current()) pass = &engine->Service<ParticlePass>();
  if (!live_.awoken) {
    live_.awoken = true;
    // The game's seed is read, never drawn from: the shared stream stays where the rules left it.
    live_.random = randomSeed ? RandomStream(randomSeed)
                              : RandomStream(Random::seed(), pass ? pass->NextStreamNumber() : 0);
    if (playOnAwake) Play(false);
  }
}

void ParticleSystem::OnDisable() {
  Unlist(this);
  // Otherwise the first step after re-enabling would lay a trail from the old place to the new
  // one.
  live_.hasLastOrigin = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
  if (!withChildren) return {const_cast<ParticleSystem*>(this)};
  // Inactive children too: a cleared or stopped effect must not come back when they are shown.
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren)) {
    // A system already emitting keeps its place in the cycle; one that has stopped starts again at
    // zero, with its living particles kept.
    if (!system->live_.emitting) {
      system->live_.cycleTime = 0;
      system->live_.emitCarry = 0;
    }
    system->live_.playing = true;
    system->live_.emitting = true;
  }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  for (ParticleSystem* system : Family(withChildren)) {
    system->live_.emitting = false;
    if (behavior == StopBehavior::StopEmittingAndClear) system->live_.particles.clear();
    // If particles remain, playing stays set and Simulate clears it once they have died.
    if (system->live_.particles.empty()) system->live_.playing = false;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren)) {
    system->live_.particles.clear();
    if (!system->live_.emitting) system->live_.playing = false;
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const ParticleSystem* system : Family(withChildren))
    if (system->live_.playing || !system->live_.particles.empty()) return true;
  return false;
}

// Works without Play, since Simulate moves particles whatever the flags say; the maxParticles cap
// still applies.
void ParticleSystem::Emit(int count) {
  const glm::vec3 origin = worldSpace ? transform().position() : glm::vec3(0);
  const glm::quat rotation = worldSpace ? transform().rotation() : glm::quat(1, 0, 0, 0);
  for (int i = 0; i < count; ++i) EmitOne(origin, rotation, 0);
}

void ParticleSystem::EmitOne(const glm::vec3& origin, const glm::quat& rotation, float age) {
  if (int(live_.particles.size()) >= maxParticles) return;
  const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  // Picking the cosine evenly, not the angle, spreads directions evenly over the cone. At a
  // coneAngle of 60 cosMax is 0.5, so a draw of 0.5 gives 0.75, about 41 degrees off the axis.
  const float cosTheta = 1.0f - live_.random.value() * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = live_.random.value() * glm::two_pi<float>();
  const glm::vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  // The square root evens out the disc: half of the births land beyond 0.707 of the radius, where
  // half of the area is.
  const float radius = shapeRadius * std::sqrt(live_.random.value());
  const float around = live_.random.value() * glm::two_pi<float>();
  const glm::vec3 offset(radius * std::cos(around), radius * std::sin(around), 0);

  Particle particle;
  // Variation only shortens: a startLifetime of 2 with variation 0.5 gives 1 to 2 seconds. The
  // floor keeps age divided by lifetime finite.
  particle.lifetime = std::max(
      1e-3f, startLifetime * (1.0f - std::clamp(lifetimeVariation, 0.0f, 1.0f) * live_.random.value()));
  const float speed = startSpeed * (1.0f - std::clamp(speedVariation, 0.0f, 1.0f) * live_.random.value());
  particle.velocity = rotation * direction * speed;
  // A birth from earlier in the step is moved ahead by its age, without gravity or drag for that
  // part.
  particle.position = origin + rotation * offset + particle.velocity * age;
  particle.age = age;
  particle.birth = live_.births++;
  if (particle.age < particle.lifetime) live_.particles.push_back(particle);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Age and move the living first, so this step's births are not moved twice.
  glm::vec3 gravity(0, -kGravity * gravityModifier, 0);
  if (!worldSpace) gravity = transform().InverseTransformDirection(gravity);
  // Drag 5 over a 0.25 second step would give -0.25 and reverse the velocity; the clamp stops the
  // particle instead.
  const float keep = std::max(0.0f, 1.0f - drag * seconds);
  for (Particle& p : live_.particles) {
    p.age += seconds;
    p.velocity = (p.velocity + gravity * seconds) * keep;
    p.position += p.velocity * seconds;
  }
  std::erase_if(live_.particles, [](const Particle& p) { return p.age >= p.lifetime; });

  const glm::vec3 origin = worldSpace ? transform().position() : glm::vec3(0);
  const glm::quat rotation = worldSpace ? transform().rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 from = live_.hasLastOrigin ? live_.lastOrigin : origin;
  // Recorded even when not emitting, so a later Play starts its trail from a recent position.
  live_.lastOrigin = origin;
  live_.hasLastOrigin = true;
  if (live_.emitting) {
    // Births spread over the step and along the emitter's path, so a fast emitter leaves an even
    // trail instead of clumps one frame apart.
    live_.emitCarry += std::max(0.0f, rateOverTime) * seconds;
    // The fraction carries over: a rate of 25 at 0.1 second steps gives 2.5, so 2 births now and 3
    // in the next step.
    const int births = int(live_.emitCarry);
    live_.emitCarry -= float(births);
    for (int i = 0; i < births; ++i) {
      // The last birth has f = 1, at the current origin with age 0; with two births the first sits
      // halfway along at half the step's age.
      const float f = (float(i) + 1.0f) / float(births);
      EmitOne(from + (origin - from) * f, rotation, (1.0f - f) * seconds);
    }
    const float cycle = std::max(duration, 1e-3f);
    float start = live_.cycleTime;
    float end = live_.cycleTime + seconds;
    // The range includes a but not b, so a burst on the border of two steps fires once.
    const auto fireBursts = [&](float a, float b) {
      for (const Burst& burst : bursts)
        if (burst.time >= a && burst.time < b)
          for (int i = 0; i < burst.count; ++i) EmitOne(origin, rotation, 0);
    };
    // With a cycle of 1, a step from 0.9 to 1.2 fires 0.9 to 1, wraps, then fires 0 to 0.2 below.
    // A burst timed at or after the cycle's end does not fire.
    while (end >= cycle) {
      fireBursts(start, cycle);
      if (!looping) {
        live_.emitting = false;
        break;
      }
      start = 0;
      end -= cycle;
    }
    if (live_.emitting) fireBursts(start, end);
    live_.cycleTime = live_.emitting ? end : cycle;
  }
  if (!live_.emitting && live_.particles.empty()) live_.playing = false;
}

float ParticleSystem::SizeAt(float t) const {
  return startSize + (endSize - startSize) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec4 ParticleSystem::ColorAt(float t) const {
  return startColor + (endColor - startColor) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return worldSpace ? particle.position : transform().TransformPoint(particle.position);
}

void ParticleSystem::Burst::Describe(Fields& f) { f("time", time)("count", count); }

void ParticleSystem::Describe(Fields& f) {
  f("duration", duration)("looping", looping)("playOnAwake", playOnAwake)("worldSpace", worldSpace);
  f("maxParticles", maxParticles)("randomSeed", randomSeed)("rateOverTime", rateOverTime)("bursts", bursts);
  f("startLifetime", startLifetime)("lifetimeVariation", lifetimeVariation)("startSpeed", startSpeed);
  f("speedVariation", speedVariation)("coneAngle", coneAngle)("shapeRadius", shapeRadius);
  f("startSize", startSize)("endSize", endSize)("startColor", startColor)("endColor", endColor);
  f("gravityModifier", gravityModifier)("drag", drag);
  f.Enum("blend", blend, {{"Alpha", BillboardBlend::Alpha}, {"Additive", BillboardBlend::Additive}});
}

}  // namespace engine
