// A fresh engine with a running scene, a 540×960 view (half the reference layout) and one root canvas,
// plus helpers that lay out elements (with the interface kit's builders) and press the pointer on the
// virtual clock.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine::testing {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    Screen::SetSize(540, 960);
    Input::Reset();
    engine.scenes().Register("Ui", [](Scene&) {});
    engine.scenes().Load("Ui");
    engine.scenes().ApplyPendingLoad();
    canvas = &CanvasObject(engine.scene());
  }
  ~UiFixture() override { Input::Reset(); }

  /// An object with a RectTransform placed by its centre (anchors and pivot at the parent's centre
  /// unless given), sizes and positions in canvas units.
  GameObject& Element(const std::string& name, const glm::vec2& position, const glm::vec2& size,
                      GameObject* parent = nullptr, const glm::vec2& anchor = glm::vec2(0.5f)) {
    return engine::Element(parent ? *parent : *canvas, name, {.anchor = anchor, .position = position, .size = size});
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

  void Frames(int n) { engine.RunFrames(n); }
  /// Window pixels from the top-left corner; each call ends with the frame that collects the event.
  void PressAt(const glm::vec2& at) {
    Input::PushPointerDown(at);
    Frames(1);
  }
  void DragTo(const glm::vec2& at) {
    Input::PushPointerMove(at);
    Frames(1);
  }
  void ReleaseAt(const glm::vec2& at) {
    Input::PushPointerUp(at);
    Frames(1);
  }
  /// Press and release at one place, one frame each.
  void Tap(const glm::vec2& at) {
    PressAt(at);
    ReleaseAt(at);
  }

  Engine engine;
  GameObject* canvas = nullptr;
};

}  // namespace engine::testing
