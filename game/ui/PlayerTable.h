// The standings as a column of rows: place, colour marker and name, the player's row highlighted.
// The live table lists every racer during the race; the finished table (finishedOnly) lists the
// racers that have crossed the line and grows as bots finish behind the finish menu.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class RowPrototype;

class PlayerTable final : public engine::Behaviour<PlayerTable> {
 public:
  /// Seconds of game time between two refreshes.
  float updateStep = 0;
  /// Row backgrounds: every racer's but the player's, and the player's own.
  const engine::Sprite* enemyBackground = nullptr;
  const engine::Sprite* playerBackground = nullptr;
  /// Optional panel behind the rows; its height follows the number of rows shown.
  engine::Ref<engine::Image> mainBackground;
  /// Panel height for no rows, and the extra per row on top of the marker's height (canvas units).
  float startingMainBackgroundHeight = 0;
  float backgroundIncreaseStep = 0;
  /// Colour markers by the racer's colour name; an unknown name gets the blue one.
  const engine::Sprite* playerBlue = nullptr;
  const engine::Sprite* playerRed = nullptr;
  const engine::Sprite* playerYellow = nullptr;
  const engine::Sprite* playerGreen = nullptr;
  const engine::Sprite* playerPurple = nullptr;
  /// Optional marker of the racer in last place, who then shows no place number.
  const engine::Sprite* playerLast = nullptr;
  /// Marker of the player's own racer (colour name "white"): unlike a bot's, never the blue of an
  /// unknown colour, so the player and a blue bot cannot be taken for each other.
  const engine::Sprite* playerWhite = nullptr;
  /// The rows, top to bottom: row i shows the racer in place i + 1.
  std::vector<engine::Ref<engine::GameObject>> rowPrototypeList;
  /// Only racers that have finished, in finishing order.
  bool finishedOnly = false;
  /// Our sprites are white shapes tinted by the image: the tint that goes with each sprite above.
  glm::vec4 enemyBackgroundColor{1};
  glm::vec4 playerBackgroundColor{1};
  glm::vec4 playerBlueColor{1};
  glm::vec4 playerRedColor{1};
  glm::vec4 playerYellowColor{1};
  glm::vec4 playerGreenColor{1};
  glm::vec4 playerPurpleColor{1};
  glm::vec4 playerLastColor{1};
  glm::vec4 playerWhiteColor{1};
  /// The smallest share of its font size a name may shrink to before it is cut with an ellipsis.
  float nameMinScale = 0.8f;

  void Describe(engine::Fields& f) override;

  /// Refreshes at once, then every updateStep seconds until StopUpdateRoutine.
  void StartUpdateRoutine();
  void StopUpdateRoutine();
  /// One refresh from the race controller's lists.
  void UpdateTable();
  void SetMainBackgroundHeight(int rowCount);
  void SetPlayerBackground(engine::GameObject& rowPrototype, engine::GameObject& player);

  /// The display name of a colour the table knows ("Yellow", "White" for the player's), or "" for
  /// any other.
  static const char* ColorLabel(const std::string& colorName);
  /// Fits `name` into `width` canvas units: its font shrinks down to `minScale` of `fontSize`,
  /// then its end gives way to an ellipsis.
  static void FitName(engine::Text& name, const std::string& full, float fontSize, float width,
                      float minScale);

 private:
  engine::Routine Refresh(float waitTime);
  void ShowName(size_t row, RowPrototype& prototype, const std::string& name);
  void FitRowName(size_t row, RowPrototype& prototype);
  /// The width a row's name may take, canvas units: its own, or up to the colour column's end when
  /// that column is empty.
  static float NameWidth(const RowPrototype& prototype, const engine::RectTransform& nameRect);
  struct Live {
    engine::RoutineHandle refresh;
    std::vector<float> nameSizes;    // each row's name font size as the scene set it
    std::vector<std::string> names;  // each row's name in full
  };
  engine::Fresh<Live> live_;
};

}  // namespace game
