// The settings panel of the main menu: sound volume, haptics, reduced motion, colour names in the
// standings, the graphics tier and the ghost of the best run, each stored in the settings store the
// moment it changes.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class SettingsPanel final : public engine::Behaviour<SettingsPanel> {
 public:
  /// The panel (inactive until opened) and the buttons that open and close it.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> openButton;
  engine::Ref<engine::GameObject> closeButton;
  /// Volume in steps of SoundSettings::kVolumeStep, shown as a number and a row of segments (one
  /// per step, lit in onColor up to the volume, offColor beyond).
  engine::Ref<engine::GameObject> volumeDownButton;
  engine::Ref<engine::GameObject> volumeUpButton;
  engine::Ref<engine::Text> volumeText;
  std::vector<engine::Ref<engine::Image>> volumeSteps;
  /// On/off switches: a button whose Image takes onColor or offColor and whose label says so.
  engine::Ref<engine::GameObject> hapticsButton;
  engine::Ref<engine::Text> hapticsText;
  engine::Ref<engine::GameObject> reducedMotionButton;
  engine::Ref<engine::Text> reducedMotionText;
  engine::Ref<engine::GameObject> colorBlindButton;
  engine::Ref<engine::Text> colorBlindText;
  engine::Ref<engine::GameObject> ghostButton;
  engine::Ref<engine::Text> ghostText;
  /// "Graphics": a button that steps through AUTO, HIGH, MEDIUM and LOW, applied at once.
  engine::Ref<engine::GameObject> graphicsButton;
  engine::Ref<engine::Text> graphicsText;
  glm::vec4 onColor{0.2f, 0.75f, 0.35f, 1};
  glm::vec4 offColor{0.45f, 0.47f, 0.55f, 1};

  float popIn = 0.3f;  ///< seconds of the panel's pop-in (real time)

  void Describe(engine::Fields& f) override;
  void Start() override;

  void Open();
  void Close();
  bool IsOpen() const;
  /// Shows the stored values.
  void Refresh();
};

}  // namespace game
