/*
 * Start launches the bar's tween and Update polls each frame until three conditions meet: the bar
 * is full, the popup is not active and the SDK is initialised. The tween's closing callback and
 * Update share ui_loading_finished.
 */
#include "boot/LoadingController.h"

#include "core/Var.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "sdk/Zarvek.h"

namespace boot {

void LoadingController::Describe(engine::Fields& f) {
  f("fill_image", fill_image)("ui_loading_finished", ui_loading_finished)("zarvek_gdpr_ui", zarvek_gdpr_ui);
  f("fillSeconds", fillSeconds);
}

void LoadingController::Start() {
  engine::Time::SetTargetFrameRate(60);
  engine::Ref<engine::Image> bar = fill_image;
  // The lambdas hold their own reference to the image and test it on each use, so a missing bar
  // still lets the sequence reach its callback.
  engine::Tween fill = engine::Tweens::Float(
      *this, [bar] { return bar ? bar->fillAmount : 1.0f; },
      [bar](float amount) {
        if (bar) bar->fillAmount = amount;
      },
      1.0f, fillSeconds);
  fill.SetEase(engine::Ease::Linear);
  engine::Tweens::Sequence(*this).Append(fill).AppendCallback([this] { ui_loading_finished = true; });
  live_.loading = true;
}

void LoadingController::Update() {
  if (!live_.loading) return;
  // An unassigned popup counts as closed.
  if (engine::GameObject* popup = zarvek_gdpr_ui.Get(); popup && popup->activeSelf()) return;
  if (!live_.started_loading_banner && sdk::Zarvek::isInitialized()) live_.started_loading_banner = true;
  if (ui_loading_finished && live_.started_loading_banner && sdk::Zarvek::isInitialized()) {
    // Cleared before the scene change, so later frames during the fade return early and do not
    // request it again.
    live_.loading = false;
    game::Var::ChangeScene("Main", game::Var::kFadeColor, game::Var::kFadeDamp);
  }
}

}  // namespace boot
