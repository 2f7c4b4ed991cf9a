// CPU particles: emitted at a rate and in bursts, moved by their speed and gravity, drawn as
// camera-facing soft spots whose size and colour change over their life.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/platform/RandomStream.h"
#include "engine/render/Billboards.h"

namespace engine {

/// Emits along its object's forward axis (+z) in a cone. Simulated in Update on game time (so a
/// time scale of 0 freezes it); drawn after the 3D view and before the UI. Every system draws from
/// a RandomStream of its own (see `randomSeed`), never from Random, so particles never change a race.
class ParticleSystem final : public Behaviour<ParticleSystem> {
 public:
  void Describe(Fields& f) override;
  struct Burst {
    float time = 0;  ///< seconds into the emission cycle, in [0, duration)
    int count = 10;  ///< particles emitted at once
    void Describe(Fields& f);
  };
  struct Particle {
    glm::vec3 position{0};  ///< world units; world space, or the object's space when !worldSpace
    glm::vec3 velocity{0};  ///< world units per second
    float age = 0;          ///< seconds since birth
    float lifetime = 1;     ///< seconds it lives in all
    uint32_t birth = 0;     ///< how many particles this system emitted before this one
  };
  enum class StopBehavior {
    StopEmitting,          ///< living particles play out their life
    StopEmittingAndClear,  ///< living particles vanish at once
  };

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other) = default;  // settings only: a copy starts with no particles
  ~ParticleSystem() override;

  // Main settings.
  float duration = 5.0f;    ///< seconds of one emission cycle; bursts are timed within it
  bool looping = true;      ///< repeat the cycle; otherwise stop emitting after one cycle
  bool playOnAwake = true;  ///< start playing when first enabled
  bool worldSpace = true;   ///< particles stay where they were born when the object moves
  int maxParticles = 1000;  ///< emission beyond this many living particles is dropped
  /// The seed of this system's random numbers. 0: stream number n of the game's seed, n counting
  /// the systems as they first wake, so copies differ and a replay shows the same effects.
  uint32_t randomSeed = 0;

  // Emission.
  float rateOverTime = 10.0f;  ///< particles per second while emitting, ≥ 0
  std::vector<Burst> bursts;   ///< each fires once per cycle when the cycle time passes it

  // Birth values.
  float startLifetime = 1.0f;      ///< seconds, > 0
  float lifetimeVariation = 0.0f;  ///< fraction of the lifetime a particle may lose at random, [0, 1]
  float startSpeed = 3.0f;         ///< world units per second along the emission direction
  float speedVariation = 0.0f;     ///< fraction of the speed a particle may lose at random, [0, 1]
  float coneAngle = 15.0f;         ///< degrees from the forward axis; 0 is a straight jet, 90 a half sphere
  float shapeRadius = 0.0f;        ///< world units; births spread over a disc of this radius

  // Over life: values at birth blend linearly into values at death.
  float startSize = 0.3f;  ///< world units across
  float endSize = 0.3f;
  glm::vec4 startColor{1.0f};  ///< straight RGBA
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravityModifier = 0.0f;  ///< multiple of 9.81 m/s² downwards; 0 for none
  float drag = 0.0f;             ///< fraction of the velocity lost per second, [0, 1)
  BillboardBlend blend = BillboardBlend::Alpha;

  /// Starts emitting (restarting the cycle if it had stopped); with `withChildren`, also every
  /// particle system below this object.
  void Play(bool withChildren = true);
  /// Stops emitting; see StopBehavior.
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  /// Removes every living particle at once; whether it is playing does not change.
  void Clear(bool withChildren = true);
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  /// Advances the system by `seconds` of game time (Update does this every frame).
  void Simulate(float seconds);

  bool isPlaying() const { return live_.playing; }
  bool isEmitting() const { return live_.emitting; }
  /// Seconds into the current emission cycle.
  float time() const { return live_.cycleTime; }
  int particleCount() const { return int(live_.particles.size()); }
  /// True while playing or while particles live, here or (with `withChildren`) below.
  bool IsAlive(bool withChildren = true) const;
  const std::vector<Particle>& particles() const { return live_.particles; }

  /// Size and colour of a particle at `t` = age / lifetime in [0, 1].
  float SizeAt(float t) const;
  glm::vec4 ColorAt(float t) const;
  /// Where the particle is drawn, in world units.
  glm::vec3 WorldPosition(const Particle& particle) const;

  /// Every enabled system on an active object, in the order they were enabled.
  static const std::vector<ParticleSystem*>& Active();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::vector<ParticleSystem*> Family(bool withChildren) const;
  void EmitOne(const glm::vec3& origin, const glm::quat& rotation, float age);

  // What a running system holds; a copy starts with none of it.
  struct Live {
    std::vector<Particle> particles;
    bool playing = false;
    bool emitting = false;
    bool awoken = false;
    float cycleTime = 0;
    float emitCarry = 0;
    RandomStream random;
    glm::vec3 lastOrigin{0};
    bool hasLastOrigin = false;
    uint32_t births = 0;
  };
  Fresh<Live> live_;
};

}  // namespace engine
