/*
 * Makes the UI known to the engine by name: registers the component types under the strings beside
 * them, then installs a sprite provider made of two callbacks, one that finds a sprite and one
 * that lists the names.
 */
#include "engine/ui/UiContent.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiScreen.h"

namespace engine {

void RegisterUiContent() {
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<LayoutGroup>("LayoutGroup");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<UiScreen>("UiScreen");
  ComponentRegistry::Register<SafeArea>("SafeArea");
  Assets::SetProvider<Sprite>(
      [](const std::string& name) -> std::shared_ptr<const void> {
        // The names are fetched at each lookup rather than captured once, and an unknown name
        // yields null before Sprites::Get is reached.
        const auto names = Sprites::Names();
        if (std::find(names.begin(), names.end(), name) == names.end()) return nullptr;
        // Sprites live for the program's run: the pointer is shared without ownership.
        return std::shared_ptr<const void>(std::shared_ptr<const void>(), Sprites::Get(name));
      },
      [] { return Sprites::Names(); });
}

}  // namespace engine
