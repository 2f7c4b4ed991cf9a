// What ends a racer's run and what follows: a wall crash with its ragdoll and respawn, the finish
// with its parking spots, the player's early loss.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "core/Heard.h"
#include "core/Player.h"
#include "engine/render/Renderer.h"
#include "track/Booster.h"
#include "track/FinishParticle.h"

namespace game::testing {
namespace {

// A hazard that removes whatever racer touches it, as a track element may.
class Crusher final : public engine::Behaviour<Crusher> {
 public:
  // Goes through the attached body to remove the whole racer, not just the object holding the
  // collider. Colliders without a body are left alone.
  void OnTriggerEnter(engine::Collider& other) override {
    if (engine::Rigidbody* body = other.attachedRigidbody()) engine::Destroy(body->gameObject());
  }
};

// Short cuts to the ways a run ends. Each acts on a racer of an already started race, and the
// tests then run frames to see what follows.
class CrashFinish : public RaceFixture {
 protected:
  // Onto the left wall of the straight road: its trigger reports the contact after the next step.
  static void DriveIntoWall(engine::GameObject& racer) {
    // Only x changes, so the racer meets the wall at the height and distance it had reached.
    const glm::vec3 p = racer.transform().position();
    PlaceAt(racer, {-6.0f, p.y, p.z});
  }
  static glm::vec4 FirstColor(const engine::GameObject& figure) {
    return figure.GetComponentInChildren<engine::Renderer>(true)->drawColor();
  }
  // Calls the mover directly instead of driving to the line, so racers finish in exactly the order
  // of the calls.
  void FinishThroughTheLine(engine::GameObject& racer) { Mover(racer).SetFinished(&Finish()); }
};

TEST_F(CrashFinish, AWallThrowsUpARagdollInTheRacersColourAndTheRacerReturnsBehindItsStart) {
  StartRacing();
  engine::GameObject& bot = *Bots()[1];
  BodyMover& mover = Mover(bot);
  RunSeconds(1);
  const float heldAt = bot.transform().position().y;
  DriveIntoWall(bot);
  engine.RunFrames(1);
  ASSERT_TRUE(mover.isDead());
  const auto crashes = engine::trace::CapturedEvents("crash");
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_EQ(crashes[0]["name"], bot.GetComponent<Player>()->playerName);
  EXPECT_EQ(crashes[0]["color"], "red");
  EXPECT_EQ(crashes[0]["bot"], true);
  EXPECT_NEAR(crashes[0]["z"].get<float>(), bot.transform().position().z,
              1.1f);  // the crash hop is under way
  EXPECT_FALSE(mover.moving);
  EXPECT_EQ(mover.speed, 0);
  EXPECT_FALSE(mover.playerBody->activeSelf());
  EXPECT_FALSE(bot.GetComponent<engine::BoxCollider>()->enabled());

  engine::GameObject* ragdoll = mover.ragdollClone();
  ASSERT_NE(ragdoll, nullptr);
  const auto parts = ragdoll->GetComponentsInChildren<engine::Rigidbody>();
  EXPECT_GE(parts.size(), 8u);
  const float launch = std::min(mover.defaultSpeed, mover.impactForce) * mover.impactForce;
  for (auto* part : parts) EXPECT_NEAR(part->velocity().y, launch, 1e-4f);
  EXPECT_EQ(FirstColor(*ragdoll), FirstColor(*mover.playerBody));
  EXPECT_EQ(FirstColor(*ragdoll), kBotColors[1]);

  // A crashed racer holds its place instead of sinking through the road it no longer touches.
  RunSeconds(mover.respawnTime - 0.1f);
  EXPECT_NEAR(bot.transform().position().y, heldAt, 0.05f);
  EXPECT_NE(mover.ragdollClone(), nullptr);  // lying on the track until the respawn
  RunSeconds(0.2f);
  EXPECT_EQ(mover.ragdollClone(), nullptr);
  EXPECT_TRUE(mover.isDead());  // back 0.6 s after the respawn began
  int frames = 0;
  while (mover.isDead() && frames < 60) engine.RunFrames(1), ++frames;
  EXPECT_GE(frames, 24);  // the rest of 0.6 s
  EXPECT_LE(frames, 36);
  EXPECT_TRUE(mover.moving);
  EXPECT_FLOAT_EQ(mover.speed, mover.defaultSpeed);
  EXPECT_TRUE(mover.playerBody->activeSelf());
  EXPECT_TRUE(bot.GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(bot.transform().position(), mover.RespawnPosition());
  const auto respawns = engine::trace::CapturedEvents("respawn");
  ASSERT_EQ(respawns.size(), 1u);
  EXPECT_EQ(respawns[0]["reason"], "crash");
}

TEST_F(CrashFinish, TheRespawnSpotIsThreeUpAndSixBackFacingAsTheStartSpot) {
  StartRacing();
  engine::GameObject& bot = *Bots()[0];
  engine::Transform& spawn = Mover(bot).spawnPoint->transform();
  // The turn separates world axes from the spawn's own: six units back along its facing would also
  // shift x by 3, while the expected offset leaves x alone.
  spawn.SetEulerAngles({0, 30, 0});
  Mover(bot).Respawn();
  // Stops on the frame that reports the respawn, so position and velocity are read before the
  // racer moves on. If none comes within a second, the assertion below fails.
  for (int i = 0; i < 60 && engine::trace::CapturedEvents("respawn").empty(); ++i) engine.RunFrames(1);
  ASSERT_EQ(engine::trace::CapturedEvents("respawn").size(), 1u);
  EXPECT_EQ(bot.transform().position(), spawn.position() + glm::vec3(0, 3, -6));
  // The dot product of two unit quaternions is 1 when they are the same rotation.
  EXPECT_NEAR(glm::dot(bot.transform().rotation(), spawn.rotation()), 1, 1e-5f);
  // The starting velocity is along world z too, although the racer faces 30 degrees away from it.
  EXPECT_EQ(bot.GetComponent<engine::Rigidbody>()->velocity(), glm::vec3(0, 0, 4));
}

TEST_F(CrashFinish, ACrashedRacerIgnoresContactsButStillLeavesABooster) {
  StartRacing();
  engine::GameObject& bot = *Bots()[0];
  // Crashes the racer without a wall, so it is already dead when the contacts below are handed to
  // it.
  Mover(bot).HitWall();
  engine::GameObject& pad = engine::CreateObject("Pad");
  pad.transform().SetPosition({100, 0, -100});
  pad.AddComponent<Booster>([](Booster& b) { b.permanentBoostStrength = 1; });
  auto& zone = pad.AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) { c.SetTrigger(true); });
  Mover(bot).OnTriggerEnter(zone);
  EXPECT_FALSE(Mover(bot).boosting());
  // The finish is ignored as well: a racer that is down cannot finish.
  Mover(bot).OnTriggerEnter(*Finish().GetComponent<engine::BoxCollider>());
  EXPECT_FALSE(Mover(bot).finished);
  // Leaving is still handled, otherwise a racer that crashed inside a zone would come back with
  // the zone's effect still on.
  Mover(bot).OnTriggerExit(zone);
  EXPECT_TRUE(Mover(bot).resetSpeed());
}

TEST_F(CrashFinish, ContactsOfARacerDestroyedInTheSameStepAreNotHandled) {
  StartRacing();
  engine::GameObject& bot = *Bots()[0];
  // Both boxes are three units wide around this point and so reach 1.5 back to the racer, which
  // puts it in both on the next step.
  const glm::vec3 ahead = bot.transform().position() + glm::vec3(0, 0.5f, 1.5f);
  // Both triggers are entered in the same step; the crusher's contact comes first.
  engine::GameObject& crusher = engine::CreateObject("Crusher");
  crusher.transform().SetPosition(ahead);
  crusher.AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) {
    c.SetTrigger(true), c.SetSize({3, 3, 3});
  });
  crusher.AddComponent<Crusher>();
  engine::GameObject& pad = engine::CreateObject("Pad");
  pad.transform().SetPosition(ahead);
  pad.AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) {
    c.SetTrigger(true), c.SetSize({3, 3, 3});
  });
  pad.AddComponent<Booster>([](Booster& b) { b.permanentBoostStrength = 1; });
  // A Ref instead of a pointer, because it tests false once the racer is destroyed. The reference
  // bot must not be used after the frames below.
  const engine::Ref<engine::GameObject> racer = &bot;
  engine.RunFrames(2);
  EXPECT_FALSE(racer);
  // The booster's contact was already due in that step, so an event here would mean it was handled
  // for a destroyed racer.
  EXPECT_TRUE(engine::trace::CapturedEvents("boost").empty());
}

// What the camera follows: a crash names the ragdoll it threw up, the respawn the spot it returns
// to and then the racer back on the track.
TEST_F(CrashFinish, ACrashAndItsRespawnAreAnnouncedInTheirOrder) {
  StartRacing();
  engine::GameObject& player = PlayerRacer();
  Ear& ear = MakeEar();
  engine::GameObject* thrown = nullptr;
  glm::vec3 spot(0);
  RaceEvents::Listen<RacerCrashed>(ear, [&](const RacerCrashed& e) { thrown = e.ragdoll; });
  RaceEvents::Listen<RespawnStarted>(ear, [&](const RespawnStarted& e) { spot = e.spot; });
  ear.Hear<RacerCrashed>("RacerCrashed", [](const RacerCrashed& e) { return &e.racer; });
  ear.Hear<RespawnStarted>("RespawnStarted", [](const RespawnStarted& e) { return &e.racer; });
  ear.Hear<RacerRespawned>("RacerRespawned", [](const RacerRespawned& e) { return &e.racer; });
  Mover(player).HitWall();
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(thrown, Mover(player).ragdollClone());
  RunSeconds(Mover(player).respawnTime + 0.7f);
  EXPECT_EQ(spot, Mover(player).RespawnPosition());
  const std::vector<std::string> expected = {"RacerCrashed Racer", "RespawnStarted Racer",
                                             "RacerRespawned Racer"};
  EXPECT_EQ(ear.heard, expected);
}

TEST_F(CrashFinish, FinishersTakeTheSpotsInOrderAndOneTooManyParksBesideTheLast) {
  StartRacing();
  auto bots = Bots();
  auto& spots = Gates().finishSpots;
  spots.resize(3);  // fewer spots than finishers
  // The step from the second spot to the third, which is carried on past the last one for
  // finishers without a spot.
  const glm::vec3 spacing = spots[2]->transform().position() - spots[1]->transform().position();
  for (engine::GameObject* bot : bots) FinishThroughTheLine(*bot);
  // The counter runs on past the three spots there are, so it numbers finishers and cannot be used
  // as an index unchecked.
  EXPECT_EQ(Gates().currentSpot, 5);
  RunSeconds(1.1f);
  for (size_t i = 0; i < bots.size(); ++i) {
    // Finishers 0 to 2 take their own spots. Finisher 3 stands one spacing past spot 2, and
    // finisher 4 two spacings.
    const glm::vec3 expected = i < spots.size() ? spots[i]->transform().position()
                                                : spots[2]->transform().position() + spacing * float(i - 2);
    EXPECT_NEAR(glm::distance(bots[i]->transform().position(), expected), 0, 0.01f) << "finisher " << i;
    EXPECT_NEAR(bots[i]->transform().eulerAngles().y, 180, 0.1f);  // turned as the spots are
  }
  const auto parked = engine::trace::CapturedEvents("finish_spot");
  ASSERT_EQ(parked.size(), 5u);
  for (size_t i = 0; i < parked.size(); ++i) EXPECT_EQ(parked[i]["spot"], int(i));
  // The five bots in, and the player far behind them beaten as the sixth.
  const auto finished = engine::trace::CapturedEvents("racer_finished");
  // Places count from 1, so the event at index 4 has place 5.
  ASSERT_EQ(finished.size(), 6u);
  EXPECT_EQ(finished[4]["place"], 5);
  EXPECT_EQ(finished[5]["name"], "Player");
}

// The player through the gates leaves the camera 2 s for its flight before the menu; a bot's
// finish is announced as a bot's.
TEST_F(CrashFinish, FinishersAreAnnouncedWithTheDelayOfTheFinishMenu) {
  StartRacing();
  std::vector<RacerFinished> finished;
  RaceEvents::Listen<RacerFinished>(MakeEar(), [&](const RacerFinished& e) { finished.push_back(e); });
  FinishThroughTheLine(*Bots()[0]);
  FinishThroughTheLine(PlayerRacer());
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_TRUE(finished[0].bot);
  EXPECT_EQ(&finished[1].racer, &PlayerRacer());
  EXPECT_FALSE(finished[1].bot);
  EXPECT_EQ(finished[1].finish, &Finish());
  EXPECT_EQ(finished[1].menuDelay, 2);
}

class LossTest : public CrashFinish {
 protected:
  // The finish moved to z = 200; every bot but `leftOut` has finished.
  void Arrange(float playerZ, int leftOut = -1) {
    StartRacing();
    // Puts the three-quarter mark at z = 150, which the player positions in these tests are chosen
    // around.
    Finish().transform().SetPosition({0, 0, 200});
    auto bots = Bots();
    for (int i = 0; i < int(bots.size()); ++i)
      if (i != leftOut) controller().AddToFinished(*bots[size_t(i)]);
    // Placed last and with no frame run, so the caller can ask about the loss before the racer's
    // own update acts on it.
    PlaceAt(PlayerRacer(), {0, 0.05f, playerZ});
  }
};

struct LossCase {
  float playerZ;
  int botLeftOut;  // -1: every bot has finished
  // Used only when a bot is left out.
  float botZ;
  bool lost;
};
class PlayerLoss : public LossTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(PlayerLoss, BeatenOnlyWhenAloneAndShortOfThreeQuartersOfTheFinish) {
  const LossCase& c = GetParam();
  Arrange(c.playerZ, c.botLeftOut);
  if (c.botLeftOut >= 0) PlaceAt(*Bots()[size_t(c.botLeftOut)], {0, 0.05f, c.botZ});
  // Asked directly, with no frame in between, so the positions are exactly those of the case.
  EXPECT_EQ(Mover(PlayerRacer()).ShowYouLost(), c.lost);
}

// Three quarters of 200 is 150: standing on the mark still loses, one unit past it does not. In
// the last case the player is far short but a bot is still racing, so it is no loss.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerLoss,
                         ::testing::Values(LossCase{150, -1, 0, true}, LossCase{151, -1, 0, false},
                                           LossCase{20, 2, 10, false}));  // two still racing

// Alone on the track the player is the one unfinished racer from the start: the loss test waits for
// the race, and then the player races to the finish (at the origin the racer is short of the mark).
TEST_F(LossTest, ALoneRacerIsNotBeatenBeforeTheRaceAndRacesOn) {
  addBots = false;
  LoadStage();
  engine.RunFrames(120);
  EXPECT_FALSE(Mover(PlayerRacer()).finished) << "beaten while the stage waits for its start";
  controller().currentGameState = GameStates::Playing;
  controller().StartRace();
  engine.RunFrames(60);
  EXPECT_FALSE(Mover(PlayerRacer()).finished);
  EXPECT_TRUE(Mover(PlayerRacer()).moving);
  EXPECT_GT(PlayerRacer().transform().position().z, 5);
  EXPECT_TRUE(engine::trace::CapturedEvents("player_beaten").empty());
}

TEST_F(LossTest, TheLastUnfinishedRacerBeingABotIsNoLoss) {
  // Bot 0 is the only bot still out, and the player is then entered too. At z = 20 the player
  // would count as beaten if only the position were looked at.
  Arrange(20, 0);
  controller().AddToFinished(PlayerRacer());
  EXPECT_FALSE(Mover(PlayerRacer()).ShowYouLost());
}

TEST_F(LossTest, ABeatenPlayerIsEnteredLast) {
  Arrange(140);
  engine.RunFrames(1);
  EXPECT_TRUE(Mover(PlayerRacer()).finished);
  const auto beaten = engine::trace::CapturedEvents("player_beaten");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_FLOAT_EQ(beaten[0]["finish_z"].get<float>(), 200);
  EXPECT_EQ(controller().GetLastPlayer(), &PlayerRacer());
}

TEST_F(LossTest, ABeatenPlayerFinishesThroughNoFinishAndTheMenuComesAtOnce) {
  std::vector<RacerFinished> finished;
  Arrange(140);
  RaceEvents::Listen<RacerFinished>(MakeEar(), [&](const RacerFinished& e) { finished.push_back(e); });
  engine.RunFrames(1);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].finish, nullptr);
  EXPECT_EQ(finished[0].menuDelay, 0);
}

TEST_F(LossTest, APlayerBeatenWhileCrashedStaysCrashed) {
  Arrange(100);
  // The crash must come before the first frame, so that the loss meets a racer that is already
  // down.
  Mover(PlayerRacer()).HitWall();
  engine.RunFrames(1);
  ASSERT_TRUE(Mover(PlayerRacer()).finished);
  // A second past the due time would be enough for a whole 0.6 s respawn, so the ragdoll still
  // lying there shows that none was started.
  RunSeconds(Mover(PlayerRacer()).respawnTime + 1);
  EXPECT_NE(Mover(PlayerRacer()).ragdollClone(), nullptr);
  EXPECT_TRUE(engine::trace::CapturedEvents("respawn").empty());
}

TEST_F(CrashFinish, TheFinishCelebrationIsThePlayersAloneAndOnlyInFirstPlace) {
  StartRacing();
  engine::GameObject& effect = engine::CreateObject("Confetti");
  // Off to begin with, so that it is active only if the zone switched it on.
  effect.SetActive(false);
  engine::GameObject& zone = engine::CreateObject("CelebrationZone");
  zone.transform().SetPosition({100, 0, -100});  // handed to the racers directly
  zone.AddComponent<FinishParticle>([&](FinishParticle& p) { p.particles = &effect; });
  auto& trigger = zone.AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) { c.SetTrigger(true); });
  engine::GameObject& leader = *Bots()[0];
  // Puts the bot in front, so the bot's own entry fails only for being a bot, and the player's for
  // not being first.
  PlaceAt(leader, {0, 0.05f, 300});
  Mover(leader).OnTriggerEnter(trigger);         // a bot never switches it on
  Mover(PlayerRacer()).OnTriggerEnter(trigger);  // the player, not first
  EXPECT_FALSE(effect.activeSelf());
  // Past the leader's 300, which puts the player in first place for the same zone.
  PlaceAt(PlayerRacer(), {0, 0.05f, 400});
  Mover(PlayerRacer()).OnTriggerEnter(trigger);
  EXPECT_TRUE(effect.activeSelf());
}

}  // namespace
}  // namespace game::testing
