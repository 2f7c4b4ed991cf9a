/*
 * Registers this module's effect components with ComponentRegistry under string names that match
 * their classes; each type needs its own Register call here.
 */
#include "engine/fx/FxContent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/fx/Animator.h"
#include "engine/fx/LeanPose.h"
#include "engine/fx/Lifetime.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void RegisterFxContent() {
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<LeanPose>("LeanPose");
  ComponentRegistry::Register<Lifetime>("Lifetime");
}

}  // namespace engine
