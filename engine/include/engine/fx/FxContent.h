// The effects module's part of the content format.
#pragma once

namespace engine {

/// Registers ParticleSystem, Animator and LeanPose.
void RegisterFxContent();

}  // namespace engine
