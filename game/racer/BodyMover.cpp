/*
 * Carries one racer, bot or player, along the track and through boosts, jumps, crashes, respawns
 * and the finish. Physics callbacks set flags and change the speed, Update works the speed frame
 * by frame, and FixedUpdate turns it into movement while the racer is marked as moving. A crash or
 * a fall leads to a respawn in two stages, a start and a delayed completion, and a racer that
 * finishes in between stays finished. Other systems follow along through RaceEvents and the
 * MainController's lists. The boost timer and the crash timer share one handle, so the order of
 * cancelling and starting them matters.
 */
#include "racer/BodyMover.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "audio/GameAudio.h"
#include "core/MainController.h"
#include "core/RaceEvents.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "racer/PlayerControls.h"
#include "racer/RacerTrace.h"
#include "racer/RiderColors.h"
#include "track/Booster.h"
#include "track/FinishGates.h"
#include "track/FinishParticle.h"
#include "track/Jumper.h"

namespace game {

namespace {

// Looked up by tag on each call instead of being kept, so no pointer outlives the stage it came
// from. Callers must expect null.
engine::GameObject* FinishObject() { return engine::FindWithTag("Finish"); }

}  // namespace

// The quoted strings are what the field visitor sees, so a member can be renamed in C++ as long as
// its string stays. Run-time state in live_ is left out.
void BodyMover::Describe(engine::Fields& f) {
  f("defaultSpeed", defaultSpeed)("maxSpeed", maxSpeed)("speedRestoreStrength", speedRestoreStrength);
  f("spawnPoint", spawnPoint)("rocket", rocket)("playerBody", playerBody)("impactForce", impactForce);
  f("extremeSpeedParticle", extremeSpeedParticle)("respawnTime", respawnTime)("hitWallEffect", hitWallEffect);
  f("playerRagdoll", playerRagdoll)("rocketEffectMoving", rocketEffectMoving)("rocketEffectIdle",
                                                                              rocketEffectIdle);
  f("hitWallSound", hitWallSound)("jumpSound", jumpSound)("boostSound", boostSound)("pickupSound",
                                                                                    pickupSound);
  f("confettiSound", confettiSound);
  f("fallOutHeight", fallOutHeight)("rampRollLimit", rampRollLimit)("rampTilt", rampTilt);
  f("jumpFlipPitch", jumpFlipPitch)("jumpFlipSeconds", jumpFlipSeconds);
  f("crashHop", crashHop)("crashHopHeight", crashHopHeight)("crashHopSeconds", crashHopSeconds)("crashTumble",
                                                                                                crashTumble);
  f("respawnCompletionDelay", respawnCompletionDelay)("respawnSpeed", respawnSpeed);
  f("finishSlideSeconds", finishSlideSeconds)("finishMenuDelay", finishMenuDelay)("lossShare", lossShare);
  f("botEngineVolumeShare", botEngineVolumeShare);
}

// Needs live_.audioGroup, so Start sets that first. The bot's volume is scaled in place: calling
// this twice would apply botEngineVolumeShare twice. With no controller or mixer it returns before
// touching the volume.
void BodyMover::RouteEngineHum() {
  auto* hum = GetComponent<engine::AudioSource>();
  const MainController* controller = MainController::mainController();
  if (!hum || !controller || !controller->mainAudioMixer) return;
  const std::string path = IsBot() ? live_.audioGroup : live_.audioGroup + "/" + kPlayerEngineGroup;
  if (auto group = controller->mainAudioMixer->FindGroup(path)) hum->outputAudioMixerGroup = group;
  if (IsBot()) hum->volume *= botEngineVolumeShare;
}

// Does nothing without a clip or a controller, so a sound field may be left empty.
void BodyMover::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, const glm::vec3& position,
                          const std::string& group) {
  MainController* controller = MainController::mainController();
  if (controller && clip) controller->AddSound(clip, position, group);
}

void BodyMover::PlayPickupSound() { PlaySound(pickupSound, transform().position(), live_.audioGroup); }

bool BodyMover::IsBot() const { return RacerTrace::IsBot(gameObject()); }

void BodyMover::Awake() {
  RaceEvents::Listen<RacerReleased>(*this, [this](const RacerReleased& released) {
    // The event names one racer but each racer listens, so the handler compares object addresses
    // and ignores the news meant for others.
    if (&released.racer != &gameObject()) return;
    moving = true;
    live_.released = true;
    if (auto* controls = GetComponent<PlayerControls>()) controls->SetEnabled(true);
  });
  RaceEvents::Listen<PickupTouched>(*this, [this](const PickupTouched& touch) {
    if (&touch.toucher != &gameObject()) return;
    AddSpeed(touch.speedBonus);
    PlayPickupSound();
    // Once its destroy is queued the physics delivers it no further contacts, so a second racer
    // touching it in the same step gets nothing.
    engine::Destroy(touch.pickup);
  });
}

void BodyMover::Start() {
  speed = defaultSpeed;
  // The level generator sets isBot right after making the racer, before this runs.
  live_.audioGroup = IsBot() ? "Enemy" : "Player";
  RouteEngineHum();
  // The rider's suit wears the racer's colour all over, not only on its first part.
  if (playerBody) RiderColors::TintSuit(*playerBody);
}

void BodyMover::Update() {
  if (rocketEffectIdle) rocketEffectIdle->SetActive(!moving);
  if (rocketEffectMoving) rocketEffectMoving->SetActive(moving);

  // Plain steps per frame, as the game was tuned at 60 frames per second.
  if (live_.boosting && speed < maxSpeed) speed += live_.permanentBoostStrength;
  // Raised by leaving a booster or by the timer of an instant boost. The slowing happens here, one
  // step per frame, not where the flag is set.
  if (live_.resetSpeed) {
    if (speed > defaultSpeed)
      speed -= speedRestoreStrength;
    else
      live_.resetSpeed = false;
  }
  // The moving test keeps a stopped racer at speed 0; without it, the zero set by a crash or the
  // finish would creep back up to the default.
  if (speed < defaultSpeed && moving) speed += speedRestoreStrength;

  if (!IsBot()) {
    // The pitch grows with the square of the speed: with a defaultSpeed of 20, speed 20 gives 2
    // and speed 40 gives 8. defaultSpeed must not be zero. Only the player's racer writes the
    // mixer value, as bots would overwrite it with theirs.
    if (MainController* controller = MainController::mainController();
        controller && controller->mainAudioMixer)
      controller->mainAudioMixer->SetFloat("RocketPitch", (speed / 10) * (speed / defaultSpeed));
    if (ShowYouLost()) {
      const engine::GameObject* finish = FinishObject();
      engine::trace::Write("player_beaten", {{"z", transform().position().z},
                                             {"finish_z", finish ? finish->transform().position().z : 0.0f}});
      SetFinished(nullptr);
    }
  }
  // Every racer reads the key, so one press crashes the whole field in the same frame.
  if (engine::Input::GetDevKeyDown(engine::Key::X)) Die(speed);
}

void BodyMover::FixedUpdate() {
  if (moving) {
    // Turns the heading about the world's x axis, not the racer's own. A positive angle points it
    // downwards: 30 degrees takes (0, 0, 1) to about (0, -0.5, 0.87), so the same speed then
    // presses the racer onto a rolled ramp.
    const glm::quat tilt = glm::angleAxis(glm::radians(live_.rampForceDown), glm::vec3(1, 0, 0));
    const glm::vec3 direction = tilt * transform().forward();
    // Speed is in units per second: at 20 with a fixed step of 0.02 the racer advances 0.4 units.
    const glm::vec3 next = transform().position() + direction * engine::Time::fixedDeltaTime() * speed;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->MovePosition(next);
  }
  // Standing or not: a racer pushed off the track by anything comes back once.
  if (transform().position().y < fallOutHeight && !finished && !live_.respawning) {
    // Set before the respawn begins, because the racer stays below fallOutHeight until the delayed
    // completion and would otherwise start another respawn on each physics step. ResetParams
    // clears it.
    live_.respawning = true;
    BeginRespawn("fall");
  }
}

void BodyMover::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  const float roll =
      PlayerControls::GetNotAbsoluteRotation(collision.gameObject->transform().localEulerAngles().z);
  // Every new contact rewrites it: touching level ground clears what a rolled ramp set.
  live_.rampForceDown = std::fabs(roll) > rampRollLimit ? rampTilt : 0;
}

void BodyMover::OnTriggerEnter(engine::Collider& other) {
  // From a wall hit until ResetParams, new trigger contacts are ignored. This stops a second
  // crash, and also a boost whose CancelTimer would stop the pending respawn.
  if (live_.isDead) return;
  engine::GameObject& touched = other.gameObject();
  if (touched.CompareTag("Wall")) HitWall();
  if (const auto* booster = touched.GetComponent<Booster>()) {
    PlaySound(boostSound, transform().position(), live_.audioGroup);
    if (booster->instantBoost) {
      BoostSpeedInstantly(*booster);
    } else {
      // Update adds the strength each frame until the racer leaves the zone. The last step may
      // pass the ceiling: with maxSpeed 50 and strength 0.5, a speed of 49.8 becomes 50.3 and then
      // rises no further.
      live_.boosting = true;
      live_.permanentBoostStrength = booster->permanentBoostStrength;
      engine::trace::Fields fields{{"name", RacerTrace::Name(gameObject())}, {"kind", "zone"}};
      engine::trace::Write("boost", fields);
    }
  }
  // The jumping flag holds until a jumper is left, so further enter events meanwhile do not launch
  // the racer again.
  if (const auto* jumper = touched.GetComponent<Jumper>(); jumper && !live_.jumping) {
    live_.jumping = true;
    Jump(*jumper);
  }
  if (const auto* celebration = touched.GetComponent<FinishParticle>(); celebration && !IsBot()) {
    const MainController* controller = MainController::mainController();
    if (controller && controller->GetFirstPlayer() == &gameObject() && celebration->particles) {
      celebration->particles->SetActive(true);
      PlaySound(confettiSound, celebration->particles->transform().position(), "Master");
    }
  }
  // The finished test matters because SetFinished takes a parking spot and reports a place; each
  // racer must do that once per finish.
  if (touched.CompareTag("Finish") && !finished) SetFinished(&touched);
}

void BodyMover::OnTriggerExit(engine::Collider& other) {
  // Handled even while crashed, so a boost never outlives the pad it came from.
  const engine::GameObject& left = other.gameObject();
  if (left.GetComponent<Booster>()) {
    live_.resetSpeed = true;
    live_.boosting = false;
  }
  if (left.GetComponent<Jumper>()) live_.jumping = false;
}

// With maxSpeed 50, a bonus of 10 takes 45 to 50, not 55. At or above the ceiling the amount is
// not added at all, even a negative one; the speed is only brought down to the ceiling.
void BodyMover::AddSpeed(float speedToAdd) {
  if (speed < maxSpeed) speed += speedToAdd;
  // Also pulls down a speed that a boost zone carried past the ceiling.
  if (speed > maxSpeed) speed = maxSpeed;
}

void BodyMover::BoostSpeedInstantly(const Booster& booster) {
  RaceEvents::Announce(RacerBoosted{gameObject()});
  // A new boost counts its duration from now.
  CancelTimer();
  // A slow-down still running from an earlier boost would otherwise eat into the new one.
  live_.resetSpeed = false;
  live_.timerRoutine = RestorePreviousSpeed(booster.boostDuration);
  AddSpeed(booster.boostSpeed);
  PlayExtremeSpeedParticle();
  engine::trace::Write("boost", {{"name", RacerTrace::Name(gameObject())}, {"kind", "instant"}});
}

engine::Routine BodyMover::WaitThenRestoreSpeed(float waitTime) {
  co_await engine::Seconds(waitTime);
  live_.resetSpeed = true;
}

engine::RoutineHandle BodyMover::RestorePreviousSpeed(float waitTime) {
  return StartRoutine(WaitThenRestoreSpeed(waitTime));
}

void BodyMover::PlayExtremeSpeedParticle() {
  engine::GameObject* effect = extremeSpeedParticle.Get();
  if (!effect) return;
  // ResetParams switches this object off at a respawn, so it has to be active again before it can
  // play. Clearing first lets a repeated boost restart the effect from empty.
  effect->SetActive(true);
  if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
    particles->Clear(true);
    particles->Play(true);
  }
}

void BodyMover::Jump(const Jumper& jumper) {
  if (MainController* controller = MainController::mainController())
    controller->AddSound(jumpSound, transform().position(), live_.audioGroup);
  RaceEvents::Announce(RacerJumped{gameObject()});
  // The whole velocity: sideways drift is dropped, the forward push goes on.
  if (auto* body = GetComponent<engine::Rigidbody>())
    body->SetVelocity(glm::vec3(0, 1, 0) * jumper.jumpPower);
  // Pitches the rocket to jumpFlipPitch and back to 0, taking twice jumpFlipSeconds in all. Yaw
  // and roll stay as they were at take-off, but the earlier pitch is not restored. The racer's own
  // transform, whose forward direction steers FixedUpdate, is not the target.
  if (engine::GameObject* model = rocket.Get()) {
    const glm::vec3 euler = model->transform().localEulerAngles();
    engine::Tweens::Sequence(*model)
        .Append(engine::Tweens::LocalRotate(model->transform(), {jumpFlipPitch, euler.y, euler.z},
                                            jumpFlipSeconds))
        .Append(engine::Tweens::LocalRotate(model->transform(), {0, euler.y, euler.z}, jumpFlipSeconds));
  }
  PlayExtremeSpeedParticle();
  engine::trace::Write("jump", {{"name", RacerTrace::Name(gameObject())}});
}

// Leaves the racer standing: a caller that wants it to drive must set moving afterwards. It also
// clears finished, so it must not run on a racer that has crossed the line.
void BodyMover::ResetParams() {
  moving = false;
  finished = false;
  live_.respawning = false;
  live_.boosting = false;
  live_.isDead = false;
  speed = defaultSpeed;
  SetColliderEnabled(true);
  if (auto* controls = GetComponent<PlayerControls>()) controls->SetEnabled(true);
  if (extremeSpeedParticle) extremeSpeedParticle->SetActive(false);
}

// Leaves timers and tweens running; CancelTimer and CancelDoMove deal with those.
void BodyMover::Stop() {
  live_.boosting = false;
  moving = false;
  speed = 0;
}

void BodyMover::CancelDoMove() { engine::Tweens::Kill(transform()); }

// The handle holds either a boost's restore timer or a crash's respawn timer, whichever started
// last. Cancelling after Die would therefore stop the respawn.
void BodyMover::CancelTimer() {
  if (live_.timerRoutine) StopRoutine(live_.timerRoutine);
  live_.timerRoutine = {};
}

// Collider and body switch together. Disabled, the racer is kinematic and left to the tweens;
// enabled, it belongs to the physics again. The velocity is zeroed before the body turns
// kinematic, so no old motion is left over.
void BodyMover::SetColliderEnabled(bool enabled) {
  if (auto* collider = GetComponent<engine::BoxCollider>()) collider->SetEnabled(enabled);
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    if (!enabled) body->SetVelocity(glm::vec3(0));
    body->SetKinematic(!enabled);
  }
}

void BodyMover::HitWall() {
  MainController* controller = MainController::mainController();
  if (controller) controller->AddSound(hitWallSound, transform().position(), live_.audioGroup);
  CancelTimer();  // a running boost timer
  if (engine::GameObject* effect = hitWallEffect.Get())
    engine::Instantiate(*effect, transform().position(), transform().rotation());
  // Must come before the lines below: Die launches the ragdoll with the current speed, and throws
  // one only while the rider is still active. Zeroing the speed or hiding the rider first would
  // lose the throw.
  Die(speed);
  live_.boosting = false;
  moving = false;
  speed = 0;
  DisablePlayerBody();
  live_.isDead = true;
}

// Handles the throw, the announcement and the respawn timer, but leaves moving, speed and isDead
// alone. HitWall sets those itself; the development key calls this directly.
void BodyMover::Die(float velocitySpeed) {
  const glm::vec3 position = transform().position();
  engine::trace::Fields fields = RacerTrace::Fields(gameObject());
  fields["x"] = position.x;
  fields["z"] = position.z;
  engine::trace::Write("crash", fields);

  SetColliderEnabled(false);
  // impactForce is both the cap and the multiplier. With impactForce 5, a speed of 20 is capped to
  // 5 and throws the parts upwards at 25, while a speed of 3 gives 15.
  const float launch = std::min(velocitySpeed, impactForce);
  engine::GameObject* rider = playerBody.Get();
  engine::GameObject* prototype = playerRagdoll.Get();
  engine::GameObject* thrown = nullptr;
  // Without an active rider and a ragdoll prototype there is neither a ragdoll nor a hop. The
  // crash is still announced, with a null ragdoll that listeners must allow for, and the respawn
  // timer still starts.
  if (rider && rider->activeSelf() && prototype) {
    engine::GameObject& ragdoll = engine::Instantiate(*prototype, position, rider->transform().rotation());
    thrown = &ragdoll;
    const glm::vec3 tumble = transform().right() * (crashTumble * launch * impactForce);
    for (auto* part : ragdoll.GetComponentsInChildren<engine::Rigidbody>(true)) {
      part->SetVelocity(glm::vec3(0, 1, 0) * launch * impactForce);
      part->SetAngularVelocity(tumble);
    }
    live_.ragdollClone = &ragdoll;
    RiderColors::CopyColor(*rider, ragdoll);
    engine::Tweens::Jump(transform(), position + crashHop, crashHopHeight, 1, crashHopSeconds);
  }
  RaceEvents::Announce(RacerCrashed{gameObject(), thrown});
  live_.timerRoutine = RespawnTimer(respawnTime);
}

engine::Routine BodyMover::WaitThenRespawn(float waitTime) {
  co_await engine::Seconds(waitTime);
  // The racer may have finished during the wait, for example a crashed player who was declared
  // beaten.
  if (!finished) BeginRespawn("crash");
}

engine::RoutineHandle BodyMover::RespawnTimer(float waitTime) {
  return StartRoutine(WaitThenRespawn(waitTime));
}

// A fall sets respawning and a crash does not, so the flag tells which reason to record.
void BodyMover::Respawn() { BeginRespawn(live_.respawning ? "fall" : "crash"); }

// Offsets are along the world's axes, whatever way the spawn point faces: Y lifts, and X, despite
// its name, moves back along z. A spawn point at (0, 1, 50) with Y 2 and X 3 gives (0, 3, 47).
// Without a spawn point the current position is used, so the result changes as the racer moves.
glm::vec3 BodyMover::RespawnPosition() const {
  const glm::vec3 spot = spawnPoint ? spawnPoint->transform().position() : transform().position();
  return spot + glm::vec3(0, float(respawnPointOffsetY_), 0) + glm::vec3(0, 0, -float(respawnPointOffsetX_));
}

// Announces the destination and removes the ragdoll, but does not move the racer. That waits for
// CompleteRespawn.
void BodyMover::BeginRespawn(const char* reason) {
  RaceEvents::Announce(RespawnStarted{gameObject(), RespawnPosition()});
  if (engine::GameObject* ragdoll = live_.ragdollClone.Get()) engine::Destroy(*ragdoll);
  live_.ragdollClone = nullptr;
  // Real time: the return does not wait for a slowed or frozen game.
  const std::string why = reason;
  engine::Tweens::DelayedCall(*this, respawnCompletionDelay, [this, why] {
    CompleteRespawn(why);
  }).SetRealTime();
}

void BodyMover::CompleteRespawn(const std::string& reason) {
  // Has to precede ResetParams, which clears the flag; a racer that finished during the delay
  // would otherwise be sent back onto the track.
  if (finished) return;
  ResetParams();
  // Set after ResetParams, which has just turned it off.
  moving = true;
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(glm::vec3(0, 0, respawnSpeed));
  if (playerBody) playerBody->SetActive(true);
  if (auto* controls = GetComponent<PlayerControls>()) controls->OnRespawn();
  // A crash hop still under way must not carry the racer off its respawn spot.
  CancelDoMove();
  transform().SetPositionAndRotation(
      RespawnPosition(), spawnPoint ? spawnPoint->transform().rotation() : transform().rotation());
  // Sent last, so listeners find the racer already in place and moving.
  RaceEvents::Announce(RacerRespawned{gameObject()});
  engine::trace::Write("respawn", {{"name", RacerTrace::Name(gameObject())}, {"reason", reason}});
}

void BodyMover::DisablePlayerBody() {
  if (playerBody) playerBody->SetActive(false);
}

// A null finish means the racer was beaten, not that it crossed the line: it is entered as
// finished but stops where it is, with no spot taken.
void BodyMover::SetFinished(engine::GameObject* finish) {
  finished = true;
  if (MainController* controller = MainController::mainController()) {
    controller->AddToFinished(gameObject());
    engine::trace::Fields fields = RacerTrace::Fields(gameObject());
    fields["place"] = controller->finishedList.size();
    // Rounded like the trace's own clock, so two runs compare equal.
    fields["t"] = std::round((engine::Time::State().time - controller->raceStartTime()) * 1e4) / 1e4;
    engine::trace::Write("racer_finished", fields);
  }
  // Turned off before the slide below, so the tweens and the physics do not both move the racer.
  SetColliderEnabled(false);
  live_.boosting = false;
  moving = false;
  speed = 0;
  FinishGates* gates = finish ? finish->GetComponent<FinishGates>() : nullptr;
  if (gates) {
    // The counter lives on the gates and is shared by all finishers, so spots are handed out from
    // 0 in order of arrival.
    const int index = gates->currentSpot++;
    const auto& spots = gates->finishSpots;
    glm::vec3 target = transform().position();
    float yaw = transform().eulerAngles().y;
    const engine::GameObject* spot =
        index >= 0 && index < int(spots.size()) ? spots[size_t(index)].Get() : nullptr;
    if (spot) {
      target = spot->transform().position();
      yaw = spot->transform().localEulerAngles().y;
    } else if (const engine::GameObject* last = spots.empty() ? nullptr : spots.back().Get()) {
      // More finishers than spots: park beside the last spot, one spacing further per extra racer,
      // rather than read past the end of the list.
      const engine::GameObject* before = spots.size() >= 2 ? spots[spots.size() - 2].Get() : nullptr;
      const glm::vec3 spacing = before ? last->transform().position() - before->transform().position()
                                       : last->transform().right() * 1.5f;
      // With spots at x 0, 2, 4 and 6 the spacing is 2; index 4 gets one spacing and parks at 8,
      // index 5 gets two and parks at 10.
      target = last->transform().position() + spacing * float(index - int(spots.size()) + 1);
      yaw = last->transform().localEulerAngles().y;
      engine::LogWarning("finish \"", finish->name, "\" has ", spots.size(), " spots; finisher ", index + 1,
                         " parks beside the last");
    }
    // The rotation's x and z components read as degrees: nothing for a racer turned about y only.
    const glm::quat rotation = transform().rotation();
    engine::Tweens::Rotate(transform(), {rotation.x, yaw, rotation.z}, finishSlideSeconds);
    engine::Tweens::Move(transform(), target, finishSlideSeconds);
    engine::trace::Write("finish_spot", {{"name", RacerTrace::Name(gameObject())}, {"spot", index}});
  }
  // Through the gates the camera flies through the finish before the menu; beaten, the menu comes
  // at once.
  RaceEvents::Announce(RacerFinished{gameObject(), finish, IsBot(), gates ? finishMenuDelay : 0.0f});
}

bool BodyMover::ShowYouLost() const {
  // Beaten means left behind by racers who have finished, once the race is on: a racer alone on
  // the track (a stage without bots) would otherwise be beaten on its first frame, and the stage
  // rebuilt over and over; alone, it races to the finish.
  if (!live_.released) return false;
  const MainController* controller = MainController::mainController();
  // The race is decided only when exactly one racer is still out and at least one has finished.
  if (!controller || controller->unfinishedList.size() != 1 || controller->finishedList.empty()) return false;
  const engine::GameObject* last = controller->GetLastPlayer();
  if (!last) return false;
  // If the one left behind is a bot, the player has already finished and cannot have lost.
  if (const auto* controls = last->GetComponent<PlayerControls>(); controls && controls->isBot) return false;
  const engine::GameObject* finish = FinishObject();
  if (!finish) return false;
  const float f = finish->transform().position().z;
  // The margin is a share of the finish's z, measured from the world's origin, not from the start
  // line. With the finish at 200 and lossShare 0.1 the limit is 180: a player at 170 is beaten,
  // one at 190 may still drive home.
  return last->transform().position().z <= f - lossShare * f;
}

}  // namespace game
