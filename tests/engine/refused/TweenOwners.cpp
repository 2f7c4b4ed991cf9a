// Every delayed call, float tween and sequence names its owner, and (REFUSED=N) one that does not,
// whose callbacks would outlive the component they touch, does not compile.
#include "engine/core/Component.h"
#include "engine/tween/Tweens.h"

namespace engine::refused {

struct Fader : Behaviour<Fader> {
  float alpha = 1;
  int shown = 0;

  void Start() override {
    Tweens::DelayedCall(*this, 0.5f, [this] { ++shown; });
    Tweens::DelayedCall(SceneOwned, 0.5f, [] {});
    Tweens::Float(
        *this, [this] { return alpha; }, [this](float a) { alpha = a; }, 0, 1);
    Tweens::Sequence(*this).AppendInterval(1).AppendCallback([this] { ++shown; });
#if REFUSED == 1
    Tweens::DelayedCall(0.5f, [this] { ++shown; });
#elif REFUSED == 2
    Tweens::Float([this] { return alpha; }, [this](float a) { alpha = a; }, 0, 1);
#elif REFUSED == 3
    Tweens::Sequence().AppendInterval(1).AppendCallback([this] { ++shown; });
#endif
  }
};

}  // namespace engine::refused
