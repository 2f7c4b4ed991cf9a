// The standings tables: rows in standings order with place numbers, the bots' names and the fixed
// "Player" on the player's highlighted row, the colour marker chosen by colour name, the last
// racer's marker without a place, and the finished table growing as racers finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "core/BotNames.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/GameSettings.h"
#include "ui/PlayerTable.h"
#include "ui/RowPrototype.h"

namespace game::testing {
namespace {

class Standings : public MenuFixture {
 protected:
  void SetUp() override { LoadStage(); }
  PlayerTable& Live() { return *Find("LiveTable").GetComponent<PlayerTable>(); }
  PlayerTable& Finished() { return *Find("FinishedTable").GetComponent<PlayerTable>(); }
  RowPrototype& Row(PlayerTable& table, size_t i) {
    return *table.rowPrototypeList[i]->GetComponent<RowPrototype>();
  }
  /// Puts the unfinished racers in this order along the track, first furthest.
  void Order(const std::vector<engine::GameObject*>& racers) {
    float z = 500;
    for (engine::GameObject* racer : racers) {
      glm::vec3 at = racer->transform().position();
      racer->transform().SetPosition({at.x, at.y, z});
      z -= 10;
    }
  }
  /// The bots in standings order with the player at `place` (0-based).
  std::vector<engine::GameObject*> WithPlayerAt(size_t place) {
    std::vector<engine::GameObject*> order = Bots();
    order.insert(order.begin() + long(place), &PlayerRacer());
    return order;
  }
  static glm::vec4 MarkerColour(const PlayerTable& table, const std::string& name) {
    if (name == "yellow") return table.playerYellowColor;
    if (name == "red") return table.playerRedColor;
    if (name == "green") return table.playerGreenColor;
    if (name == "purple") return table.playerPurpleColor;
    if (name == "white") return table.playerWhiteColor;
    return table.playerBlueColor;
  }
  /// Checks row i against racer: place, name, background and marker.
  void ExpectRow(PlayerTable& table, size_t i, engine::GameObject& racer, bool last) {
    RowPrototype& row = Row(table, i);
    const bool player = &racer == &PlayerRacer();
    EXPECT_TRUE(row.gameObject().activeSelf()) << "row " << i;
    EXPECT_EQ(row.placeText->text, std::to_string(i + 1)) << "row " << i;
    EXPECT_EQ(row.placeText->enabled(), !last) << "row " << i;
    EXPECT_EQ(row.playerNameText->text, player ? "Player" : racer.GetComponent<Player>()->playerName)
        << "row " << i;
    EXPECT_EQ(row.background->sprite, player ? table.playerBackground : table.enemyBackground) << "row " << i;
    EXPECT_EQ(row.background->color, player ? table.playerBackgroundColor : table.enemyBackgroundColor)
        << "row " << i;
    if (last) {
      EXPECT_EQ(row.playerBackground->sprite, table.playerLast) << "row " << i;
    } else {
      EXPECT_EQ(row.playerBackground->color, MarkerColour(table, racer.GetComponent<Player>()->color))
          << "row " << i;
    }
  }
};

TEST_F(Standings, TheLiveTableListsEveryRacerInOrderWithTheLastMarkedAndUnnumbered) {
  ASSERT_EQ(Bots().size(), 5u);
  for (size_t place = 0; place < 6; ++place) {
    const auto order = WithPlayerAt(place);
    Order(order);
    Live().UpdateTable();
    for (size_t i = 0; i < order.size(); ++i) ExpectRow(Live(), i, *order[i], i + 1 == order.size());
  }
}

TEST_F(Standings, WithoutALastMarkerTheLastRacerKeepsItsColourAndPlace) {
  Live().playerLast = nullptr;
  const auto order = WithPlayerAt(1);
  Order(order);
  Live().UpdateTable();
  ExpectRow(Live(), 5, *order[5], false);
}

TEST_F(Standings, MarkersFollowTheColourNameExactlyAndAnythingElseIsBlue) {
  const struct {
    const char* color;
    glm::vec4 PlayerTable::*marker;
  } cases[] = {{"yellow", &PlayerTable::playerYellowColor}, {"red", &PlayerTable::playerRedColor},
               {"blue", &PlayerTable::playerBlueColor},     {"green", &PlayerTable::playerGreenColor},
               {"purple", &PlayerTable::playerPurpleColor}, {"Yellow", &PlayerTable::playerBlueColor},
               {"orange", &PlayerTable::playerBlueColor},   {"", &PlayerTable::playerBlueColor}};
  const auto order = WithPlayerAt(5);
  Order(order);
  for (const auto& c : cases) {
    order[0]->GetComponent<Player>()->color = c.color;
    Live().UpdateTable();
    EXPECT_EQ(Row(Live(), 0).playerBackground->color, Live().*c.marker) << '"' << c.color << '"';
  }
}

// The player's own rocket is white: its row shows a white marker, not the blue of an unknown
// colour that a blue bot shows, and with colour names on it is named as the bots are.
TEST_F(Standings, ThePlayersRowHasItsOwnMarkerAndColourName) {
  GameSettings::SetColorBlindStandings(true);
  const auto order = WithPlayerAt(0);
  Order(order);
  Live().UpdateTable();
  RowPrototype& row = Row(Live(), 0);
  EXPECT_EQ(row.playerBackground->sprite, Live().playerWhite);
  EXPECT_EQ(row.playerBackground->color, Live().playerWhiteColor);
  EXPECT_NE(row.playerBackground->color, Live().playerBlueColor);
  EXPECT_EQ(row.colorNameText->text, "White");
  GameSettings::SetColorBlindStandings(false);
}

// With colour names on, every name of the pool fits its space beside the colour label: shrunk a
// little, or cut with an ellipsis ("cheeky monkeyBlue" ran into its label).
TEST_F(Standings, EveryNameOfThePoolFitsItsSpace) {
  GameSettings::SetColorBlindStandings(true);
  Order(WithPlayerAt(5));
  engine::GameObject& bot = *Bots()[0];
  for (const std::string_view name : BotNames::All()) {
    bot.GetComponent<Player>()->playerName = std::string(name);
    Live().UpdateTable();
    for (size_t i = 0; i < 6; ++i) {
      const engine::Text& text = *Row(Live(), i).playerNameText;
      const float width = text.GetComponent<engine::RectTransform>()->rect().size.x;
      EXPECT_LE(text.PreferredSize().x, width + 0.5f)
          << '"' << name << "\" in row " << i << ": " << text.text;
    }
  }
  GameSettings::SetColorBlindStandings(false);
}

// With colour names off their column stands empty: a name shrunk beside the label takes the room
// back ("Quick Quokka" was shrunk beside an empty column) and still ends before the row does.
TEST_F(Standings, WithoutColourNamesANameRunsOnIntoTheEmptyColumn) {
  Order(WithPlayerAt(5));
  engine::GameObject& bot = *Bots()[0];
  const RowPrototype& row = Row(Live(), 0);
  const auto& nameRect = *row.playerNameText->GetComponent<engine::RectTransform>();
  const float pixelsPerUnit = nameRect.ScreenRect().size.x / nameRect.rect().size.x;
  const float rowEnd = row.colorNameText->GetComponent<engine::RectTransform>()->ScreenRect().max().x;
  int grown = 0;
  for (const std::string_view name : BotNames::All()) {
    bot.GetComponent<Player>()->playerName = std::string(name);
    GameSettings::SetColorBlindStandings(true);
    Live().UpdateTable();
    const float besideLabel = row.playerNameText->fontSize;
    GameSettings::SetColorBlindStandings(false);
    Live().UpdateTable();
    const engine::Text& text = *row.playerNameText;
    EXPECT_GE(text.fontSize, besideLabel) << name;
    grown += text.fontSize > besideLabel;
    const float nameEnd = nameRect.ScreenRect().min.x + text.PreferredSize().x * pixelsPerUnit;
    EXPECT_LE(nameEnd, rowEnd + 0.5f) << name;
  }
  EXPECT_GT(grown, 0);
}

TEST_F(Standings, APlaceHiddenOnABotsRowComesBackOnlyWithThePlayer) {
  Order(WithPlayerAt(0));
  Live().UpdateTable();
  EXPECT_FALSE(Row(Live(), 5).placeText->enabled());
  // Without the last marker nothing hides the place any more, but nothing gives a bot's row its
  // place back either: only the player's row does.
  Live().playerLast = nullptr;
  Live().UpdateTable();
  EXPECT_FALSE(Row(Live(), 5).placeText->enabled());
  Order(WithPlayerAt(5));
  Live().UpdateTable();
  EXPECT_TRUE(Row(Live(), 5).placeText->enabled());
  EXPECT_EQ(Row(Live(), 5).placeText->text, "6");
}

TEST_F(Standings, TheFinishedTableGrowsWithEachFinisherAndItsPanelWithIt) {
  PlayerTable& table = Finished();
  const float rowHeight = Row(table, 0).playerBackground->GetComponent<engine::RectTransform>()->size().y;
  auto panelHeight = [&] { return table.mainBackground->GetComponent<engine::RectTransform>()->size().y; };
  Order(WithPlayerAt(2));
  Cross(PlayerRacer());
  const auto bots = Bots();
  for (size_t finished = 1; finished <= 6; ++finished) {
    if (finished > 1) Cross(*bots[finished - 2]);
    table.UpdateTable();
    for (size_t i = 0; i < 6; ++i)
      EXPECT_EQ(Row(table, i).gameObject().activeSelf(), i < finished) << finished;
    EXPECT_FLOAT_EQ(panelHeight(), table.startingMainBackgroundHeight +
                                       (rowHeight + table.backgroundIncreaseStep) * float(finished));
    ExpectRow(table, 0, PlayerRacer(), false);
    // The last marker appears only once everyone is in.
    EXPECT_EQ(Row(table, finished - 1).playerBackground->sprite == table.playerLast, finished == 6)
        << finished;
  }
}

TEST_F(Standings, TheTableRefreshesEveryStepWhileShownAndNotAfter) {
  Order(WithPlayerAt(5));
  ui().ShowPlayerTable();
  EXPECT_EQ(Row(Live(), 0).playerNameText->text, Bots()[0]->GetComponent<Player>()->playerName);
  Order(WithPlayerAt(0));
  engine.RunFrames(int(Live().updateStep * 60) - 2);
  EXPECT_NE(Row(Live(), 0).playerNameText->text, "Player");  // not yet
  engine.RunFrames(3);
  EXPECT_EQ(Row(Live(), 0).playerNameText->text, "Player");
  ui().HidePlayerTable();
  Order(WithPlayerAt(5));
  Live().gameObject().SetActive(true);  // shown again by hand, but not refreshing
  engine.RunFrames(60);
  EXPECT_EQ(Row(Live(), 0).playerNameText->text, "Player");
}

}  // namespace
}  // namespace game::testing
