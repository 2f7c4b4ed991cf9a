// The panel the SDK draws behind the advertising banner: as wide as the screen, as tall as the
// banner and its padding, in the remote configuration's colour. Placed in a scene as content.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/Object.h"
#include "sdk/SdkHooks.h"

namespace engine {
class Image;
}

namespace sdk {

/// Sits on a root object with its own canvas; `image` is the panel, anchored along the bottom of
/// the screen. The object stays inactive until a banner has loaded.
class ZarvekBanner final : public engine::Behaviour<ZarvekBanner>, public BannerPanelPort {
 public:
  /// The panel held by the SDK, found as ZarvekUI::instance finds the popup ("[ZarvekBanner]").
  static ZarvekBanner* instance();

  engine::Ref<engine::Image> image;

  void Describe(engine::Fields& f) override;
  void LateUpdate() override;

  /// Sizes the panel to `heightPixels` window pixels (kept when the window changes size), colours
  /// it and activates the object. A colour that does not read is white, with a log line.
  void Show(float heightPixels, const std::string& htmlColor) override;
  void Hide() override;

  /// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("white", "black", "red", …); nothing
  /// for anything else.
  static std::optional<glm::vec4> ParseHtmlColor(const std::string& text);

 private:
  void Resize();
  struct Live {
    float heightPixels = 0;
  };
  engine::Fresh<Live> live_;
};

}  // namespace sdk
