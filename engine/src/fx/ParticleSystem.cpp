#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "ParticlePass.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

std::vector<ParticleSystem*>& ActiveSystems() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}

void Unlist(ParticleSystem* system) {
  auto& systems = ActiveSystems();
  systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour<ParticleSystem>(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      worldSpace(other.worldSpace),
      maxParticles(other.maxParticles),
      randomSeed(other.randomSeed),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      startLifetime(other.startLifetime),
      lifetimeVariation(other.lifetimeVariation),
      startSpeed(other.startSpeed),
      speedVariation(other.speedVariation),
      coneAngle(other.coneAngle),
      shapeRadius(other.shapeRadius),
      startSize(other.startSize),
      endSize(other.endSize),
      startColor(other.startColor),
      endColor(other.endColor),
      gravityModifier(other.gravityModifier),
      drag(other.drag),
      blend(other.blend) {}

ParticleSystem::~ParticleSystem() { Unlist(this); }

const std::vector<ParticleSystem*>& ParticleSystem::Active() { return ActiveSystems(); }

void ParticleSystem::OnEnable() {
  auto& systems = ActiveSystems();
  if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
  if (Engine* engine = Engine::Current()) engine->Service<ParticlePass>();
  if (!awoken_) {
    awoken_ = true;
    const uint32_t seed = randomSeed ? randomSeed : (Id().index * 2654435761u) ^ (Id().generation * 40503u);
    rng_ = seed ? seed : 0x9e3779b9u;
    if (playOnAwake) Play(false);
  }
}

void ParticleSystem::OnDisable() {
  Unlist(this);
  hasLastOrigin_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
  if (!withChildren) return {const_cast<ParticleSystem*>(this)};
  // Inactive children too: a cleared or stopped effect must not come back when they are shown.
  return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren)) {
    if (!system->emitting_) {
      system->cycleTime_ = 0;
      system->emitCarry_ = 0;
    }
    system->playing_ = true;
    system->emitting_ = true;
  }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  for (ParticleSystem* system : Family(withChildren)) {
    system->emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) system->particles_.clear();
    if (system->particles_.empty()) system->playing_ = false;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren)) {
    system->particles_.clear();
    if (!system->emitting_) system->playing_ = false;
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const ParticleSystem* system : Family(withChildren))
    if (system->playing_ || !system->particles_.empty()) return true;
  return false;
}

float ParticleSystem::Random01() {
  // xorshift32: cheap, and the same sequence on every platform. Zero is its one dead state.
  if (rng_ == 0) rng_ = randomSeed ? randomSeed : 0x9e3779b9u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::Emit(int count) {
  const glm::vec3 origin = worldSpace ? transform().position() : glm::vec3(0);
  const glm::quat rotation = worldSpace ? transform().rotation() : glm::quat(1, 0, 0, 0);
  for (int i = 0; i < count; ++i) EmitOne(origin, rotation, 0);
}

void ParticleSystem::EmitOne(const glm::vec3& origin, const glm::quat& rotation, float age) {
  if (int(particles_.size()) >= maxParticles) return;
  const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  const float cosTheta = 1.0f - Random01() * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = Random01() * glm::two_pi<float>();
  const glm::vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  const float radius = shapeRadius * std::sqrt(Random01());
  const float around = Random01() * glm::two_pi<float>();
  const glm::vec3 offset(radius * std::cos(around), radius * std::sin(around), 0);

  Particle particle;
  particle.lifetime = std::max(1e-3f, startLifetime * (1.0f - std::clamp(lifetimeVariation, 0.0f, 1.0f) * Random01()));
  const float speed = startSpeed * (1.0f - std::clamp(speedVariation, 0.0f, 1.0f) * Random01());
  particle.velocity = rotation * direction * speed;
  particle.position = origin + rotation * offset + particle.velocity * age;
  particle.age = age;
  if (particle.age < particle.lifetime) particles_.push_back(particle);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  // Age and move the living first, so this step's births are not moved twice.
  glm::vec3 gravity(0, -kGravity * gravityModifier, 0);
  if (!worldSpace) gravity = transform().InverseTransformDirection(gravity);
  const float keep = std::max(0.0f, 1.0f - drag * seconds);
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity = (p.velocity + gravity * seconds) * keep;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  const glm::vec3 origin = worldSpace ? transform().position() : glm::vec3(0);
  const glm::quat rotation = worldSpace ? transform().rotation() : glm::quat(1, 0, 0, 0);
  const glm::vec3 from = hasLastOrigin_ ? lastOrigin_ : origin;
  lastOrigin_ = origin;
  hasLastOrigin_ = true;
  if (emitting_) {
    // Births spread over the step and along the emitter's path, so a fast emitter leaves an even
    // trail instead of clumps one frame apart.
    emitCarry_ += std::max(0.0f, rateOverTime) * seconds;
    const int births = int(emitCarry_);
    emitCarry_ -= float(births);
    for (int i = 0; i < births; ++i) {
      const float f = (float(i) + 1.0f) / float(births);
      EmitOne(from + (origin - from) * f, rotation, (1.0f - f) * seconds);
    }
    const float cycle = std::max(duration, 1e-3f);
    float start = cycleTime_;
    float end = cycleTime_ + seconds;
    const auto fireBursts = [&](float a, float b) {
      for (const Burst& burst : bursts)
        if (burst.time >= a && burst.time < b)
          for (int i = 0; i < burst.count; ++i) EmitOne(origin, rotation, 0);
    };
    while (end >= cycle) {
      fireBursts(start, cycle);
      if (!looping) {
        emitting_ = false;
        break;
      }
      start = 0;
      end -= cycle;
    }
    if (emitting_) fireBursts(start, end);
    cycleTime_ = emitting_ ? end : cycle;
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::SizeAt(float t) const { return startSize + (endSize - startSize) * std::clamp(t, 0.0f, 1.0f); }

glm::vec4 ParticleSystem::ColorAt(float t) const {
  return startColor + (endColor - startColor) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return worldSpace ? particle.position : transform().TransformPoint(particle.position);
}

}  // namespace engine
