// The loading scene: fills its bar over 2.25 s, waits until the publisher SDK is ready and its
// consent popup is closed, then fades into "Main".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"

namespace engine {
class Image;
}

namespace boot {

class LoadingController final : public engine::Behaviour<LoadingController> {
 public:
  engine::Ref<engine::Image> fill_image;
  bool ui_loading_finished = false;
  /// The SDK's consent popup in this scene; nothing moves on while it is active.
  engine::Ref<engine::GameObject> zarvek_gdpr_ui;

  /// Seconds the bar takes to fill.
  float fillSeconds = 2.25f;

  void Describe(engine::Fields& f) override;
  void Start() override;
  void Update() override;

 private:
  // The run of one instance; a copy starts without it.
  struct Live {
    bool loading = false;
    bool started_loading_banner = false;
  };
  engine::Fresh<Live> live_;
};

}  // namespace boot
