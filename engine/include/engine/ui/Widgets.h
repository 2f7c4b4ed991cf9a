// Builders for interfaces made in code (tests, demos): thin functions that make one object with its
// components and sensible defaults, so a screen reads as a list of its widgets.
//
//   GameObject& canvas = CanvasObject(scene);
//   GameObject& panel = Panel(canvas, "Settings", {.size = {900, 700}}, {0, 0, 0, 0.7f}, "panel");
//   GameObject& list = Column(panel, "List", Place::Fill(40), 24);
//   Label(list, "Title", {.size = {820, 90}}, "Settings", {.fontSize = 64});
//   SliderWidget(list, "Volume", {.size = {820, 60}}, 0.8f);
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class GameObject;
class Image;
class ObjectStore;
class Slider;
class Toggle;

/// Where a widget sits in its parent's rectangle, canvas units.
struct Place {
  glm::vec2 anchor{0.5f};  ///< anchors and pivot: (0, 1) the parent's top-left corner, (0.5, 0.5) its centre
  glm::vec2 position{0};   ///< the pivot's offset from the anchor, y up
  glm::vec2 size{100, 100};
  bool fill = false;  ///< stretch over the parent instead, `inset` in from every side
  float inset = 0;

  /// Stretched over the whole parent, `inset` canvas units in from each side.
  static Place Fill(float inset = 0) { return Place{.fill = true, .inset = inset}; }
};

struct LabelStyle {
  float fontSize = 48;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  glm::vec4 color{1, 1, 1, 1};
  bool wrap = true;
};

struct ButtonStyle {
  const char* sprite = "pill";  ///< the background, nine-sliced when the sprite has borders
  glm::vec4 color{1, 1, 1, 1};
  LabelStyle label{.fontSize = 56, .color = {0.1f, 0.1f, 0.12f, 1}};
};

/// A root canvas object (a Canvas with the 1080×1920 reference layout).
GameObject& CanvasObject(ObjectStore& store, std::string name = "Canvas", int sortingOrder = 0);
/// An object with only a RectTransform: a container, or the holder of game components.
GameObject& Element(GameObject& parent, std::string name, const Place& place);
/// A background that takes presses: an Image of `color`, plain without a sprite, nine-sliced with a
/// bordered one ("panel", "pill").
GameObject& Panel(GameObject& parent, std::string name, const Place& place,
                  const glm::vec4& color = glm::vec4(1), const char* sprite = nullptr);
/// A picture that lets presses through: the sprite keeps its aspect (sliced when it has borders).
Image& ImageWidget(GameObject& parent, std::string name, const Place& place, const char* sprite,
                   const glm::vec4& color = glm::vec4(1));
/// A text that lets presses through.
Text& Label(GameObject& parent, std::string name, const Place& place, std::string text,
            const LabelStyle& style = {});
/// A button on a background sprite with a centred label child named "Label" (none for empty text).
Button& ButtonWidget(GameObject& parent, std::string name, const Place& place, std::string text,
                     const ButtonStyle& style = {});
/// A square box with a check mark child named "Checkmark" shown while on.
Toggle& ToggleWidget(GameObject& parent, std::string name, const Place& place, bool on = false);
/// A pill track with children "Fill" and "Handle"; the handle is a circle as tall as the track plus
/// half.
Slider& SliderWidget(GameObject& parent, std::string name, const Place& place, float value = 0);
/// A row (left to right) or column (top to bottom) of its children with spacing and padding, canvas
/// units; `alignment` places the run inside the rectangle.
GameObject& Row(GameObject& parent, std::string name, const Place& place, float spacing = 0,
                const RectOffset& padding = {}, TextAnchor alignment = TextAnchor::MiddleCenter);
GameObject& Column(GameObject& parent, std::string name, const Place& place, float spacing = 0,
                   const RectOffset& padding = {}, TextAnchor alignment = TextAnchor::UpperCenter);

}  // namespace engine
