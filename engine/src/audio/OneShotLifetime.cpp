/*
 * Waits in real time inside a routine started on the component, then destroys the component's
 * object.
 */
#include "OneShotLifetime.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void OneShotLifetime::Begin(double seconds) { StartRoutine(ExpireAfter(seconds)); }

Routine OneShotLifetime::ExpireAfter(double seconds) {
  co_await RealSeconds(seconds);
  Destroy(gameObject());
}

}  // namespace engine
