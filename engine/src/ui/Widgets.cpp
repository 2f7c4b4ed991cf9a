/*
 * Builds common UI objects from code. Element makes a child with a placed RectTransform; panels,
 * images, labels, rows and columns add their component to it, and buttons, toggles and sliders are
 * put together from those. Fields are filled in by the callback given to AddComponent, and the
 * returned references let the caller adjust the result.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

const Sprite* SpriteOrNull(const char* name) { return name && *name ? Sprites::Get(name) : nullptr; }

Image& AddImage(GameObject& object, const char* sprite, const glm::vec4& color) {
  return object.AddComponent<Image>([&](Image& image) {
    image.sprite = SpriteOrNull(sprite);
    // A sprite with a border is drawn sliced; one without, or no sprite at all, is drawn simple.
    image.type = image.sprite && image.sprite->HasBorder() ? Image::Type::Sliced : Image::Type::Simple;
    image.color = color;
  });
}

// Shared by Row and Column, which differ only in the direction they pass. The object gets no
// Image, so it only arranges its children.
GameObject& Layout(GameObject& parent, std::string name, const Place& place, LayoutGroup::Direction direction,
                   float spacing, const RectOffset& padding, TextAnchor alignment) {
  GameObject& object = Element(parent, std::move(name), place);
  object.AddComponent<LayoutGroup>([&](LayoutGroup& group) {
    group.direction = direction;
    group.spacing = spacing;
    group.padding = padding;
    group.childAlignment = alignment;
  });
  return object;
}

}  // namespace

GameObject& CanvasObject(ObjectStore& store, std::string name, int sortingOrder) {
  // Created without a parent, unlike the objects from Element.
  GameObject& object = store.CreateObject(std::move(name));
  object.AddComponent<Canvas>([&](Canvas& canvas) { canvas.sortingOrder = sortingOrder; });
  return object;
}

GameObject& Element(GameObject& parent, std::string name, const Place& place) {
  GameObject& object = parent.store().CreateObject(std::move(name), &parent.transform());
  object.AddComponent<RectTransform>([&](RectTransform& rt) {
    if (place.fill) {
      rt.Stretch();
      // sizeDelta is added to the span between the anchors, so an inset of 10 in a parent 200 wide
      // leaves 200 - 20 = 180.
      rt.sizeDelta = glm::vec2(-2 * place.inset);
    } else {
      rt.SetAnchor(place.anchor);
      rt.anchoredPosition = place.position;
      rt.sizeDelta = place.size;
    }
  });
  return object;
}

GameObject& Panel(GameObject& parent, std::string name, const Place& place, const glm::vec4& color,
                  const char* sprite) {
  GameObject& object = Element(parent, std::move(name), place);
  AddImage(object, sprite, color);
  return object;
}

Image& ImageWidget(GameObject& parent, std::string name, const Place& place, const char* sprite,
                   const glm::vec4& color) {
  Image& image = AddImage(Element(parent, std::move(name), place), sprite, color);
  // Relies on AddImage having chosen the type: simple pictures keep their proportions, sliced ones
  // fill their rectangle.
  image.preserveAspect = image.type == Image::Type::Simple;
  // The picture takes no pointer hits itself, so a checkmark does not cover the toggle box behind
  // it.
  image.raycastTarget = false;
  return image;
}

Text& Label(GameObject& parent, std::string name, const Place& place, std::string text,
            const LabelStyle& style) {
  return Element(parent, std::move(name), place).AddComponent<Text>([&](Text& label) {
    // Moves the caller's string out, so this callback can fill only one label.
    label.text = std::move(text);
    label.fontSize = style.fontSize;
    label.alignment = style.alignment;
    label.color = style.color;
    label.wrap = style.wrap;
    label.raycastTarget = false;
  });
}

Button& ButtonWidget(GameObject& parent, std::string name, const Place& place, std::string text,
                     const ButtonStyle& style) {
  GameObject& object = Panel(parent, std::move(name), place, style.color, style.sprite);
  Button& button = object.AddComponent<Button>();
  // Empty text creates no child at all, leaving just the panel and its Button.
  if (!text.empty()) Label(object, "Label", Place::Fill(), std::move(text), style.label);
  return button;
}

Toggle& ToggleWidget(GameObject& parent, std::string name, const Place& place, bool on) {
  GameObject& object = Panel(parent, std::move(name), place, glm::vec4(1), "panel");
  // The inset is 15% of the height: a box 40 high gets an inset of 6, which leaves a mark 28 high.
  Image& mark =
      ImageWidget(object, "Checkmark", Place::Fill(place.size.y * 0.15f), "check", {0.1f, 0.1f, 0.12f, 1});
  return object.AddComponent<Toggle>([&](Toggle& toggle) {
    // Written as a field rather than through SetIsOn, so no change event fires; the toggle's own
    // Awake and LateUpdate bring the mark in line.
    toggle.isOn = on;
    toggle.graphic = &mark;
  });
}

Slider& SliderWidget(GameObject& parent, std::string name, const Place& place, float value) {
  GameObject& object = Panel(parent, std::move(name), place, {1, 1, 1, 0.25f}, "pill");
  GameObject& fill = Panel(object, "Fill", Place::Fill(), {1, 1, 1, 0.9f}, "pill");
  // Presses on the filled part go past it to the track instead of stopping at the fill.
  fill.GetComponent<Image>()->raycastTarget = false;
  // The handle is a square larger than the track is high: a track 20 high gets a handle of 30 by
  // 30.
  const float handleSize = place.size.y * 1.5f;
  GameObject& handle = Panel(object, "Handle", {.size = glm::vec2(handleSize)}, glm::vec4(1), "circle");
  return object.AddComponent<Slider>([&](Slider& slider) {
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.handleRect = handle.GetComponent<RectTransform>();
    // The handle, not the track, is the slider's target graphic.
    slider.targetGraphic = handle.GetComponent<Image>();
    slider.value = value;
  });
}

GameObject& Row(GameObject& parent, std::string name, const Place& place, float spacing,
                const RectOffset& padding, TextAnchor alignment) {
  return Layout(parent, std::move(name), place, LayoutGroup::Direction::Horizontal, spacing, padding,
                alignment);
}

GameObject& Column(GameObject& parent, std::string name, const Place& place, float spacing,
                   const RectOffset& padding, TextAnchor alignment) {
  return Layout(parent, std::move(name), place, LayoutGroup::Direction::Vertical, spacing, padding,
                alignment);
}

}  // namespace engine
