// "STAGE n": pops in with the countdown and fades out when the race starts.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

/// Its object carries a CanvasGroup, which the fade-out takes to 0.
class RoundIndication final : public engine::Behaviour<RoundIndication> {
 public:
  engine::Ref<engine::Text> stageText;

  float showDelay = 0.5f;  ///< real seconds from the countdown's start to the pop-in
  float popIn = 0.5f;      ///< seconds of the pop-in
  float fadeOut = 0.35f;   ///< seconds of the fade at the race start

  void Describe(engine::Fields& f) override;
  /// 0.5 s later (real time) the text is written and the object pops in.
  void ShowIndication();
  /// Fades the object's group to transparent over 0.35 s; the object stays active.
  void HideIndication();
  void UpdateRound();
};

}  // namespace game
