// The interface module's part of the content format.
#pragma once

namespace engine {

/// Registers Canvas, RectTransform, Image, Text, Button, CanvasGroup, LayoutGroup,
/// ContentSizeFitter, Toggle, Slider, UiScreen and SafeArea, and names the generated sprites
/// (Sprites::Names()).
void RegisterUiContent();

}  // namespace engine
