/*
 * Each LateUpdate measures the followed racer's picture in pixels, tests the bots of both race
 * lists against it and moves their opacity one step toward its goal. No fade state is stored: the
 * current alpha is read back from the rocket's first renderer, and the next value is written to
 * rocket and rider alike.
 */
#include "camera/BotFade.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraFollow.h"
#include "core/MainController.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "racer/BodyMover.h"
#include "racer/PlayerControls.h"

namespace game {

namespace {

// World height of a racer's picture, rider included, for judging overlap on screen.
constexpr float kRacerHeight = 2.2f;

// Walks the part's whole hierarchy and changes only alpha, keeping each renderer's colour. A null
// part is ignored.
void SetOpacity(engine::GameObject* part, float alpha) {
  if (!part) return;
  for (engine::MeshRenderer* renderer : part->GetComponentsInChildren<engine::MeshRenderer>()) {
    const glm::vec4 drawn = renderer->drawColor();
    // Nothing to change: leave an untouched renderer on its shared material.
    if (std::fabs(drawn.a - alpha) < 1e-4f) continue;
    renderer->material().SetColor(glm::vec4(glm::vec3(drawn), alpha));
  }
}

// The first renderer speaks for the whole part; a part that is null or has no renderer counts as
// opaque.
float Opacity(const engine::GameObject* part) {
  if (!part) return 1;
  const auto renderers = part->GetComponentsInChildren<engine::MeshRenderer>();
  return renderers.empty() ? 1.0f : renderers.front()->drawColor().a;
}

}  // namespace

void BotFade::Describe(engine::Fields& f) {
  f("fadedAlpha", fadedAlpha)("fadeSpeed", fadeSpeed)("overlap", overlap);
}

void BotFade::LateUpdate() {
  const auto* camera = GetComponent<engine::Camera>();
  const CameraFollow* follow = GetComponent<CameraFollow>();
  const MainController* controller = MainController::mainController();
  const engine::GameObject* watched = follow ? follow->player.Get() : nullptr;
  if (!camera || !controller || !watched) return;
  // The racer's picture: its middle on screen and its height in pixels at its depth.
  const glm::vec3 base = watched->transform().position();
  const glm::vec3 bottom = camera->WorldToScreenPoint(base);
  const glm::vec3 middle = camera->WorldToScreenPoint(base + glm::vec3(0, kRacerHeight / 2, 0));
  const glm::vec3 top = camera->WorldToScreenPoint(base + glm::vec3(0, kRacerHeight, 0));
  // The upper half is measured and doubled: a middle at y 500 and a top at 450 give 100 pixels.
  // The floor of 1 keeps the limits below from shrinking to zero.
  const float height = std::max(1.0f, 2 * std::fabs(middle.y - top.y));
  // Unscaled time lets fades go on while the game's time is held. At speed 6 and 60 frames a
  // second a step is 0.1, so going from 1 to 0.25 takes eight frames.
  const float step = fadeSpeed * engine::Time::unscaledDeltaTime();
  for (const auto* list : {&controller->unfinishedList, &controller->finishedList})
    for (const auto& ref : *list) {
      engine::GameObject* bot = ref.Get();
      const auto* controls = bot ? bot->GetComponent<PlayerControls>() : nullptr;
      const auto* mover = bot ? bot->GetComponent<BodyMover>() : nullptr;
      // The lists may hold entries that are gone or are not bots; these are passed over.
      if (!controls || !controls->isBot || !mover) continue;
      // Nearer than the racer, beside it within the racer's width, and reaching up over a quarter
      // of its picture.
      const glm::vec3 at = camera->WorldToScreenPoint(bot->transform().position());
      const glm::vec3 botTop =
          camera->WorldToScreenPoint(bot->transform().position() + glm::vec3(0, kRacerHeight, 0));
      // Screen y grows downward here, so a smaller y is higher up. With a height of 100 and
      // overlap 1, the bot must be less than 60 pixels to the side and its top more than 25 above
      // the racer's base. The near-plane test drops bots behind the camera, whose projected
      // positions mean nothing.
      const bool inTheWay = middle.z > 0 && at.z > camera->nearClipPlane && at.z < middle.z &&
                            std::fabs(at.x - middle.x) < overlap * height * 0.6f &&
                            botTop.y < bottom.y - 0.25f * height;
      const float goal = inTheWay ? fadedAlpha : 1.0f;
      const float now = Opacity(mover->rocket.Get());
      if (now == goal) continue;
      // Min and max stop the step exactly on the goal, so the alpha cannot overshoot and swing
      // back and forth.
      const float next = now < goal ? std::min(goal, now + step) : std::max(goal, now - step);
      SetOpacity(mover->rocket.Get(), next);
      SetOpacity(mover->playerBody.Get(), next);
    }
}

}  // namespace game
