// The interface module's part of the content format.
#pragma once

namespace engine {

/// Registers Canvas, RectTransform, Image, Text, Button, CanvasGroup, LayoutGroup and
/// ContentSizeFitter, and names the generated sprites (Sprites::Names()).
void RegisterUiContent();

}  // namespace engine
