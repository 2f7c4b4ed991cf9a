// Steering: the floating joystick's drag input, the player's yaw within its limits with the bank
// and lean, the arrow keys, bots following a recorded path, the path choice, the development keys.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/core/Math.h"
#include "engine/fx/Animator.h"
#include "engine/platform/Input.h"
#include "racer/KeySteering.h"
#include "racer/LevelPaths.h"

namespace game::testing {
namespace {

// Drives steering at three depths: drag events handed straight to the joystick, pointer and key
// events pushed through the engine's input, and a single bot step called by hand. Tests that need
// only the joystick stop at LoadStage; those that need racers under control go on to StartRacing.
// The player's heading is always read after the joystick's input has passed through whole frames,
// while a bot's path is swapped first and taken up by OnRespawn.
class Steering : public RaceFixture {
 protected:
  // The development flag is static, so it outlives the engine of one test; clearing it here keeps
  // a test that sets it from changing the next one, even when an assertion ends it early.
  ~Steering() override { engine::Input::SetDevBuild(false); }
  // Gives a signed heading, so a left turn compares as -50 and not as 310.
  static float Yaw(const engine::GameObject& racer) {
    return PlayerControls::GetNotAbsoluteRotation(racer.transform().eulerAngles().y);
  }
  // The placed track's recorded paths, replaced by these.
  void SetTrackPaths(const std::vector<std::vector<glm::vec3>>& paths) {
    // Changing the stored list does not by itself move a bot to a new path: callers follow this
    // with OnRespawn, which chooses a path and starts at its first point.
    auto& stored = controller().stageTrack()->GetComponent<LevelPaths>()->levelPaths;
    stored.clear();
    for (const auto& path : paths) stored.push_back({path, 0});
  }
};

// Drags in half-widths of the joystick's background, measured from the previous drag.
struct DragCase {
  const char* name;
  FloatingJoystick::AxisOptions axes;
  std::vector<glm::vec2> drags;  // successive moves of the finger, in half-widths, y down
  // The expected input has y up while the drags have y down, so a move of (0.3, -0.4) is expected
  // as (0.3, 0.4).
  glm::vec2 input;
};
class JoystickDrag : public Steering, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, TheInputIsTheLastMoveInHalfWidthsUpToOne) {
  const DragCase& c = GetParam();
  LoadStage();
  FloatingJoystick& joystick = Joystick();
  joystick.axisOptions = c.axes;
  const float half = joystick.HalfWidthPixels();
  // With a half-width of zero every drag below would have no length, and the cases would test
  // nothing.
  ASSERT_GT(half, 0);
  glm::vec2 at(270, 700);
  joystick.OnPointerDown({at, {0, 0}, at, 0});
  for (const glm::vec2& move : c.drags) {
    // The position is advanced before the event is sent, so the position and the move in it agree
    // with each other.
    at += move * half;
    joystick.OnDrag({at, move * half, {270, 700}, 0});
  }
  EXPECT_NEAR(joystick.input().x, c.input.x, 1e-5f);
  EXPECT_NEAR(joystick.input().y, c.input.y, 1e-5f);
  // The bound is on the length of the vector, not on each axis; the small allowance covers
  // rounding after normalising.
  EXPECT_LE(glm::length(joystick.input()), 1 + 1e-5f);
}

// The long diagonal (3, 4) has length 5, so it scales to (0.6, 0.8) and the flip of y makes it
// (0.6, -0.8). In the case of two moves, 0.8 then 0.1 must give 0.1; a joystick that measured from
// the press would give 0.9.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDrag,
    ::testing::Values(
        DragCase{
            "AQuarterWidthGivesAHalf", FloatingJoystick::AxisOptions::Horizontal, {{0.5f, 0}}, {0.5f, 0}},
        DragCase{
            "MoreThanHalfAWidthGivesOne", FloatingJoystick::AxisOptions::Horizontal, {{-1.6f, 0}}, {-1, 0}},
        DragCase{"OnlyTheLastMoveCounts",
                 FloatingJoystick::AxisOptions::Horizontal,
                 {{0.8f, 0}, {0.1f, 0}},
                 {0.1f, 0}},
        DragCase{"HorizontalOnlyDropsTheHeight",
                 FloatingJoystick::AxisOptions::Horizontal,
                 {{0.3f, -0.4f}},
                 {0.3f, 0}},
        DragCase{"BothAxesKeepTheVector", FloatingJoystick::AxisOptions::Both, {{0.3f, -0.4f}}, {0.3f, 0.4f}},
        DragCase{"ALongDiagonalIsNormalised", FloatingJoystick::AxisOptions::Both, {{3, 4}}, {0.6f, -0.8f}},
        DragCase{"VerticalOnlyDropsTheSideways",
                 FloatingJoystick::AxisOptions::Vertical,
                 {{0.3f, -0.4f}},
                 {0, 0.4f}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Steering, TheInputHoldsBetweenDragsAndThroughAPressAndGoesOnlyWithTheFinger) {
  LoadStage();
  FloatingJoystick& joystick = Joystick();
  const float half = joystick.HalfWidthPixels();
  joystick.OnPointerDown({{100, 700}, {0, 0}, {100, 700}, 0});
  joystick.OnDrag({{100 + 0.5f * half, 700}, {0.5f * half, 0}, {100, 700}, 0});
  engine.RunFrames(10);  // the finger rests: no drag events
  EXPECT_FLOAT_EQ(joystick.Horizontal(), 0.5f);
  // A second press at another place, with no release before it and no drag after it, must leave
  // the earlier 0.5 alone.
  joystick.OnPointerDown({{300, 700}, {0, 0}, {300, 700}, 0});
  EXPECT_FLOAT_EQ(joystick.Horizontal(), 0.5f);
  joystick.OnPointerUp({{300, 700}, {0, 0}, {300, 700}, 0});
  EXPECT_FLOAT_EQ(joystick.Horizontal(), 0);
}

TEST_F(Steering, APointerDragOnTheScreenReachesTheJoystickThroughTheInterface) {
  LoadStage();
  const float half = Joystick().HalfWidthPixels();
  engine::Input::PushPointerDown({270, 700});
  // A frame runs after each pushed event, so the press has been handled before the move arrives
  // and the move before its result is read.
  engine.RunFrames(1);
  engine::Input::PushPointerMove({270 + 0.25f * half, 700});
  engine.RunFrames(1);
  EXPECT_NEAR(Joystick().Horizontal(), 0.25f, 1e-5f);
  engine::Input::PushPointerUp({270 + 0.25f * half, 700});
  engine.RunFrames(1);
  EXPECT_EQ(Joystick().Horizontal(), 0);
}

TEST_F(Steering, APressHandedOverAtTheOriginDoesNotTurnAHeldFingerIntoAFullSwerve) {
  LoadStage();
  const float half = Joystick().HalfWidthPixels();
  engine::Input::PushPointerDown({270, 700});
  engine.RunFrames(1);
  Joystick().OnPointerDown({});  // the interface's synthetic press: every field zero
  // The finger has moved only a tenth of a half-width since the real press. Measured from the
  // synthetic press at (0, 0), the same event would be a drag of hundreds of pixels and would come
  // out as a full deflection.
  engine::Input::PushPointerMove({270 + 0.1f * half, 700});
  engine.RunFrames(1);
  EXPECT_NEAR(Joystick().Horizontal(), 0.1f, 1e-5f);
}

// The arrow keys, a thumb that springs back: a held key turns the heading toward its side at the
// keys' rate and no further than their heading; letting go brings it back to straight, all through
// the joystick's input.
TEST_F(Steering, AHeldKeyTurnsTowardItsSideAndLettingGoComesBackStraight) {
  StartRacing();
  engine::GameObject& player = PlayerRacer();
  const auto& keys = *player.GetComponent<KeySteering>();
  engine::Input::PushKeyDown(engine::Key::Right);
  engine.RunFrames(11);  // the key's frame, then ten steps that each turn by the rate's share
  // The minimum covers both settings of the keys: ten steps at turnRate / 60 each, or the heading
  // limit if that is reached sooner.
  EXPECT_NEAR(Yaw(player), std::min(keys.keyHeading, 10 * keys.turnRate / 60), 1e-2f);
  EXPECT_GT(Joystick().Horizontal(), 0) << "the keys steer through the joystick";
  engine.RunFrames(120);
  EXPECT_NEAR(Yaw(player), keys.keyHeading, 1e-2f) << "held, it stays at the keys' heading";
  engine::Input::PushKeyUp(engine::Key::Right);
  engine.RunFrames(2);
  // Two frames leave room for one that only takes in the key's release; at least nine tenths of
  // one return step must have happened by then.
  EXPECT_LT(Yaw(player), keys.keyHeading - 0.9f * keys.returnRate / 60);
  // The way back takes keyHeading / returnRate seconds, hence the factor of 60; the two extra
  // frames make up for the truncation to int and the last partial step.
  engine.RunFrames(int(60 * keys.keyHeading / keys.returnRate) + 2);
  EXPECT_NEAR(Yaw(player), 0, 0.06f);
  EXPECT_EQ(Joystick().Horizontal(), 0) << "straight again, the thumb is off the control";
}

// A short tap used to leave the heading turned, and the racer ran into the side wall a second
// later: now the racer comes back to straight and has hardly moved sideways.
TEST_F(Steering, AShortTapOfAKeyMovesTheRacerASmallStepSideways) {
  StartRacing();
  engine::GameObject& player = PlayerRacer();
  const float x = player.transform().position().x;
  engine::Input::PushKeyDown(engine::Key::Left);
  engine.RunFrames(9);  // 0.15 s
  engine::Input::PushKeyUp(engine::Key::Left);
  engine.RunFrames(60);
  EXPECT_NEAR(Yaw(player), 0, 0.06f);
  // Left is toward negative x. The lower bound proves that the tap did steer, the upper one that
  // the heading did not stay turned for the second that follows.
  EXPECT_LT(player.transform().position().x, x - 0.2f);
  EXPECT_GT(player.transform().position().x, x - 1.5f);
}

TEST_F(Steering, AFingerOnTheJoystickKeepsItsInputWhenTheKeysAreLetGo) {
  StartRacing();
  const float half = Joystick().HalfWidthPixels();
  engine::Input::PushKeyDown(engine::Key::Left);
  engine.RunFrames(5);
  // The release and the new press go into the same frame, while the heading is still turned and
  // the keys would be bringing it back through the joystick.
  engine::Input::PushKeyUp(engine::Key::Left);
  engine::Input::PushPointerDown({270, 700});
  engine.RunFrames(1);
  engine::Input::PushPointerMove({270 + 0.4f * half, 700});
  // Only the first of these frames has a drag event; in the others the keys could overwrite or
  // release the input, and 0.4 must survive.
  engine.RunFrames(3);
  EXPECT_NEAR(Joystick().Horizontal(), 0.4f, 1e-4f);
}

// The yaw is input x 3.5 x steps, held within 50 either way: 0.5 over 10 steps gives 17.5, while
// -0.5 over 30 steps would give -52.5 and stops at -50.
struct YawCase {
  float input;
  int steps;
  float yaw;
};
class PlayerYaw : public Steering, public ::testing::WithParamInterface<YawCase> {};

TEST_P(PlayerYaw, TheYawMovesByInputTimesMultiplierEachStepWithinTheLimit) {
  StartRacing();
  engine::GameObject& player = PlayerRacer();
  PlayerControls& controls = Controls(player);
  ASSERT_FLOAT_EQ(controls.sideMoveMultiplier, 3.5f);  // the template's, which the table assumes
  ASSERT_FLOAT_EQ(controls.maxRotationAngle, 50);
  // FeedDrag takes pixels, hence the half-width. One drag is enough for all the steps, because the
  // input holds until the finger is lifted.
  Joystick().FeedDrag({GetParam().input * Joystick().HalfWidthPixels(), 0});
  engine.RunFrames(GetParam().steps);
  EXPECT_NEAR(controls.newRotationY(), GetParam().yaw, 1e-3f);
  EXPECT_NEAR(Yaw(player), GetParam().yaw, 1e-3f);
  const float leaning = controls.playerBody->GetComponent<engine::Animator>()->GetFloat("Leaning");
  // The lean is the yaw as a share of the 50 degree limit, so 17.5 gives 0.35 and a full turn
  // gives 1 or -1.
  EXPECT_NEAR(leaning, GetParam().yaw / 50, 1e-4f);
  // The bank's target: five times the step's yaw change the other way, within ±30.
  EXPECT_NEAR(controls.newRotationZ(), std::clamp(-5 * GetParam().input * 3.5f, -30.0f, 30.0f), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerYaw,
                         ::testing::Values(YawCase{0.2f, 5, 3.5f}, YawCase{0.5f, 10, 17.5f},
                                           YawCase{1, 20, 50}, YawCase{-1, 20, -50},
                                           YawCase{-0.5f, 30, -50}));

TEST_F(Steering, LiftingTheFingerStopsTheTurnButNotTheRacer) {
  StartRacing();
  engine::GameObject& player = PlayerRacer();
  Joystick().FeedDrag({0.5f * Joystick().HalfWidthPixels(), 0});
  engine.RunFrames(10);
  Joystick().Release();
  const float yaw = Yaw(player);
  const float z = player.transform().position().z;
  engine.RunFrames(30);
  // The heading stays where the finger left it, unlike after an arrow key, which brings the racer
  // back to straight.
  EXPECT_NEAR(Yaw(player), yaw, 1e-3f);
  EXPECT_GT(player.transform().position().z, z + 5);
  // The rocket has banked back toward level.
  EXPECT_NEAR(PlayerControls::GetNotAbsoluteRotation(Mover(player).rocket->transform().localEulerAngles().z),
              0, 1.5f);
}

// One physics step of a bot that follows the path [(0, 0, 50), (6, 0, 60)].
struct BotCase {
  const char* name;
  std::vector<glm::vec3> path;
  glm::vec3 at;   // where the bot is
  float heading;  // its yaw
  bool moving;
  int index;  // the current point after the step
  bool turns;
};
class BotStep : public Steering, public ::testing::WithParamInterface<BotCase> {};

TEST_P(BotStep, AdvancesAtMostOnePointAndTurnsOnlyWhileBehindIt) {
  const BotCase& c = GetParam();
  StartRacing();
  SetTrackPaths({c.path});
  engine::GameObject& bot = *Bots()[0];
  PlayerControls& controls = Controls(bot);
  // Takes up the path set above and starts again at point 0, since the frame run by StartRacing
  // may have advanced the bot on another path. The pose is set afterwards so that it is the one
  // the step starts from.
  controls.OnRespawn();
  Mover(bot).moving = c.moving;
  PlaceAt(bot, c.at);
  bot.transform().SetEulerAngles({0, c.heading, 0});
  const glm::quat before = bot.transform().rotation();
  // Called directly, with no frame run, so exactly one step is applied and physics does not move
  // the bot in between.
  controls.UpdateBotRotation();
  EXPECT_EQ(controls.currentPointIndex(), c.index);
  // A quaternion and its negative are the same rotation, hence the absolute value. The margin
  // counts turns of more than about a twentieth of a degree.
  const bool turned = std::fabs(glm::dot(bot.transform().rotation(), before)) < 1 - 1e-7f;
  EXPECT_EQ(turned, c.turns);
  if (!c.moving) {
    // A standing bot takes its start spot's rotation in full within the one step, not a share of
    // the way as in a turn toward a point.
    const glm::quat start = Mover(bot).spawnPoint->transform().rotation();
    EXPECT_NEAR(std::fabs(glm::dot(bot.transform().rotation(), start)), 1, 1e-6f);
  }
}

const std::vector<glm::vec3> kPath = {{0, 0, 50}, {6, 0, 60}};

// The comparison is by z and strict: at 50 the bot keeps point 0, at 51 it moves on to point 1 and
// turns toward (6, 60). At 70 it is past both, so it ends on the last point and has nothing ahead
// to turn to. A path of one point gives no turn even when that point is still ahead.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotStep,
    ::testing::Values(BotCase{"BehindThePointTurnsTowardIt", kPath, {3, 0, 40}, 0, true, 0, true},
                      BotCase{"AtThePointsZNeitherAdvancesNorTurns", kPath, {3, 0, 50}, 10, true, 0, false},
                      BotCase{"PastThePointAdvancesOneAndTurns", kPath, {0, 0, 51}, 0, true, 1, true},
                      BotCase{"PastTheLastPointHoldsItsHeading", kPath, {0, 0, 70}, 15, true, 1, false},
                      BotCase{"AnEmptyPathHoldsItsHeading", {}, {0, 0, 30}, 15, true, 0, false},
                      BotCase{"AOnePointPathHoldsItsHeading", {{5, 0, 80}}, {0, 0, 30}, 15, true, 0, false},
                      BotCase{"StandingFacesItsStartSpot", kPath, {3, 0, 40}, 40, false, 0, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Steering, ABotTurnsTowardItsPointByTheSlerpFactorOfTheStep) {
  StartRacing();
  SetTrackPaths({{{10, 0, 20}, {10, 0, 200}}});
  engine::GameObject& bot = *Bots()[0];
  Controls(bot).OnRespawn();
  PlaceAt(bot, {0, 0.05f, 10});
  bot.transform().SetEulerAngles({0, 0, 0});
  Controls(bot).UpdateBotRotation();
  // Toward (10, 20) from (0, 10): 45 degrees; a step turns 5/60 of the way.
  EXPECT_NEAR(Yaw(bot), 45.0f * 5 / 60, 0.05f);
}

TEST_F(Steering, BotsDrawTheTracksPathsAgainAtEveryResetThenTheirOwnThenTheDefault) {
  StartRacing();
  const std::vector<std::vector<glm::vec3>> track = {
      {{-3, 0, 0}, {-3, 0, 100}}, {{0, 0, 0}, {0, 0, 100}}, {{3, 0, 0}, {3, 0, 100}}};
  SetTrackPaths(track);
  PlayerControls& controls = Controls(*Bots()[0]);
  // Each path has its own x, so the x of the first point tells which one was drawn.
  std::set<float> seen;
  for (int i = 0; i < 20; ++i) {
    controls.OnRespawn();
    ASSERT_EQ(controls.botPath().size(), 2u);
    seen.insert(controls.botPath()[0].x);
    EXPECT_EQ(controls.currentPointIndex(), 0);
    EXPECT_EQ(controls.currentPoint(), controls.botPath()[0]);
  }
  // If the three paths are drawn evenly, twenty equal draws have a chance of about one in a
  // billion.
  EXPECT_GT(seen.size(), 1u);
  EXPECT_TRUE(seen.count(-3) || seen.count(0) || seen.count(3));

  // With no paths on the track the bot falls back to the LevelPaths on its own object, and once
  // that is empty too, to defaultPath.
  SetTrackPaths({});
  controls.GetComponent<LevelPaths>()->levelPaths = {{{{7, 0, 0}, {7, 0, 50}}, 0}};
  controls.OnRespawn();
  EXPECT_EQ(controls.botPath()[0].x, 7);

  controls.GetComponent<LevelPaths>()->levelPaths.clear();
  controls.OnRespawn();
  EXPECT_EQ(controls.botPath(), controls.defaultPath);
}

TEST_F(Steering, ThePlayersRacerIgnoresPaths) {
  StartRacing();
  Controls(PlayerRacer()).OnRespawn();
  EXPECT_TRUE(Controls(PlayerRacer()).botPath().empty());
}

TEST_F(Steering, DevelopmentKeysWorkOnlyInADevelopmentBuild) {
  StartRacing();
  engine::Input::PushKeyDown(engine::Key::X);
  engine.RunFrames(1);
  EXPECT_TRUE(engine::trace::CapturedEvents("crash").empty());
  // Letting the key go makes the later press of X a new one, not a key still held.
  engine::Input::PushKeyUp(engine::Key::X);

  engine::Input::SetDevBuild(true);
  engine::Input::PushKeyDown(engine::Key::F);
  engine::Input::PushKeyDown(engine::Key::G);
  engine.RunFrames(1);
  // The mark is 2 before the finish; the checks allow some distance from it because the racers may
  // move within the frame that places them.
  const glm::vec3 approach = Finish().transform().position() + glm::vec3(0, 0, -2);
  EXPECT_LT(glm::distance(PlayerRacer().transform().position(), approach), 1);
  for (engine::GameObject* bot : Bots()) {
    const glm::vec3 at = bot->transform().position();
    EXPECT_NEAR(at.z, approach.z, 1);
    EXPECT_LE(std::fabs(at.x - approach.x), 2.5f);
  }
  engine::Input::PushKeyDown(engine::Key::X);
  engine.RunFrames(1);
  // Five bots and the player make six. The count covers the whole test, so it also shows that no
  // crash came from the earlier press.
  EXPECT_EQ(engine::trace::CapturedEvents("crash").size(), 6u);  // every racer in the same frame
}

}  // namespace
}  // namespace game::testing
