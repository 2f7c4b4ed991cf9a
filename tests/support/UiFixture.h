// The input fixture with a 540×960 view (half the reference layout) and one root canvas, plus
// helpers that lay out elements by their centres with the interface kit's builders.
#pragma once

#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "support/InputFixture.h"

namespace engine::testing {

class UiFixture : public InputFixture {
 protected:
  UiFixture() {
    Screen::SetSize(540, 960);
    canvas = &CanvasObject(scene());
  }

  /// An object with a RectTransform placed by its centre (anchors and pivot at the parent's centre
  /// unless given), sizes and positions in canvas units.
  GameObject& Element(const std::string& name, const glm::vec2& position, const glm::vec2& size,
                      GameObject* parent = nullptr, const glm::vec2& anchor = glm::vec2(0.5f)) {
    return engine::Element(parent ? *parent : *canvas, name,
                           {.anchor = anchor, .position = position, .size = size});
  }
  /// An element with a plain white Image, which makes it a raycast target.
  GameObject& Panel(const std::string& name, const glm::vec2& position, const glm::vec2& size,
                    GameObject* parent = nullptr) {
    return engine::Panel(parent ? *parent : *canvas, name, {.position = position, .size = size});
  }
  /// The window-pixel centre of an object (where a finger would press it).
  static glm::vec2 CentreOf(const GameObject& object) {
    return object.GetComponent<RectTransform>()->ScreenRect().center();
  }

  GameObject* canvas = nullptr;
};

}  // namespace engine::testing
