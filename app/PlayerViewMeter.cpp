#include "PlayerViewMeter.h"

#include <algorithm>
#include <array>
#include <optional>

#include "camera/CameraFollow.h"
#include "core/MainController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "level/LevelGenerator.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/PlayerControls.h"

namespace app {

namespace {

constexpr float kViewHeightPoints = 960;      // the portrait view the goal is stated for
constexpr float kMostOffscreenShare = 0.75f;  // of the racer's picture outside the screen
constexpr float kOpaque = 0.5f;               // a panel at least this opaque hides what is behind

struct ScreenBox {
  glm::vec2 min{0}, max{0};
  float depth = 0;    // of the centre, world units in front of the camera
  bool whole = true;  // every corner in front of the camera
  float Area() const { return std::max(0.0f, max.x - min.x) * std::max(0.0f, max.y - min.y); }
  ScreenBox Intersect(const ScreenBox& other) const {
    return {glm::max(min, other.min), glm::min(max, other.max), depth, whole};
  }
};

void AddBounds(const engine::GameObject& object, std::optional<engine::Bounds>& bounds) {
  for (const engine::Renderer* renderer : object.GetComponentsInChildren<engine::Renderer>()) {
    if (!renderer->enabled() || !renderer->gameObject().activeInHierarchy()) continue;
    const engine::Bounds b = renderer->worldBounds();
    if (bounds)
      bounds->Encapsulate(b);
    else
      bounds = b;
  }
}

std::optional<ScreenBox> ProjectBounds(const engine::Camera& camera, const engine::Bounds& bounds);

// The picture of a racer (its rocket and rider, not the exhaust's glow) or of a ragdoll on screen,
// or nothing when it has no renderer or lies behind the camera.
std::optional<ScreenBox> Project(const engine::Camera& camera, const engine::GameObject& object) {
  std::optional<engine::Bounds> bounds;
  if (const auto* mover = object.GetComponent<game::BodyMover>()) {
    if (const engine::GameObject* rocket = mover->rocket.Get()) AddBounds(*rocket, bounds);
    if (const engine::GameObject* rider = mover->playerBody.Get()) AddBounds(*rider, bounds);
  } else {
    AddBounds(object, bounds);
  }
  if (!bounds) return std::nullopt;
  return ProjectBounds(camera, *bounds);
}

// The box's cross-section across the track (the camera looks down the track, along +z): what it
// covers on screen. All eight corners would add the box's length and cover far too much.
std::optional<ScreenBox> ProjectBounds(const engine::Camera& camera, const engine::Bounds& bounds) {
  const glm::vec3 centre = bounds.center();
  ScreenBox box{glm::vec2(1e9f), glm::vec2(-1e9f), camera.WorldToScreenPoint(centre).z};
  int inFront = 0;
  for (int corner = 0; corner < 4; ++corner) {
    const glm::vec3 world((corner & 1) ? bounds.max.x : bounds.min.x,
                          (corner & 2) ? bounds.max.y : bounds.min.y, centre.z);
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    if (screen.z <= camera.nearClipPlane) {
      box.whole = false;
      continue;
    }
    ++inFront;
    box.min = glm::min(box.min, glm::vec2(screen));
    box.max = glm::max(box.max, glm::vec2(screen));
  }
  if (inFront == 0) return std::nullopt;
  return box;
}

// The opaque interface images on screen now, in window pixels (the joystick's ring excepted:
// it sits under the finger, not over the road).
std::vector<ScreenBox> OpaquePanels(const engine::Scene& scene) {
  std::vector<ScreenBox> panels;
  std::vector<engine::UiNode> nodes;
  for (const engine::Canvas* canvas : engine::Canvas::RootsOf(scene)) canvas->Walk(nodes);
  for (const engine::UiNode& node : nodes) {
    const auto* image = node.object->GetComponent<engine::Image>();
    if (!image || !image->enabled() || image->EffectiveColor().a * node.alpha < kOpaque) continue;
    bool joystick = false;
    for (const engine::Transform* up = &node.object->transform(); up && !joystick; up = up->parent())
      joystick = up->gameObject().GetComponent<game::FloatingJoystick>() != nullptr;
    if (!joystick) panels.push_back({node.windowRect.min, node.windowRect.max(), 0, true});
  }
  return panels;
}

// Five points spread over the racer's picture; it is hidden when three of them lie under `covers`.
bool HiddenBehind(const ScreenBox& racer, const std::vector<ScreenBox>& covers) {
  const glm::vec2 c = (racer.min + racer.max) * 0.5f, q = (racer.max - racer.min) * 0.25f;
  const std::array<glm::vec2, 5> points{c, c - q, c + q, glm::vec2(c.x - q.x, c.y + q.y),
                                        glm::vec2(c.x + q.x, c.y - q.y)};
  int hidden = 0;
  for (const glm::vec2& p : points)
    for (const ScreenBox& cover : covers)
      if (p.x >= cover.min.x && p.x < cover.max.x && p.y >= cover.min.y && p.y < cover.max.y) {
        ++hidden;
        break;
      }
  return hidden >= 3;
}

// The rockets and riders of the bots nearer to the camera than the racer, each part apart (one
// box around a rider and its rocket would cover the empty space beside the rider too).
std::vector<ScreenBox> BotsInFront(const engine::Camera& camera, const ScreenBox& racer) {
  std::vector<ScreenBox> parts;
  const game::MainController* controller = game::MainController::mainController();
  if (!controller) return parts;
  for (const auto* list : {&controller->unfinishedList, &controller->finishedList})
    for (const auto& ref : *list) {
      const engine::GameObject* bot = ref.Get();
      const auto* controls = bot ? bot->GetComponent<game::PlayerControls>() : nullptr;
      const auto* mover = bot ? bot->GetComponent<game::BodyMover>() : nullptr;
      if (!controls || !controls->isBot || !mover) continue;
      for (const engine::GameObject* part : {mover->rocket.Get(), mover->playerBody.Get()}) {
        if (!part) continue;
        // A bot faded out of the way is seen through.
        const auto renderers = part->GetComponentsInChildren<engine::MeshRenderer>();
        if (!renderers.empty() && renderers.front()->drawColor().a < kOpaque) continue;
        std::optional<engine::Bounds> bounds;
        AddBounds(*part, bounds);
        const auto box = bounds ? ProjectBounds(camera, *bounds) : std::nullopt;
        // A bot passing beside the camera, partly behind it, is not in the picture's way.
        if (box && box->whole && box->depth < racer.depth) parts.push_back(*box);
      }
    }
  return parts;
}

}  // namespace

PlayerViewMeter::PlayerViewMeter(engine::Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(engine::FramePhase::EndOfFrame, [this] { Step(); });
}

PlayerViewMeter::~PlayerViewMeter() { engine_.RemoveHook(hook_); }

void PlayerViewMeter::Step() {
  const game::MainController* controller = game::MainController::mainController();
  const game::LevelGenerator* generator = game::LevelGenerator::levelGenerator();
  if (!controller || !generator) return;
  if (controller->Id() != stage_) {
    stage_ = controller->Id();
    racing_ = reported_ = false;
    frames_ = visible_ = offscreen_ = small_ = covered_ = coveredRun_ = 0;
  }
  const engine::GameObject* racer = generator->playerObject.Get();
  const auto* mover = racer ? racer->GetComponent<game::BodyMover>() : nullptr;
  if (!mover || reported_) return;
  if (mover->finished) {
    if (racing_) Report();
    return;
  }
  racing_ = racing_ || mover->moving;
  if (!racing_) return;
  ++frames_;
  switch (Look()) {
    case Seen::Visible:
      EndCoveredStretch();
      ++visible_;
      break;
    case Seen::Offscreen:
      EndCoveredStretch();
      ++offscreen_;
      break;
    case Seen::Small:
      EndCoveredStretch();
      ++small_;
      break;
    case Seen::Covered:
      ++coveredRun_;
      break;
  }
}

PlayerViewMeter::Seen PlayerViewMeter::Look() const {
  const engine::Camera* camera = engine::Camera::main();
  const game::CameraFollow* follow = game::CameraFollow::Main();
  const engine::GameObject* followed = follow ? follow->player.Get() : nullptr;
  if (!camera || !followed) return Seen::Offscreen;
  const auto racer = Project(*camera, *followed);
  if (!racer) return Seen::Offscreen;
  const ScreenBox screen{glm::vec2(0),
                         glm::vec2(float(engine::Screen::width()), float(engine::Screen::height())), 0, true};
  if (racer->Intersect(screen).Area() <= (1 - kMostOffscreenShare) * racer->Area()) return Seen::Offscreen;
  const float points =
      (racer->max.y - racer->min.y) * kViewHeightPoints / float(std::max(1, engine::Screen::height()));
  if (points < kMinHeightPoints) return Seen::Small;
  if (HiddenBehind(*racer, BotsInFront(*camera, *racer)) ||
      HiddenBehind(*racer, OpaquePanels(engine_.scene())))
    return Seen::Covered;
  return Seen::Visible;
}

void PlayerViewMeter::EndCoveredStretch() {
  // A moment behind something is no loss of sight; a longer stretch counts whole.
  if (coveredRun_ <= kMostCoveredFrames)
    visible_ += coveredRun_;
  else
    covered_ += coveredRun_;
  coveredRun_ = 0;
}

void PlayerViewMeter::Report() {
  EndCoveredStretch();
  reported_ = true;
  const double share = frames_ > 0 ? double(visible_) / double(frames_) : 0;
  engine::trace::Write("player_view", {{"frames", frames_},
                                       {"visible", visible_},
                                       {"share", share},
                                       {"offscreen", offscreen_},
                                       {"small", small_},
                                       {"covered", covered_}});
}

}  // namespace app
