/*
 * Destroys its game object after a delay, in scaled or real time, through a routine begun in
 * Start.
 */
#include "engine/fx/Lifetime.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"

namespace engine {

void Lifetime::Describe(Fields& f) { f("seconds", seconds)("realTime", realTime); }

void Lifetime::Start() {
  // Everything arrives by value as parameters, which the coroutine frame keeps; captures would die
  // with this lambda when Start returns.
  auto wait = [](Ref<GameObject> object, double delay, bool real) -> Routine {
    if (real)
      co_await RealSeconds(delay);
    else
      co_await Seconds(delay);
    if (GameObject* alive = object.Get()) Destroy(*alive);
  };
  StartRoutine(wait(Ref<GameObject>(gameObject()), seconds, realTime));
}

}  // namespace engine
