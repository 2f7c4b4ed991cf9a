// The autopilot: a player made of pointer events. It taps to start each stage, drags on the
// joystick to steer the player's racer along one of the track's recorded paths, and presses the
// button the finish menu shows, through the same input path a person uses.
#pragma once

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/RandomStream.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class Autopilot {
 public:
  enum class Retry { Watch, Decline };
  /// How it steers: drags on the joystick, or the Left and Right arrow keys only.
  enum class Steering { Drag, Keys };

  struct Settings {
    /// 1 steers like a bot; lower values react later and drift off the line, so that losses happen.
    float skill = 1;
    /// What to do with a lost stage's retry offer.
    Retry retry = Retry::Watch;
    Steering steering = Steering::Drag;
    /// Seconds (60 frames each) to hold the tap that starts a stage, from the first frame a tap
    /// could start play; hazards that run from the stage's build then meet the racers at another
    /// phase.
    double startWait = 0;
    /// Stages to play before the run ends (0: no end). The run ends once the last stage's field
    /// has come in, so that every bot's finish is in the trace.
    int stages = 0;
    /// Seed of the autopilot's own stream of random numbers (path choice, drift); the game's
    /// sequence is untouched.
    uint64_t seed = 0;
    /// A line to drive instead of the track's recorded paths (an author recording a bot path):
    /// the run ends once the player's racer has finished.
    std::vector<glm::vec3> guide;
  };

  /// Reads "--autopilot", "--autopilot-skill 0..1", "--autopilot-retry watch|decline",
  /// "--autopilot-input drag|keys",
  /// "--autopilot-wait SECONDS", "--autopilot-stages N" and "--autopilot-guide FILE
  /// [--autopilot-lane N]" (lane N of a guide file written by tools/trackgen.py) and, with
  /// "--autopilot", makes the autopilot in `made` (the caller keeps it alive while the engine
  /// runs). Returns false, logged, for an unusable value.
  static bool Create(engine::Engine& engine, std::unique_ptr<Autopilot>& made);

  /// Plays on `engine` from its next frame on, until it is destroyed.
  Autopilot(engine::Engine& engine, Settings settings);
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  /// One look at the game after a frame; pushes the input events of the next one.
  void Step();

  /// The steering input the autopilot asks for this frame, in [-1, 1] (tests); with the keys -1
  /// while it holds Left, 1 while it holds Right, else 0.
  float lastInput() const { return sentInput_; }

 private:
  enum class Phase { Waiting, Racing, Over };

  void BeginStage();
  /// Before "Main": ticks and confirms the consent popup when it is open.
  void AnswerConsent();
  /// Closes a full-screen advertisement once it has been watched; true while one is on screen.
  bool WatchAdvertisement();
  void TapToStart();
  void Steer(engine::GameObject& racer);
  void SteerByDrag(engine::GameObject& racer, float input);
  void SteerByKeys(float key);
  /// The heading the keys held now will have given the racer by the time a change arrives.
  float HeadingSoon(const engine::GameObject& racer, float yaw) const;
  void HoldKey(float key);
  void PickPath(const engine::GameObject& racer);
  /// The heading (degrees, 0 straight down the track) the racer should take now.
  float WantedHeading(const engine::GameObject& racer);
  /// `x` kept within the track's paths at `z` (and a little beyond the outermost).
  float KeepToTheLanes(float z, float x) const;
  /// `decided` applied after the skill's reaction delay.
  float Delayed(float decided);
  void PressResultButton();
  /// The retry offer: the retry button again after a failed show, the no-thanks button when
  /// declining or after the shows kept failing.
  void AnswerRetryOffer(engine::GameObject& retry);
  /// Seconds of real time (the game's unscaled clock) since `since`.
  double SecondsSince(double since) const;
  /// After the last stage to play: ends the run once the field is in and the menu is built.
  void EndWhenFieldIsIn();
  bool Tap(engine::GameObject& target);
  /// A point on the joystick (or outside the interface) where a press starts and steers.
  bool FindPlayPoint(glm::vec2& point) const;

  engine::Engine& engine_;
  Settings settings_;
  int hook_ = 0;
  engine::RandomStream random_;

  engine::ObjectId stage_;  // the race controller of the stage being played
  Phase phase_ = Phase::Waiting;
  int64_t stageFrames_ = 0;
  int64_t tapFrame_ = -1;
  int64_t readyFrame_ = -1;  // the first frame of the stage a tap could start play
  bool fallbackLogged_ = false;
  bool pressed_ = false;
  int releaseIn_ = -1;  // frames until a tap's release
  glm::vec2 pointer_{0};
  std::vector<glm::vec3> path_;
  std::vector<std::vector<glm::vec3>> lanes_;  // every path of the track, for the road's extent
  float lastZ_ = 0;
  float sentInput_ = 0;
  std::deque<float> pending_;  // inputs waiting out the reaction delay
  double drift_ = 0, driftGoal_ = 0;
  double overSince_ = 0;         // unscaled time the stage ended for the player
  double lastButtonTap_ = -1e9;  // unscaled time of the last button tap
  int retryTaps_ = 0;            // presses on this stage's retry button
  double waitingSince_ = -1;     // unscaled time the offer began to wait for its reward
  double adSince_ = -1;          // unscaled time the advertisement on screen appeared
  float heldKey_ = 0;            // -1 Left, 1 Right, 0 none
  bool sawMenu_ = false;         // this stage's finish menu showed a result button
  int stagesOver_ = 0;           // stages whose player's racer has finished
};

}  // namespace app
