// The effects module's part of the content format.
#pragma once

namespace engine {

/// Registers ParticleSystem, Animator, LeanPose and Lifetime.
void RegisterFxContent();

}  // namespace engine
