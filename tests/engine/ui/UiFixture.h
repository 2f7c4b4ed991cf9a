// A fresh engine with a running scene, a 540×960 view (half the reference layout) and one root canvas,
// plus helpers that lay out elements and press the pointer on the virtual clock.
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

namespace engine::testing {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    Screen::SetSize(540, 960);
    Input::Reset();
    engine.scenes().Register("Ui", [](Scene&) {});
    engine.scenes().Load("Ui");
    engine.scenes().ApplyPendingLoad();
    canvas = &engine.scene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  ~UiFixture() override { Input::Reset(); }

  /// An object with a RectTransform placed by its centre (anchors and pivot at the parent's centre
  /// unless given), sizes and positions in canvas units.
  GameObject& Element(const std::string& name, const glm::vec2& position, const glm::vec2& size,
                      GameObject* parent = nullptr, const glm::vec2& anchor = glm::vec2(0.5f)) {
    GameObject& object = engine.scene().CreateObject(name, &(parent ? parent : canvas)->transform());
    object.AddComponent<RectTransform>([&](RectTransform& rt) {
      rt.SetAnchor(anchor);
      rt.anchoredPosition = position;
      rt.sizeDelta = size;
    });
    return object;
  }
  /// An element with an Image, which makes it a raycast target.
  GameObject& Panel(const std::string& name, const glm::vec2& position, const glm::vec2& size,
                    GameObject* parent = nullptr) {
    GameObject& object = Element(name, position, size, parent);
    object.AddComponent<Image>();
    return object;
  }
  /// The window-pixel centre of an object (where a finger would press it).
  static glm::vec2 CentreOf(const GameObject& object) {
    return object.GetComponent<RectTransform>()->ScreenRect().center();
  }

  void Frames(int n) { engine.RunFrames(n); }
  /// Press and release at one place, one frame each.
  void Tap(const glm::vec2& at) {
    Input::PushPointerDown(at);
    Frames(1);
    Input::PushPointerUp(at);
    Frames(1);
  }

  Engine engine;
  GameObject* canvas = nullptr;
};

}  // namespace engine::testing
