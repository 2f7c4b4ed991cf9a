/*
 * Shows the stored settings and changes them by button. Start hooks a handler to each button, and
 * the handlers that change a setting follow one path: read the current value from its settings
 * class, store the new one, then call Refresh, which reads everything back and repaints the labels
 * and colours. The panel itself keeps no copy of a setting, so the settings classes stay the one
 * source of truth. Open and Close both test IsOpen first, so repeated presses do nothing and write
 * no second trace.
 */
#include "ui/SettingsPanel.h"

#include <cctype>
#include <string>

#include "audio/SoundSettings.h"
#include "audio/TapticEngine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopIn.h"
#include "engine/ui/Text.h"
#include "ghost/GhostSettings.h"
#include "graphics/GraphicsQuality.h"
#include "graphics/GraphicsSettings.h"
#include "ui/GameSettings.h"
#include "ui/UiCalls.h"

namespace game {

namespace {

// Button and label are handled apart, so a switch that lacks its button, its Image or its label
// still updates whatever it has.
void ShowSwitch(engine::GameObject* button, const engine::Ref<engine::Text>& label, bool on,
                const glm::vec4& onColor, const glm::vec4& offColor) {
  if (button)
    if (auto* image = button->GetComponent<engine::Image>()) image->color = on ? onColor : offColor;
  if (label) label->text = on ? "ON" : "OFF";
}
}  // namespace

void SettingsPanel::Describe(engine::Fields& f) {
  f("panel", panel)("openButton", openButton)("closeButton", closeButton)("volumeDownButton",
                                                                          volumeDownButton);
  f("volumeUpButton", volumeUpButton)("volumeText", volumeText)("volumeSteps", volumeSteps)("hapticsButton",
                                                                                            hapticsButton);
  f("hapticsText", hapticsText)("reducedMotionButton", reducedMotionButton)("reducedMotionText",
                                                                            reducedMotionText);
  f("colorBlindButton", colorBlindButton)("colorBlindText", colorBlindText)("ghostButton", ghostButton);
  f("ghostText", ghostText)("graphicsButton", graphicsButton)("graphicsText", graphicsText)("onColor",
                                                                                            onColor);
  f("offColor", offColor);
  f("popIn", popIn);
}

void SettingsPanel::Start() {
  OnClick(openButton.Get(), *this, [this] { Open(); });
  OnClick(closeButton.Get(), *this, [this] { Close(); });
  OnClick(volumeDownButton.Get(), *this, [this] {
    // Refresh reads the volume back instead of reusing this difference, so the label shows the
    // value the setter kept.
    SoundSettings::SetSoundVolume(SoundSettings::SoundVolume() - SoundSettings::kVolumeStep);
    Refresh();
  });
  OnClick(volumeUpButton.Get(), *this, [this] {
    SoundSettings::SetSoundVolume(SoundSettings::SoundVolume() + SoundSettings::kVolumeStep);
    Refresh();
  });
  OnClick(hapticsButton.Get(), *this, [this] {
    TapticEngine::setHapticEnabled(!TapticEngine::is_HapticEnabled());
    Refresh();
  });
  OnClick(reducedMotionButton.Get(), *this, [this] {
    GameSettings::SetReducedMotion(!GameSettings::ReducedMotion());
    Refresh();
  });
  OnClick(colorBlindButton.Get(), *this, [this] {
    GameSettings::SetColorBlindStandings(!GameSettings::ColorBlindStandings());
    Refresh();
  });
  OnClick(ghostButton.Get(), *this, [this] {
    GhostSettings::SetEnabled(!GhostSettings::Enabled());
    Refresh();
  });
  OnClick(graphicsButton.Get(), *this, [this] {
    // Apply is given no tier, so the new one has to be stored before it runs.
    GraphicsSettings::Store(GraphicsSettings::Next(GraphicsSettings::Current()));
    GraphicsQuality::Apply();
    Refresh();
  });
  Refresh();
}

void SettingsPanel::Open() {
  if (IsOpen()) return;
  // Repaints before the pop-in, so a setting changed elsewhere while the panel was closed is right
  // from the first frame.
  Refresh();
  if (engine::GameObject* shown = panel.Get())
    engine::PopIn(*shown, engine::Ease::OutBack, GameSettings::PopInDuration(popIn)).SetRealTime();
  TraceMenu("settings", true);
}

void SettingsPanel::Close() {
  if (!IsOpen()) return;
  // No null test is needed here: IsOpen is true only when panel is set.
  panel->SetActive(false);
  TraceMenu("settings", false);
}

bool SettingsPanel::IsOpen() const { return panel && panel->activeInHierarchy(); }

void SettingsPanel::Refresh() {
  const int volume = SoundSettings::SoundVolume();
  if (volumeText) volumeText->text = std::to_string(volume) + "%";
  // Cross-multiplied to stay in integers. With 10 segments and volume 30, segments 0 to 2 light
  // (200 < 300) and segment 3 does not (300 < 300 fails). Volume 0 lights none, and a volume
  // between two steps rounds up: 35 lights four.
  for (size_t i = 0; i < volumeSteps.size(); ++i)
    if (volumeSteps[i])
      volumeSteps[i]->color = int(i) * 100 < volume * int(volumeSteps.size()) ? onColor : offColor;
  ShowSwitch(hapticsButton.Get(), hapticsText, TapticEngine::is_HapticEnabled(), onColor, offColor);
  ShowSwitch(reducedMotionButton.Get(), reducedMotionText, GameSettings::ReducedMotion(), onColor, offColor);
  ShowSwitch(colorBlindButton.Get(), colorBlindText, GameSettings::ColorBlindStandings(), onColor, offColor);
  ShowSwitch(ghostButton.Get(), ghostText, GhostSettings::Enabled(), onColor, offColor);
  if (graphicsText) {
    std::string name = GraphicsSettings::Name(GraphicsSettings::Current());
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    graphicsText->text = name;
  }
}

}  // namespace game
