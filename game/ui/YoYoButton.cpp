#include "ui/YoYoButton.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "ui/GameSettings.h"

namespace game {

void YoYoButton::Describe(engine::Fields& f) {
  f("amount", amount)("time", time)("relative", relative)("playOnStart", playOnStart);
}

void YoYoButton::Start() {
  // A player who asked for reduced motion gets a button that stands still.
  if (playOnStart && !GameSettings::ReducedMotion()) Play();
}

void YoYoButton::Play() {
  // With relative, a current scale of 1 and an amount of 0.05 give a target of 1.05.
  const glm::vec3 to = relative ? transform().localScale() + glm::vec3(amount) : glm::vec3(amount);
  engine::Tweens::Scale(transform(), to, time).SetLoops(engine::kLoopForever, engine::LoopType::Yoyo);
}

}  // namespace game
