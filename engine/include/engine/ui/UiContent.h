// The interface module's part of the content format.
#pragma once

namespace engine {

/// Registers Canvas, RectTransform, Image, Text, Button and CanvasGroup, and names the generated
/// sprites (Sprites::Names()).
void RegisterUiContent();

}  // namespace engine
