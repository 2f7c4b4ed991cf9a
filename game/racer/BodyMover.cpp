// Placeholder behaviour: the fields are final; the rules are filled in with the racer simulation.
#include "racer/BodyMover.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldCodecs.h"
#include "track/Booster.h"
#include "track/Jumper.h"

namespace game {

void BodyMover::Describe(engine::Fields& f) {
  f("defaultSpeed", defaultSpeed)("maxSpeed", maxSpeed)("speedRestoreStrength", speedRestoreStrength);
  f("spawnPoint", spawnPoint)("rocket", rocket)("playerBody", playerBody)("impactForce", impactForce);
  f("extremeSpeedParticle", extremeSpeedParticle)("respawnTime", respawnTime)("hitWallEffect", hitWallEffect);
  f("playerRagdoll", playerRagdoll)("rocketEffectMoving", rocketEffectMoving)("rocketEffectIdle", rocketEffectIdle);
  f("hitWallSound", hitWallSound)("jumpSound", jumpSound)("speed", speed)("moving", moving);
}

void BodyMover::Start() { speed = defaultSpeed; }
void BodyMover::Update() {}
void BodyMover::FixedUpdate() {}
void BodyMover::OnCollisionEnter(const engine::Collision&) {}
void BodyMover::OnTriggerEnter(engine::Collider&) {}
void BodyMover::OnTriggerExit(engine::Collider&) {}
void BodyMover::AddSpeed(float) {}
void BodyMover::BoostSpeedInstantly(const Booster&) {}
engine::RoutineHandle BodyMover::RestorePreviousSpeed(float) { return {}; }
void BodyMover::PlayExtremeSpeedParticle() {}
void BodyMover::Jump(const Jumper&) {}
void BodyMover::ResetParams() {}
void BodyMover::Stop() {}
void BodyMover::CancelDoMove() {}
void BodyMover::CancelTimer() {}
void BodyMover::HitWall() {}
void BodyMover::Die(float) {}
engine::RoutineHandle BodyMover::RespawnTimer(float) { return {}; }
void BodyMover::Respawn() {}
void BodyMover::DisablePlayerBody() {}
void BodyMover::SetFinished(engine::GameObject*) {}
bool BodyMover::ShowYouLost() const { return false; }
void BodyMover::CompleteRespawn() {}
bool BodyMover::IsBot() const { return false; }

}  // namespace game
