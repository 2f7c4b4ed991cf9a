// The component that removes the object PlayClipAtPoint made once its clip has played.
#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Destroys its object `seconds` of real time after Begin: game time may be frozen or slowed while
/// the sound plays on the real clock.
class OneShotLifetime final : public Behaviour<OneShotLifetime> {
 public:
  void Begin(double seconds);

 private:
  Routine ExpireAfter(double seconds);
};

}  // namespace engine
