// Base of the drawable interface widgets: colour, opacity and whether the pointer hits them.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

struct UiFrame;
class UiMesh;

/// A drawable widget. Colours are straight (not premultiplied) RGBA in [0, 1].
class Graphic : public Component {
 public:
  void Describe(Fields& f) override;
  glm::vec4 color{1, 1, 1, 1};
  bool raycastTarget = true;  ///< hit by the pointer (the whole rectangle, whatever is drawn)

  /// Multiplied into the colour when drawing; buttons set it for their pressed and disabled looks.
  glm::vec4 stateTint{1, 1, 1, 1};

  /// The colour as drawn: colour × tint × the alpha of every CanvasGroup above.
  glm::vec4 EffectiveColor() const;

  /// Appends this widget's triangles in window pixels (y down). `frame` is the object's frame.
  virtual void Build(UiMesh& mesh, const UiFrame& frame, int windowHeight, const glm::vec4& color) const = 0;
};

/// Base for concrete widgets: supplies Clone through the copy constructor.
template <typename Derived>
class GraphicOf : public Graphic {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
