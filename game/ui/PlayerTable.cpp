/*
 * Fills a fixed set of row objects from the race controller's racers, once per call or repeatedly
 * on a timer. UpdateTable first hides the rows, then fills and shows one per racer as far as both
 * lists reach. Within a row the order matters: ShowName records the full name and its original
 * font size, the colour name is written, and only then FitRowName runs, since the width it may use
 * depends on whether the colour text is empty. The pending wait and the recorded names and sizes
 * are kept in live_.
 */
#include "ui/PlayerTable.h"

#include <algorithm>
#include <string>

#include "core/MainController.h"
#include "core/Player.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "racer/PlayerControls.h"
#include "ui/GameSettings.h"
#include "ui/RowPrototype.h"

namespace game {

void PlayerTable::Describe(engine::Fields& f) {
  f("updateStep", updateStep)("enemyBackground", enemyBackground)("playerBackground", playerBackground);
  f("mainBackground", mainBackground)("startingMainBackgroundHeight", startingMainBackgroundHeight);
  f("backgroundIncreaseStep", backgroundIncreaseStep)("playerBlue", playerBlue)("playerRed", playerRed);
  f("playerYellow", playerYellow)("playerGreen", playerGreen)("playerPurple", playerPurple)("playerLast",
                                                                                            playerLast);
  f("playerWhite", playerWhite)("playerWhiteColor", playerWhiteColor)("nameMinScale", nameMinScale);
  f("rowPrototypeList", rowPrototypeList)("finishedOnly", finishedOnly);
  f("enemyBackgroundColor", enemyBackgroundColor)("playerBackgroundColor", playerBackgroundColor);
  f("playerBlueColor", playerBlueColor)("playerRedColor", playerRedColor)("playerYellowColor",
                                                                          playerYellowColor);
  f("playerGreenColor", playerGreenColor)("playerPurpleColor", playerPurpleColor)("playerLastColor",
                                                                                  playerLastColor);
}

void PlayerTable::StartUpdateRoutine() {
  UpdateTable();
  // Ends a wait that is still pending, so a second start leaves one chain of refreshes running and
  // not two.
  StopRoutine(live_.refresh);
  live_.refresh = StartRoutine(Refresh(updateStep));
}

void PlayerTable::StopUpdateRoutine() { StopRoutine(live_.refresh); }

// Each routine waits once, starts its successor and refreshes; the chain goes on until the handle
// in live_.refresh is stopped.
engine::Routine PlayerTable::Refresh(float waitTime) {
  co_await engine::Seconds(waitTime);
  // The next wait reads updateStep as it is now; its handle is the one StopUpdateRoutine stops.
  live_.refresh = StartRoutine(Refresh(updateStep));
  UpdateTable();
}

namespace {

// An index past the list, an empty Ref and an object without a RowPrototype all give nullptr, so
// callers need one test.
RowPrototype* RowAt(const std::vector<engine::Ref<engine::GameObject>>& rows, size_t i) {
  engine::GameObject* row = i < rows.size() ? rows[i].Get() : nullptr;
  return row ? row->GetComponent<RowPrototype>() : nullptr;
}

// Sprite and tint change together, because each colour belongs to its own sprite.
void SetImage(const engine::Ref<engine::Image>& image, const engine::Sprite* sprite, const glm::vec4& color) {
  if (!image) return;
  image->sprite = sprite;
  image->color = color;
}

}  // namespace

// The match is exact and in lower case: "red" gives "Red", but "Red" gives "".
const char* PlayerTable::ColorLabel(const std::string& colorName) {
  if (colorName == "yellow") return "Yellow";
  if (colorName == "red") return "Red";
  if (colorName == "blue") return "Blue";
  if (colorName == "green") return "Green";
  if (colorName == "purple") return "Purple";
  if (colorName == "white") return "White";
  return "";
}

void PlayerTable::UpdateTable() {
  const MainController* controller = MainController::mainController();
  if (!controller) return;
  std::vector<engine::GameObject*> racers;
  // Finished racers whose Ref is empty are left out and the later ones move up: with A, an empty
  // Ref and C in the list, C gets place 2.
  if (finishedOnly) {
    for (const auto& ref : controller->finishedList)
      if (engine::GameObject* racer = ref.Get()) racers.push_back(racer);
  } else {
    racers = controller->GetPlayersByPosition();
  }
  const int n = int(racers.size());
  if (mainBackground) SetMainBackgroundHeight(n);
  // Rows beyond the racer count stay hidden, and a row that was the player's at the last refresh
  // loses its highlight.
  for (const auto& ref : rowPrototypeList) {
    engine::GameObject* row = ref.Get();
    if (!row) continue;
    row->SetActive(false);
    if (RowPrototype* prototype = row->GetComponent<RowPrototype>())
      SetImage(prototype->background, enemyBackground, enemyBackgroundColor);
  }
  const bool colorNames = GameSettings::ColorBlindStandings();
  for (int i = 0; i < n && i < int(rowPrototypeList.size()); ++i) {
    engine::GameObject* racer = racers[size_t(i)];
    RowPrototype* row = RowAt(rowPrototypeList, size_t(i));
    if (!row) continue;
    if (row->placeText) row->placeText->text = std::to_string(i + 1);
    const PlayerControls* controls = racer->GetComponent<PlayerControls>();
    const Player* player = racer->GetComponent<Player>();
    // Only a racer marked as a bot takes this branch; one without PlayerControls is shown as the
    // player.
    if (controls && controls->isBot) {
      if (row->playerNameText) ShowName(size_t(i), *row, player ? player->playerName : "");
    } else {
      SetImage(row->background, playerBackground, playerBackgroundColor);
      if (row->playerNameText) ShowName(size_t(i), *row, "Player");
      if (row->placeText) row->placeText->SetEnabled(true);
    }
    // The player's colour is named too: white, as the rocket the player steers.
    if (row->colorNameText) row->colorNameText->text = colorNames && player ? ColorLabel(player->color) : "";
    if (row->playerNameText) FitRowName(size_t(i), *row);
    SetPlayerBackground(row->gameObject(), *racer);
    row->gameObject().SetActive(true);
  }
}

// The marker height is read from the first row and counts as 0 if that row has none. With a
// starting height of 20, markers of 40 and a step of 10, three racers give 20 + (40 + 10) * 3 =
// 170.
void PlayerTable::SetMainBackgroundHeight(int rowCount) {
  if (!mainBackground) return;
  float h = 0;
  if (RowPrototype* first = RowAt(rowPrototypeList, 0))
    if (first->playerBackground)
      if (auto* rect = first->playerBackground->GetComponent<engine::RectTransform>()) h = rect->size().y;
  if (auto* rect = mainBackground->GetComponent<engine::RectTransform>())
    rect->SetSizeWithCurrentAnchors(
        1, startingMainBackgroundHeight + (h + backgroundIncreaseStep) * float(rowCount));
}

void PlayerTable::SetPlayerBackground(engine::GameObject& rowPrototype, engine::GameObject& player) {
  RowPrototype* row = rowPrototype.GetComponent<RowPrototype>();
  if (!row) return;
  const Player* racer = player.GetComponent<Player>();
  const std::string color = racer ? racer->color : "";
  // Blue is the fallback for a racer without a Player, for an unknown colour, and for "white" when
  // no playerWhite sprite is set.
  const engine::Sprite* marker = playerBlue;
  glm::vec4 tint = playerBlueColor;
  if (color == "yellow")
    marker = playerYellow, tint = playerYellowColor;
  else if (color == "red")
    marker = playerRed, tint = playerRedColor;
  else if (color == "blue")
    marker = playerBlue, tint = playerBlueColor;
  else if (color == "green")
    marker = playerGreen, tint = playerGreenColor;
  else if (color == "purple")
    marker = playerPurple, tint = playerPurpleColor;
  else if (color == "white" && playerWhite)
    marker = playerWhite, tint = playerWhiteColor;
  const MainController* controller = MainController::mainController();
  // Checked after the colours so that last place overrides them, the player's white included.
  if (playerLast && controller && controller->GetLastPlayer() == &player) {
    marker = playerLast;
    tint = playerLastColor;
    if (row->placeText) row->placeText->SetEnabled(false);
  }
  SetImage(row->playerBackground, marker, tint);
}

void PlayerTable::ShowName(size_t row, RowPrototype& prototype, const std::string& name) {
  engine::Text& text = *prototype.playerNameText;
  auto& sizes = live_.nameSizes;
  if (sizes.size() <= row) sizes.resize(row + 1, -1);
  // Taken once per row, before any shrinking. Read anew at each refresh, a size of 30 already
  // shrunk to 24 would pass for the original and could shrink again to 19.2 at a scale of 0.8.
  if (sizes[row] < 0) sizes[row] = text.fontSize;
  live_.names.resize(std::max(live_.names.size(), row + 1));
  // Kept apart from the widget's text, which FitName may cut short.
  live_.names[row] = name;
  text.text = name;
}

void PlayerTable::FitRowName(size_t row, RowPrototype& prototype) {
  engine::Text& text = *prototype.playerNameText;
  const auto* rect = text.GetComponent<engine::RectTransform>();
  // ShowName grows both lists for a row together, so this check on names covers the read of
  // nameSizes too.
  if (!rect || row >= live_.names.size()) return;
  FitName(text, live_.names[row], live_.nameSizes[row], NameWidth(prototype, *rect), nameMinScale);
}

float PlayerTable::NameWidth(const RowPrototype& prototype, const engine::RectTransform& nameRect) {
  const float ownWidth = nameRect.rect().size.x;
  // Without colour names their column stands empty, and the name may run on to where it ends.
  const engine::Text* colorName = prototype.colorNameText.Get();
  const auto* colorRect = colorName ? colorName->GetComponent<engine::RectTransform>() : nullptr;
  if (!colorRect || !colorName->text.empty()) return ownWidth;
  const engine::UiRect name = nameRect.ScreenRect(), column = colorRect->ScreenRect();
  // A name rect without width would make the division below fail, and a column that ends no
  // further right than the name has no room to give.
  if (name.size.x <= 0 || column.max().x <= name.max().x) return ownWidth;
  // Screen positions serve only as a ratio, so the result stays in canvas units. A name 100 units
  // wide that spans 200 to 400 on screen, with the column ending at 500, may take 100 * (500 -
  // 200) / 200 = 150.
  return ownWidth * (column.max().x - name.min.x) / name.size.x;
}

// Shrinks in steps of 5 percent, with the last step held at the minimum: from 30 with a scale of
// 0.8 the sizes are 28.5, 27.1, 25.7, 24.4 and 24. Text is cut only if it is still too wide at
// that size.
void PlayerTable::FitName(engine::Text& name, const std::string& full, float fontSize, float width,
                          float minScale) {
  // Every fit starts from the full name and original size, so a name cut or shrunk earlier
  // recovers when it gets more room.
  name.text = full;
  name.fontSize = fontSize;
  // With no width to fit into, the name stays whole at its original size.
  if (width <= 0) return;
  // Shrink a little at a time: a long name keeps as much of its size as it can.
  while (name.PreferredSize().x > width && name.fontSize > fontSize * minScale)
    name.fontSize = std::max(fontSize * minScale, name.fontSize * 0.95f);
  if (name.PreferredSize().x <= width) return;
  // Still too long: whole characters (not bytes of one) give way to an ellipsis.
  std::string cut = full;
  while (!cut.empty()) {
    do cut.pop_back();
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80);
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    // Spaces before the ellipsis are already gone: "Max P" becomes "Max…", not "Max …".
    name.text = cut + "\u2026";
    // The last try is the bare ellipsis, which stays even if it is too wide as well.
    if (name.PreferredSize().x <= width) return;
  }
}

}  // namespace game
