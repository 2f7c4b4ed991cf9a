// The game's glue: the embedded configuration it ships and the clamped settings it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "GameSettingsConfig.h"
#include "boot/BootSettings.h"
#include "boot/EmbeddedResources.h"
#include "boot/SdkBoot.h"
#include "boot/ZarvekConfigAccess.h"
#include "core/GameSuspension.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Options.h"
#include "sdk/RemoteConfig.h"
#include "sdk/Zarvek.h"

namespace {

TEST(EmbeddedConfigTest, ShipsThePlacementsGroupsAndConsentTextsInTwoLanguages) {
  const std::string name =
      sdk::RemoteConfig::CacheName(boot::BootSettings::AppKeyAndroid(), boot::BootSettings::AppVersion());
  const auto text = boot::EmbeddedResources::Find(name);
  ASSERT_TRUE(text) << name;
  const auto config = sdk::RemoteConfig::Parse(*text);
  ASSERT_TRUE(config);
  for (const char* place :
       {"ad_interstitial_stage_completed", "ad_interstitial_stage_failed", "ad_rewarded_retry_round"}) {
    const sdk::RemoteConfigAdsPlace* found = config->FindPlace(place);
    ASSERT_NE(found, nullptr) << place;
    EXPECT_NE(config->FindGroup(found->group), nullptr) << place;
  }
  ASSERT_TRUE(config->ads_settings);
  EXPECT_FALSE(config->ads_settings->interstitial_placement.empty());
  // Every consent text in English, Russian and German, the German one really translated for the title.
  const nlohmann::json raw = nlohmann::json::parse(*text);
  std::vector<std::string> codes;
  for (const auto& message : raw["game_messages"]) {
    const std::string code = message["code"];
    if (code.rfind("gdpr_", 0) != 0) continue;
    codes.push_back(code);
    EXPECT_FALSE(message.value("text_en", "").empty()) << code;
    EXPECT_FALSE(message.value("text_de", "").empty()) << code;
    EXPECT_FALSE(message.value("text_ru", "").empty()) << code;
  }
  for (const char* code : {"gdpr_popup_title", "gdpr_popup_text_top", "gdpr_popup_text_bottom",
                           "gdpr_popup_button_accept", "gdpr_popup_button_ok", "gdpr_privacy_url"})
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
  sdk::RemoteConfig english = *config, german = *config;
  english.BuildMessageIndex("en");
  german.BuildMessageIndex("de");
  EXPECT_NE(english.messageIndex["gdpr_popup_title"], german.messageIndex["gdpr_popup_title"]);
}

// The advertisement's hold and the window's (focus lost while the advertisement shows, or the other
// way round) end in any order with the game's own time scale back, never a scale one of them saved
// while the other held the game.
TEST(AdvertisementHoldTest, EndsInAnyOrderWithTheGamesTimeScaleBack) {
  using Reason = game::GameSuspension::Reason;
  for (bool adLetsGoFirst : {true, false}) {
    SCOPED_TRACE(adLetsGoFirst ? "ad first" : "focus first");
    engine::Engine engine;
    // A scale other than 1 shows that the game's own value comes back, not a default.
    engine::Time::SetTimeScale(0.75f);
    boot::SdkBoot::HoldForAdvertisement(true);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The second hold begins with the scale already at 0; if its release restored what it found on
    // entry, the game would stay frozen.
    game::GameSuspension::Hold(Reason::Background);
    if (adLetsGoFirst)
      boot::SdkBoot::HoldForAdvertisement(false);
    else
      game::GameSuspension::Release(Reason::Background);
    // One hold is still in place, so the first release must not start time again, whichever hold
    // it ends.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    if (adLetsGoFirst)
      game::GameSuspension::Release(Reason::Background);
    else
      boot::SdkBoot::HoldForAdvertisement(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.75f);
    EXPECT_FALSE(game::GameSuspension::IsHeld());
  }
}

struct ClampCase {
  const char* name;
  const char* gameSettings;
  int retryDelay;
  int rateDelay;
};
// Test lists show the case by its name.
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class ConfigAccessTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ConfigAccessTest, DelaysAreClampedToZeroToHundredSeconds) {
  engine::Options::Clear();
  engine::Engine engine;
  game::testing::UseGameSettings(GetParam().gameSettings);
  EXPECT_EQ(boot::ZarvekConfigAccess::GetLevelRetryNoThanksDelay(), GetParam().retryDelay);
  EXPECT_EQ(boot::ZarvekConfigAccess::GetAndroidRatePopupCloseDelay(), GetParam().rateDelay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigAccessTest,
    ::testing::Values(
        ClampCase{"OutOfRange", R"({"level_retry_no_thanks_delay":250,"rate_us_android_delay":-5})", 100, 0},
        ClampCase{"Absent", R"({})", 3, 3},
        ClampCase{"Limits", R"({"level_retry_no_thanks_delay":0,"rate_us_android_delay":100})", 0, 100},
        ClampCase{"WrongType", R"({"level_retry_no_thanks_delay":"7"})", 3, 3}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace

namespace {

// What the SDK is told comes from the options; the clock starts on a fixed date in headless runs
// (so their traces repeat) unless --epoch says otherwise, and nobody closes an advertisement in a
// run without a window.
TEST(SdkSettingsFromOptionsTest, EndpointsClockLanguageAndTestNetworkFollowTheOptions) {
  engine::Options::Clear();
  sdk::SdkSettings window = boot::BootSettings::Sdk();
  EXPECT_FALSE(window.epoch);
  EXPECT_FALSE(window.paceNetworkToWallClock);
  EXPECT_FALSE(window.testNetwork.autoClose);
  EXPECT_EQ(window.seed, 1u);
  EXPECT_TRUE(window.adsLog);

  engine::Options::Set("headless", "");
  sdk::SdkSettings headless = boot::BootSettings::Sdk();
  EXPECT_EQ(headless.epoch, 1700000000);
  EXPECT_TRUE(headless.paceNetworkToWallClock);
  EXPECT_TRUE(headless.testNetwork.autoClose);

  engine::Options::Set("epoch", "1234");
  engine::Options::Set("seed", "9");
  engine::Options::Set("lang", "ru");
  engine::Options::Set("config-base", "https://cfg.example/config/");
  engine::Options::Set("collector-base", "http://127.0.0.1:1/");
  engine::Options::Set("ads-consent", "yes");
  engine::Options::Set("ads-auto-close", "0");
  engine::Options::Set("ads-show-time", "2.5");
  engine::Options::Set("ads-log", "off");
  const sdk::SdkSettings given = boot::BootSettings::Sdk();
  EXPECT_EQ(given.epoch, 1234);
  EXPECT_EQ(given.seed, 9u);
  EXPECT_EQ(given.language, "ru");
  EXPECT_EQ(given.configBase, "https://cfg.example/config/");
  EXPECT_EQ(given.collectorBase, "http://127.0.0.1:1/");
  EXPECT_EQ(given.testNetwork.consentApplies, sdk::ConsentApplicability::Yes);
  EXPECT_FALSE(given.testNetwork.autoClose);
  EXPECT_EQ(given.testNetwork.showTime, 2.5);
  EXPECT_FALSE(given.adsLog);
  engine::Options::Clear();
}

}  // namespace
