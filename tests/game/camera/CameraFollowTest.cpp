// The follow camera: the wide menu view and the narrowing, the pull-back phases, the chase, the
// start position, the glide to a respawn and the flight through the finish.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "camera/BotFade.h"
#include "camera/CameraContent.h"
#include "camera/CameraFollow.h"
#include "core/Heard.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "racer/BodyMover.h"
#include "racer/RaceFixture.h"

namespace game::testing {
namespace {

// A camera (race view 60 degrees, menu view 80, offset 4 up and 10 back) and a followed racer,
// in an empty scene: nothing else moves them.
class CameraFixture : public GameFixture {
 protected:
  CameraFixture() : GameFixture(RegisterCameraContent) {
    engine.scenes().Register("Test", [](engine::Scene&) {});
    LoadNow("Test");
    engine::GameObject& object = engine::CreateObject("Main Camera");
    object.tag = "MainCamera";
    object.transform().SetPosition({0, 5, -20});
    object.transform().SetEulerAngles({12, 0, 0});
    lens = &object.AddComponent<engine::Camera>([](engine::Camera& c) { c.fieldOfView = 60; });
    camera = &object.AddComponent<CameraFollow>([](CameraFollow& c) {
      c.offset = {0, 4, 10};
      c.followSideways = true;
      c.followVertically = true;
      c.offsetBoostSpeed = 0.5f;
      c.offsetMax = 4;
      c.startFieldOfView = 80;
    });
    racer = &engine::CreateObject("Racer");
    mover = &racer->AddComponent<BodyMover>();
    camera->player = racer;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) camera->FixedUpdate();
  }

  engine::Camera* lens = nullptr;
  CameraFollow* camera = nullptr;
  engine::GameObject* racer = nullptr;
  BodyMover* mover = nullptr;
};

TEST_F(CameraFixture, TheMenuViewIsWideAtOnceAndNarrowsToTheRaceViewInThreeQuartersOfASecond) {
  EXPECT_EQ(camera->defaultFieldOfView(), 60);
  camera->SetStartFieldOfView();
  EXPECT_EQ(lens->fieldOfView, 80);
  camera->DecreaseFieldOfView();
  // In-out-sine from 80 to 60: a quarter of the way at a third of the time, three quarters at two.
  const struct {
    int frames;
    float fov;
  } steps[] = {{15, 75}, {15, 65}, {15, 60}, {30, 60}};
  for (const auto& step : steps) {
    engine.RunFrames(step.frames);
    EXPECT_NEAR(lens->fieldOfView, step.fov, 0.6f) << "after " << step.frames << " more frames";
  }
}

// The two calls are the only steps: pull-backs, the start position, the glide and the finish
// flight leave the lens alone, and a second narrowing from the race view stays there.
TEST_F(CameraFixture, OnlyTheMenuViewAndTheNarrowingChangeTheFieldOfView) {
  camera->SetStartFieldOfView();
  camera->DecreaseFieldOfView();
  engine.RunFrames(46);
  ASSERT_EQ(lens->fieldOfView, 60);
  camera->BoostOffset();
  Steps(20);
  camera->StartPosition();
  camera->SetStartingPos({0, 0, 5});
  camera->MoveToStartingPos();
  engine.RunFrames(70);
  engine::GameObject& point = engine::CreateObject("Cam");
  point.transform().SetPosition({0, 4, 30});
  camera->MoveTo({engine::Ref<engine::GameObject>(&point)});
  engine.RunFrames(150);
  EXPECT_EQ(lens->fieldOfView, 60);
  camera->DecreaseFieldOfView();
  engine.RunFrames(20);
  EXPECT_EQ(lens->fieldOfView, 60);
  camera->SetStartFieldOfView();
  EXPECT_EQ(lens->fieldOfView, 80);
}

struct PullBackCase {
  const char* name;
  float step;
  std::function<void(CameraFollow&)> start;
  int steps;
  std::function<void(CameraFollow&)> then;  // after those steps, before `moreSteps`
  int moreSteps;
  glm::vec2 offset;  // y and z
  bool growing, returning;
};
class PullBack : public CameraFixture, public ::testing::WithParamInterface<PullBackCase> {};

TEST_P(PullBack, OffsetAfterPhysicsSteps) {
  const PullBackCase& c = GetParam();
  camera->offsetBoostSpeed = c.step;
  c.start(*camera);
  Steps(c.steps);
  if (c.then) c.then(*camera);
  Steps(c.moreSteps);
  EXPECT_NEAR(camera->offset.y, c.offset.x, 1e-4f);
  EXPECT_NEAR(camera->offset.z, c.offset.y, 1e-4f);
  EXPECT_EQ(camera->offsetStart(), c.growing);
  EXPECT_EQ(camera->offsetReturn(), c.returning);
}

void Boost(CameraFollow& c) { c.BoostOffset(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PullBack,
    ::testing::Values(
        PullBackCase{"GrowsByTheStep", 0.5f, Boost, 4, {}, 0, {4, 12}, true, false},
        PullBackCase{"StopsAtTheMaximumBeyondTheDefault", 0.5f, Boost, 8, {}, 0, {4, 14}, true, false},
        PullBackCase{"ThenTurnsAndComesBack", 0.5f, Boost, 12, {}, 0, {4, 12.5f}, false, true},
        PullBackCase{"AndRestsAtTheDefault", 0.5f, Boost, 40, {}, 0, {4, 10}, false, true},
        // From 12.5 on the way back: three steps reach 14 again, not 11.5.
        PullBackCase{"ABoostOnTheWayBackGrowsFromWhereItIs", 0.5f, Boost, 12, Boost, 3, {4, 14}, true, false},
        PullBackCase{"AStepOfZeroNeverEnds", 0, Boost, 200, {}, 0, {4, 10}, true, false},
        PullBackCase{"NothingRunsWithFollowOff",
                     0.5f,
                     [](CameraFollow& c) {
                       c.BoostOffset();
                       c.follow = false;
                     },
                     10,
                     {},
                     0,
                     {4, 10},
                     true,
                     false},
        // StartPosition raises the offsets to 6 and 17, off the grid of steps: the return ends
        // one step or less below the defaults.
        PullBackCase{"AfterTheStartPositionBothComeBackToWithinAStepBelow",
                     0.3f,
                     [](CameraFollow& c) {
                       c.StartPosition();
                       c.StartFollowing();
                     },
                     40,
                     {},
                     0,
                     {3.9f, 9.8f},
                     false,
                     true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ChaseCase {
  const char* name;
  bool sideways, vertically;
  glm::vec3 expected;  // the camera after one step from (0, 5, -20), the racer at (3, 1, 0)
};
class Chase : public CameraFixture, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(Chase, ExactSidewaysSmoothedInHeightAndDistance) {
  camera->followSideways = GetParam().sideways;
  camera->followVertically = GetParam().vertically;
  racer->transform().SetPosition({3, 1, 0});
  camera->transform().SetEulerAngles({0, 40, 0});  // the chase puts the starting rotation back
  Steps(1);
  const glm::vec3 at = camera->transform().position();
  EXPECT_NEAR(at.x, GetParam().expected.x, 1e-4f);
  EXPECT_NEAR(at.y, GetParam().expected.y, 1e-4f);
  EXPECT_NEAR(at.z, GetParam().expected.z, 1e-4f);
  EXPECT_NEAR(std::fabs(glm::dot(camera->transform().rotation(), camera->defaultRotation())), 1, 1e-6f);
}

constexpr float kT = 8.0f / 60;  // the chase's share of the way per step
INSTANTIATE_TEST_SUITE_P(
    Cases, Chase,
    ::testing::Values(ChaseCase{"FollowingBoth", true, true, {3, 5, -20 + 10 * kT}},
                      ChaseCase{"KeepingItsOwnX", false, true, {0, 5, -20 + 10 * kT}},
                      ChaseCase{"HeightFromItsOwnY", true, false, {3, 5 + 4 * kT, -20 + 10 * kT}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CameraFixture, TheChaseHoldsForARagdollAFinishedRacerAndAGoneOne) {
  racer->transform().SetPosition({3, 1, 0});
  engine::GameObject& ragdoll = engine::CreateObject("Ragdoll");
  camera->player = &ragdoll;
  const glm::vec3 still = camera->transform().position();
  Steps(5);
  EXPECT_EQ(camera->transform().position(), still);
  camera->player = racer;
  mover->finished = true;
  Steps(5);
  EXPECT_EQ(camera->transform().position(), still);
  mover->finished = false;
  engine::Destroy(*racer);
  engine.RunFrames(1);  // the destroy takes effect at the end of the frame
  EXPECT_FALSE(camera->player);
  const glm::vec3 after = camera->transform().position();
  Steps(5);
  EXPECT_EQ(camera->transform().position(), after);
}

TEST_F(CameraFixture, EachStartPositionCompoundsTheOffsetsAndSeatsTheCameraBehindTheRacer) {
  racer->transform().SetPosition({2, 0, 50});
  camera->StartPosition();
  camera->StartPosition();
  EXPECT_FALSE(camera->follow);
  EXPECT_NEAR(camera->offset.y, 4 * 2.25f, 1e-4f);
  EXPECT_NEAR(camera->offset.z, 10 * 2.89f, 1e-4f);
  const glm::vec3 at = camera->transform().position();
  EXPECT_NEAR(glm::distance(at, glm::vec3(2, 9, 50 - 28.9f)), 0, 1e-3f);
}

TEST_F(CameraFixture, TheGlideToARespawnTakesASecondWithTheChaseOff) {
  racer->transform().SetPosition({1, 3, -6});
  camera->SetStartingPos(racer->transform().position());
  EXPECT_EQ(camera->startingPosition(), glm::vec3(1, 7, -16));
  racer->transform().SetPosition({1, 3, 40});  // the camera must not follow it meanwhile
  camera->MoveToStartingPos();
  EXPECT_FALSE(camera->follow);
  engine.RunFrames(30);
  EXPECT_FALSE(camera->follow);
  int frames = 30;
  while (!camera->follow && frames < 90) engine.RunFrames(1), ++frames;
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_NEAR(glm::distance(camera->transform().position(), glm::vec3(1, 7, -16)), 0, 0.05f);
}

// The finish flight through points 10 apart along the track, the camera 10 before the first.
struct FlightCase {
  const char* name;
  int points;
  bool startOnFirst;
  float turnAtZ;  // where the camera is when the final turn begins
};
class FinishFlight : public CameraFixture, public ::testing::WithParamInterface<FlightCase> {
 protected:
  std::vector<engine::Ref<engine::GameObject>> MakePoints(int count) {
    std::vector<engine::Ref<engine::GameObject>> points;
    for (int i = 0; i < count; ++i) {
      engine::GameObject& point = engine::CreateObject("Cam" + std::to_string(i));
      point.transform().SetPosition({0, 4, 10.0f * float(i + 1)});
      point.transform().SetEulerAngles({10, 180, 0});
      points.emplace_back(&point);
    }
    return points;
  }
};

TEST_P(FinishFlight, TheFinalTurnBeginsAtTheWaypointBeforeTheLast) {
  const FlightCase& c = GetParam();
  racer->transform().SetPosition({5, 0, 25});
  mover->finished = true;  // as the player is when the flight starts: the chase stays off after it
  const auto points = MakePoints(c.points);
  camera->transform().SetPosition(c.startOnFirst ? glm::vec3(0, 4, 10) : glm::vec3(0, 4, 0));
  camera->MoveTo(points);
  ASSERT_TRUE(camera->lookAtPlayer());
  float turnedAt = -1;
  for (int frame = 0; frame < 160; ++frame) {
    engine.RunFrames(1);
    if (turnedAt < 0 && !camera->lookAtPlayer()) turnedAt = camera->transform().position().z;
  }
  EXPECT_NEAR(turnedAt, c.turnAtZ, 1.5f);  // within a frame's travel
  const engine::Transform& last = points.back()->transform();
  EXPECT_NEAR(glm::distance(camera->transform().position(), last.position()), 0, 1e-3f);
  EXPECT_NEAR(std::fabs(glm::dot(camera->transform().rotation(), last.rotation())), 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinishFlight,
                         ::testing::Values(FlightCase{"FromBeforeTheFirstPoint", 3, false, 20},
                                           FlightCase{"FromTheFirstPointItselfAtTheEnd", 3, true, 30},
                                           FlightCase{"ASinglePointTurnsAtOnce", 1, false, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CameraFixture, DuringTheFinishFlightTheCameraTurnsTowardTheRacer) {
  racer->transform().SetPosition({8, 0, 15});
  std::vector<engine::Ref<engine::GameObject>> points;
  for (float z : {10.0f, 20.0f, 30.0f}) {
    engine::GameObject& point = engine::CreateObject("Cam");
    point.transform().SetPosition({0, 4, z});
    points.emplace_back(&point);
  }
  camera->MoveTo(points);
  engine.RunFrames(20);
  ASSERT_TRUE(camera->lookAtPlayer());
  const glm::vec3 toRacer = glm::normalize(racer->transform().position() - camera->transform().position());
  EXPECT_GT(glm::dot(camera->transform().forward(), toRacer), 0.95f);
}

// --- The camera in a race: what the racers announce moves the main camera's follow camera.

class CameraInRace : public RaceFixture {
 protected:
  CameraInRace() : RaceFixture(RegisterCameraContent) {
    extend = [](engine::Scene& scene) {
      engine::GameObject& object = scene.CreateObject("Main Camera");
      object.tag = "MainCamera";
      object.AddComponent<engine::Camera>();
      object.AddComponent<CameraFollow>([](CameraFollow& c) {
        c.offset = {0, 4, 10};
        c.startFieldOfView = 80;
      });
    };
  }
  CameraFollow& Camera() { return *CameraFollow::Main(); }
  /// The stage as the level generator leaves it: the camera on the player's racer.
  void StartRacingWatched() {
    LoadStage();
    Camera().player = &PlayerRacer();
    Camera().follow = true;
    controller().currentGameState = GameStates::Playing;
    controller().StartRace();
    engine.RunFrames(1);
  }
};

TEST_F(CameraInRace, TheStartUpGivesTheWideViewAndTheReleaseTheStartViewOfThePlayer) {
  LoadStage();
  EXPECT_EQ(Camera().GetComponent<engine::Camera>()->fieldOfView, 80);
  const glm::vec3 at = PlayerRacer().transform().position();
  controller().StartRace();
  EXPECT_EQ(Camera().startingPosition(), at + glm::vec3(0, 4, -10));
}

TEST_F(CameraInRace, ThePlayersBoostsAndJumpsPullBackAndABotsDoNot) {
  StartRacingWatched();
  RaceEvents::Announce(RacerBoosted{*Bots()[0]});
  RaceEvents::Announce(RacerJumped{*Bots()[1]});
  EXPECT_FALSE(Camera().offsetStart());
  RaceEvents::Announce(RacerJumped{PlayerRacer()});
  EXPECT_TRUE(Camera().offsetStart());
}

TEST_F(CameraInRace, ThePlayersCrashStopsTheCameraUntilTheRespawnGivesItTheRacerBack) {
  StartRacingWatched();
  engine::GameObject& player = PlayerRacer();
  Mover(*Bots()[0]).HitWall();
  EXPECT_EQ(Camera().player.Get(), &player);  // a bot's crash is not watched
  Mover(player).HitWall();
  ASSERT_NE(Mover(player).ragdollClone(), nullptr);
  EXPECT_EQ(Camera().player.Get(), Mover(player).ragdollClone());
  const glm::vec3 still = Camera().transform().position();
  RunSeconds(1);
  EXPECT_EQ(Camera().transform().position(), still);
  RunSeconds(Mover(player).respawnTime - 1 + 0.05f);  // the respawn began: the glide
  EXPECT_FALSE(Camera().follow);
  EXPECT_EQ(Camera().startingPosition(),
            Mover(player).RespawnPosition() + glm::vec3(0, Camera().offset.y, -Camera().offset.z));
  RunSeconds(0.6f);
  EXPECT_EQ(Camera().player.Get(), &player);
  EXPECT_TRUE(Camera().follow);
}

// The racer is given back 0.6 s into the glide and sets off: the glide ends at the chase's view
// of where the racer is then, not behind the spot it left (the camera came to rest almost on top
// of the rider, who filled the lower half of the screen).
TEST_F(CameraInRace, TheRespawnGlideEndsBehindTheRacerWhereverItHasGone) {
  StartRacingWatched();
  engine::GameObject& player = PlayerRacer();
  Mover(player).HitWall();
  RunSeconds(Mover(player).respawnTime + 0.05f);  // the glide has begun
  ASSERT_FALSE(Camera().follow);
  RunSeconds(Camera().glideSeconds);
  const glm::vec3 racer = player.transform().position(), at = Camera().transform().position();
  EXPECT_GT(racer.z - Mover(player).RespawnPosition().z, 3) << "the racer has set off";
  EXPECT_NEAR(racer.z - at.z, Camera().offset.z, 1.5f);
}

// Boosted far ahead, the racer shrank to a small figure: the smoothed chase falls behind its
// distance by no more than that distance again.
TEST_F(CameraInRace, ARacerFarAheadDrawsTheCameraAfterIt) {
  StartRacingWatched();
  engine::GameObject& player = PlayerRacer();
  engine.RunFrames(30);
  player.transform().SetPosition(player.transform().position() + glm::vec3(0, 0, 40));
  engine.RunFrames(1);
  const float behind = player.transform().position().z - Camera().transform().position().z;
  EXPECT_LE(behind, Camera().offset.z * (1 + Camera().mostLagShare) + 0.5f);
}

// A bot riding between the camera and the player's racer fades so the racer shows through it, and
// comes back once it is out of the way; a bot elsewhere stays as it is.
TEST_F(CameraInRace, ABotInTheWayOfThePlayersRacerFadesAndComesBack) {
  engine::Screen::SetSize(540, 960);
  StartRacingWatched();
  Camera().gameObject().AddComponent<BotFade>();
  // The camera held where the chase keeps it in a race: behind and above, looking down the track.
  Camera().follow = false;
  const auto place = [&] {
    Camera().transform().SetPositionAndRotation(PlayerRacer().transform().position() + glm::vec3(0, 7, -8),
                                                engine::EulerToQuat({26, 0, 0}));
  };
  engine::GameObject& player = PlayerRacer();
  engine::GameObject& inTheWay = *Bots()[0];
  engine::GameObject& aside = *Bots()[1];
  const auto opacity = [](engine::GameObject& racer) {
    const engine::GameObject* rider = Mover(racer).rocket.Get();
    const auto drawn =
        rider ? rider->GetComponentsInChildren<engine::MeshRenderer>() : std::vector<engine::MeshRenderer*>{};
    return drawn.empty() ? -1.0f : drawn.front()->drawColor().a;
  };
  for (int frame = 0; frame < 30; ++frame) {
    const glm::vec3 at = player.transform().position();
    inTheWay.transform().SetPosition(at + glm::vec3(0, 0, -1.5f));
    aside.transform().SetPosition(at + glm::vec3(6, 0, 20));
    place();
    engine.RunFrames(1);
  }
  EXPECT_LT(opacity(inTheWay), 0.5f);
  EXPECT_EQ(opacity(aside), 1);
  for (int frame = 0; frame < 30; ++frame) {
    inTheWay.transform().SetPosition(player.transform().position() + glm::vec3(6, 0, 20));
    place();
    engine.RunFrames(1);
  }
  EXPECT_EQ(opacity(inTheWay), 1);
}

TEST_F(CameraInRace, ThePlayerThroughTheFinishFliesTheCameraAndABeatenPlayerDoesNot) {
  StartRacingWatched();
  Mover(*Bots()[0]).SetFinished(&Finish());
  EXPECT_FALSE(Camera().lookAtPlayer());
  Mover(PlayerRacer()).SetFinished(nullptr);  // beaten: no flight
  EXPECT_FALSE(Camera().lookAtPlayer());
  RaceEvents::Announce(RacerFinished{PlayerRacer(), &Finish(), false, 2});
  EXPECT_TRUE(Camera().lookAtPlayer());
}

}  // namespace
}  // namespace game::testing
