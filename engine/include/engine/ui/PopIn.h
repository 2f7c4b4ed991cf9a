// Pop-in: an interface object appears by growing from nothing to its full size with an overshoot.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

/// The two curves a pop-in can grow along.
enum class PopInCurve {
  OutBack,     ///< one overshoot of about 10 % past full size, then settles
  OutElastic,  ///< springs around full size a few times, shrinking each time
};

/// Animates its object's local scale from zero to `targetScale` once, then stays idle at the target.
/// It animates the scale itself so that it does not depend on the tween module; call PopIn::Play
/// rather than adding it by hand. Runs on the main thread in Update; a paused object (inactive)
/// pauses its pop-in, and the pop-in goes on when the object is active again.
class PopIn final : public Behaviour<PopIn> {
 public:
  PopInCurve curve = PopInCurve::OutBack;
  float duration = 0.4f;      ///< seconds from zero to full size; 0 or less jumps to the target
  float delay = 0;            ///< seconds at scale zero before the growth starts
  bool unscaledTime = false;  ///< true: real seconds (menus while the game is paused); false: game time
  float overshoot = 1.70158f; ///< OutBack: how far past the end the curve swings
  float amplitude = 1;        ///< OutElastic: height of the first swing (below 1 counts as 1)
  float period = 0.3f;        ///< OutElastic: length of one swing as a share of the duration
  glm::vec3 targetScale{1};
  /// Runs once when full size is reached (not when the pop-in is restarted or its object destroyed).
  std::function<void()> onComplete;

  /// Sets the object's local scale to zero, activates it and grows it to one over `duration`
  /// seconds. Restarts a pop-in already running on the object. Returns the component so that its
  /// other settings (delay, time, callback) can be changed before the next frame.
  static PopIn& Play(GameObject& object, PopInCurve curve = PopInCurve::OutBack, float duration = 0.4f);

  void Update() override;

  /// True until full size is reached.
  bool playing() const { return playing_; }
  /// The curve's share for progress t in [0, 1]: 0 at 0, 1 at 1, beyond 1 in between.
  float Evaluate(float t) const;

 private:
  void Restart();
  float elapsed_ = 0;
  bool playing_ = false;
};

}  // namespace engine
