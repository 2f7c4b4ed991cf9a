// The advertising core's roads that the pacing table does not walk: consent at start-up and after a
// revocation, the banner and its panel, ad unit ids, requests made too early or skipped, load
// failures and expiries, game time, and callbacks that arrive after their scene was unloaded.
#include "AdsManager.h"
#include "RemoteConfigManager.h"
#include "SdkFixture.h"
#include "Storage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "sdk/SdkHooks.h"

using sdk::AdsManager;
using sdk::ConsentApplicability;
using sdk::ConsentStatus;
using sdk::Zarvek;

namespace sdktest {
namespace {

// Stands in for the consent popup and notes the state of the world at the moment it opens, so a
// test can check what had already happened by then.
struct Popup final : sdk::ConsentPopupPort {
  explicit Popup(World& w) : world(w) {}
  void ShowPopup() override {
    ++shown;
    storedConsentAtShow = sdk::Storage::instance().consetWasGranted;
    revokesReportedAtShow = world.Named("gdpr_revoke_consent").size();
  }
  World& world;
  int shown = 0;
  // Starts as true so that a check for false can pass only if the popup really opened.
  bool storedConsentAtShow = true;
  size_t revokesReportedAtShow = 0;
};

// Records what the core asks of the banner's background panel. Hide leaves the last height and
// colour in place; the height of -1 tells a panel that was never shown from one shown with height
// 0.
struct Panel final : sdk::BannerPanelPort {
  void Show(float height, const std::string& color) override {
    visible = true;
    heightPixels = height;
    htmlColor = color;
  }
  void Hide() override { visible = false; }
  bool visible = false;
  float heightPixels = -1;
  std::string htmlColor;
};

class AdsCoreTest : public SdkTest {
 protected:
  // The finders hand out the fixture's own popup and panel. The default configuration is written
  // here, and a test that needs another calls UseConfig again before Start.
  void SetUp() override {
    SdkTest::SetUp();
    sdk::SdkHooks::SetConsentPopupFinder([this] { return &popup; });
    sdk::SdkHooks::SetBannerPanelFinder([this] { return &panel; });
    UseConfig("always");
  }
  // The finders capture this fixture, so they are cleared before it goes away. The screen is put
  // back because one test changes it.
  void TearDown() override {
    sdk::SdkHooks::SetConsentPopupFinder(nullptr);
    sdk::SdkHooks::SetBannerPanelFinder(nullptr);
    engine::Screen::SetSize(540, 960, 1);
    SdkTest::TearDown();
  }
  // Placement "p" in group "g" with the given status; ad settings as given.
  void UseConfig(const std::string& status,
                 const std::string& adsSettings = R"({"banner_placement":"remote-banner",
      "interstitial_placement":"remote-interstitial","rewarded_placement":"remote-rewarded","banner_bg_padding":4,
      "banner_bg_color":"#1B1F2A"})") {
    // Assigning to the cache entry replaces any earlier configuration, so the last call before
    // Start counts.
    world.resources[CacheName()] =
        ConfigText(R"([{"place":"p","group":"g","status":")" + status + R"(","type":"x"}])",
                   R"([{"group":"g"}])", adsSettings);
  }
  // Writes the whole storage file, as StoreRatePopupShown does, so of the two only the later call
  // has effect. Tests call it before Start.
  void StoreConsent() { world.files["/data/zarvek.json"] = R"({"consetWasGranted":true})"; }
  void StoreRatePopupShown() { world.files["/data/zarvek.json"] = R"({"rateAppPopupWasShowed":true})"; }
  bool Ready() {
    return RunUntil([] { return AdsManager::Get().initialized; }, 5);
  }
  // Counts finished banner loads in the trace, which tells a banner shown again from one that was
  // made again.
  size_t TracedBannerLoads() const {
    size_t loads = 0;
    for (const auto& e : engine::trace::CapturedEvents("ad_network"))
      loads += e["unit"] == "banner" && e["event"] == "loaded";
    return loads;
  }

  Popup popup{world};
  Panel panel;
};

struct ConsentCase {
  const char* name;
  bool online;
  bool stored;
  ConsentApplicability applies;
  ConsentStatus status;
  int popups;       // consent popups opened by the start-up
  bool readyAlone;  // the core gets ready without the player answering
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class ConsentStartTest : public AdsCoreTest, public ::testing::WithParamInterface<ConsentCase> {};

// Sets the stored flag and the network's answers, starts the core, and gives it 4 s. That is long
// enough for the cases that get ready alone, and the others must still be waiting by then.
TEST_P(ConsentStartTest, PopupOrGrantAsTheStoredConsentAndTheNetworkSay) {
  const ConsentCase& c = GetParam();
  world.networkReachable = c.online;
  if (c.stored) StoreConsent();
  sdk::TestNetwork::Settings ads = Quick();
  ads.consentApplies = c.applies;
  ads.consentStatus = c.status;
  Start(ads);
  RunSeconds(4);
  EXPECT_EQ(popup.shown, c.popups);
  EXPECT_EQ(AdsManager::Get().initialized, c.readyAlone);
  // Stored consent has to be passed on to the network: NeededButStored starts with status Unknown
  // and must end as Consented.
  if (c.stored && c.applies == ConsentApplicability::Yes) {
    EXPECT_EQ(network().CurrentConsentStatus(), ConsentStatus::Consented);
  }
  // Only NeededAndNotGiven goes past this line; the other case that is not ready alone has an
  // unknown applicability.
  if (c.readyAlone || c.applies == ConsentApplicability::Unknown) return;
  // Confirming the popup grants consent, stores it, and the core goes on.
  Zarvek::grantGdprConsent();
  EXPECT_TRUE(sdk::Storage::instance().consetWasGranted);
  EXPECT_TRUE(Ready());
}

// Offline, the stored flag alone decides about the popup and the core gets ready either way.
// Online, where consent applies, the popup opens only if neither the storage nor the network has a
// consent. An applicability that stays unknown holds the start-up without a popup.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentStartTest,
    ::testing::Values(ConsentCase{"OfflineNeverGranted", false, false, ConsentApplicability::No,
                                  ConsentStatus::Unknown, 1, true},
                      ConsentCase{"OfflineGrantedBefore", false, true, ConsentApplicability::No,
                                  ConsentStatus::Unknown, 0, true},
                      ConsentCase{"NeededAndNotGiven", true, false, ConsentApplicability::Yes,
                                  ConsentStatus::Denied, 1, false},
                      ConsentCase{"NeededButStored", true, true, ConsentApplicability::Yes,
                                  ConsentStatus::Unknown, 0, true},
                      ConsentCase{"AlreadyConsented", true, false, ConsentApplicability::Yes,
                                  ConsentStatus::Consented, 0, true},
                      ConsentCase{"NotApplicable", true, false, ConsentApplicability::No,
                                  ConsentStatus::Unknown, 0, true},
                      ConsentCase{"ApplicabilityNeverKnown", true, false, ConsentApplicability::Unknown,
                                  ConsentStatus::Unknown, 0, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdsCoreTest, RevokingIsReportedFirstThenStoredAndThePopupOpens) {
  StoreConsent();
  Start();
  ASSERT_TRUE(Ready());
  Zarvek::revokeGdprConsent();
  // The stored consent kept the popup closed at start-up, so this one opening comes from the
  // revocation. What the popup noted shows that the event was reported and the flag cleared before
  // it opened.
  EXPECT_EQ(popup.shown, 1);
  EXPECT_EQ(popup.revokesReportedAtShow, 1u);
  EXPECT_FALSE(popup.storedConsentAtShow);
  EXPECT_EQ(network().CurrentConsentStatus(), ConsentStatus::Denied);
  // Looks into the file as well, since a revocation kept only in memory would be lost at the next
  // start.
  EXPECT_NE(world.files["/data/zarvek.json"].find(R"("consetWasGranted":false)"), std::string::npos);
}

struct EarlyBanner {
  const char* name;
  bool askAfterReady;  // asked once the core is ready (but before 10 s), else at start-up
};
void PrintTo(const EarlyBanner& c, std::ostream* os) { *os << c.name; }

class EarlyBannerTest : public AdsCoreTest, public ::testing::WithParamInterface<EarlyBanner> {};

// Both roads wait for the delay and for the rate popup to have been shown once.
TEST_P(EarlyBannerTest, WaitsForTheDelayAndTheRatePopupFlag) {
  Start();
  if (GetParam().askAfterReady) {
    ASSERT_TRUE(Ready());
  }
  // Asked twice on purpose: the load count at the end must still be 1.
  Zarvek::showBanner();
  Zarvek::showBanner();
  // Goes past the 10 s delay, so from here only the missing rate popup flag holds the banner back.
  RunSeconds(11);
  EXPECT_FALSE(network().bannerVisible());
  EXPECT_TRUE(Zarvek::showCustomRateAppPopup());
  RunSeconds(0.1);
  EXPECT_TRUE(network().bannerVisible());
  EXPECT_GE(engine::Time::State().unscaledTime, 10.0);
  // Leaves time for a load to finish, and for a second one to show up if there were one.
  RunSeconds(3);
  EXPECT_EQ(TracedBannerLoads(), 1u);  // made once
}

INSTANTIATE_TEST_SUITE_P(Roads, EarlyBannerTest,
                         ::testing::Values(EarlyBanner{"AskedAtStartUp", false},
                                           EarlyBanner{"AskedAfterReady", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdsCoreTest, BannerAfterTheDelayShowsAtOnceGetsItsPanelAndHides) {
  // With the flag already stored, the delay is the only condition left.
  StoreRatePopupShown();
  engine::Screen::SetSize(540, 960, 2);
  Start();
  RunSeconds(10);
  Zarvek::showBanner();
  // Checked without running any time: once both conditions hold, the request is not put off to a
  // later step.
  EXPECT_TRUE(network().bannerVisible());
  RunSeconds(1);  // the test network loads it after its load delay
  EXPECT_TRUE(panel.visible);
  // The padding of 4 from UseConfig is added before scaling by the 2 given to SetSize, which makes
  // 108.
  EXPECT_FLOAT_EQ(panel.heightPixels, 2 * (50 + 4));
  EXPECT_EQ(panel.htmlColor, "#1B1F2A");
  Zarvek::hideBanner();
  EXPECT_FALSE(network().bannerVisible());
  EXPECT_FALSE(panel.visible);
  // Showing after hiding reuses the banner, so the load count below stays at 1.
  Zarvek::showBanner();
  EXPECT_TRUE(network().bannerVisible());
  RunSeconds(1);
  EXPECT_EQ(TracedBannerLoads(), 1u);
}

TEST_F(AdsCoreTest, PanelIsWhiteWithoutAColourAndNeverNegative) {
  StoreRatePopupShown();
  // A padding of -80 outweighs the banner's 50 and would give -30; the height is expected to stop
  // at 0. As the panel starts at -1, a 0 also proves that Show was called.
  UseConfig("always", R"({"banner_bg_padding":-80,"banner_bg_color":""})");
  Start();
  RunSeconds(10);
  Zarvek::showBanner();
  RunSeconds(1);
  EXPECT_FLOAT_EQ(panel.heightPixels, 0);
  EXPECT_EQ(panel.htmlColor, "#FFFFFF");
}

TEST_F(AdsCoreTest, DisabledBannerNeverShows) {
  StoreRatePopupShown();
  UseConfig("always", R"({"banner_disabled":1})");
  Start();
  // Asked both before the delay and after it, so neither road may bring up a disabled banner.
  Zarvek::showBanner();
  RunSeconds(12);
  Zarvek::showBanner();
  RunSeconds(1);
  EXPECT_FALSE(network().bannerVisible());
  // The banner must not exist at all, which is stricter than being hidden.
  EXPECT_FALSE(AdsManager::Get().bannerWasCreated);
}

// The first start uses the fixture's configuration and takes all three ids from the remote
// settings; the second gives two ids of its own.
TEST_F(AdsCoreTest, AdUnitIdsOfTheSdkConfigurationOverrideTheRemotePlacements) {
  Start();
  ASSERT_TRUE(Ready());
  EXPECT_EQ(AdsManager::Get().bannerAdUnitId, "remote-banner");
  EXPECT_EQ(AdsManager::Get().interstitialAdUnitId, "remote-interstitial");
  EXPECT_EQ(AdsManager::Get().rewardedAdUnitId, "remote-rewarded");
  Launch();
  sdk::ZarvekConfig config = Config();
  // The interstitial id is left alone to show that the override works id by id: it must still come
  // from the remote settings.
  config.bannerAdUnitId = "own-banner";
  config.rewardedAdUnitId = "own-rewarded";
  Zarvek::init(config);
  ASSERT_TRUE(Ready());
  EXPECT_EQ(AdsManager::Get().bannerAdUnitId, "own-banner");
  EXPECT_EQ(AdsManager::Get().interstitialAdUnitId, "remote-interstitial");
  EXPECT_EQ(AdsManager::Get().rewardedAdUnitId, "own-rewarded");
}

TEST_F(AdsCoreTest, RequestsBeforeTheCoreIsReadyAreRefusedSilently) {
  Start();
  int calls = 0;
  // No time has run since Start, so the core cannot have finished its start-up yet.
  EXPECT_FALSE(Zarvek::showInterstitial("p", [&] { ++calls; }));
  EXPECT_FALSE(Zarvek::isRewardedAvailable("p"));
  Zarvek::showRewarded("p", [&](bool) { ++calls; });
  ASSERT_TRUE(Ready());
  // Early requests are dropped, not kept for later as an early banner is: even with the core ready
  // and ads loaded, no callback may come.
  RunSeconds(5);
  EXPECT_EQ(calls, 0);
  for (const char* event :
       {"interstitial_not_loaded", "interstitial_tag", "rewarded_not_loaded", "rewarded_tag"}) {
    EXPECT_TRUE(world.Named(event).empty()) << event;
  }
}

TEST_F(AdsCoreTest, SkippedPlacementsNeverCallBack) {
  UseConfig("off");
  Start();
  ASSERT_TRUE(Ready());
  // Without this wait the refusals below could come from missing ads instead of the "off" status.
  RunSeconds(2);  // both kinds loaded
  int calls = 0;
  EXPECT_FALSE(Zarvek::showInterstitial("p", [&] { ++calls; }));
  EXPECT_FALSE(Zarvek::isRewardedAvailable("p"));
  Zarvek::showRewarded("p", [&](bool) { ++calls; });
  RunSeconds(5);
  EXPECT_EQ(calls, 0);
  // Three requests were made, yet a single event is expected.
  EXPECT_EQ(world.Named("ads_off").size(), 1u);
  EXPECT_TRUE(world.Named("rewarded_tag").empty());
}

TEST_F(AdsCoreTest, RewardedNotLoadedIsReportedAndTheTagWhenShown) {
  Start();
  ASSERT_TRUE(Ready());
  // Right after the start-up no video has loaded yet. Asking twice must report once, so a button
  // that polls does not flood the analytics.
  EXPECT_FALSE(Zarvek::isRewardedAvailable("p"));
  EXPECT_FALSE(Zarvek::isRewardedAvailable("p"));
  ASSERT_EQ(world.Named("rewarded_not_loaded").size(), 1u);
  EXPECT_EQ(world.Named("rewarded_not_loaded")[0]->extra, "p");
  ASSERT_TRUE(RunUntil([] { return Zarvek::isRewardedAvailable("p"); }, 3));
  Zarvek::showRewarded("p", [](bool) {});
  // The successful availability check that ended the wait must not send the tag; only the show
  // does.
  ASSERT_EQ(world.Named("rewarded_tag").size(), 1u);
  EXPECT_EQ(world.Named("rewarded_tag")[0]->extra, "p");
}

TEST_F(AdsCoreTest, ExpiredAdsAreFetchedAgain) {
  sdk::TestNetwork::Settings ads = Quick();
  // Nobody shows an ad in this test, so a second request for either kind can come only from the
  // expiry. An expiry is not to be reported as an error.
  ads.expireAfter = 1;
  Start(ads);
  ASSERT_TRUE(Ready());
  ASSERT_TRUE(RunUntil(
      [&] { return network().interstitialRequests() >= 2 && network().rewardedRequests() >= 2; }, 5));
  EXPECT_TRUE(world.Named("interstitial_error").empty());
}

// A caller waiting for the video (the retry button) would wait for ever: a failed show answers
// "no reward" once, and the next request is a request of its own.
TEST_F(AdsCoreTest, ARewardedVideoThatFailsToPlayReportsTheErrorAndCallsBackWithoutAReward) {
  sdk::TestNetwork::Settings ads = Quick();
  ads.showFails = true;
  Start(ads);
  ASSERT_TRUE(Ready());
  std::vector<bool> answers;
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(RunUntil([] { return Zarvek::isRewardedAvailable("p"); }, 3)) << attempt;
    Zarvek::showRewarded("p", [&](bool rewarded) { answers.push_back(rewarded); });
    RunSeconds(3);
    // The list must grow by exactly one false per attempt: {false} after the first, {false, false}
    // after the second. A callback that came twice or not at all fails here.
    EXPECT_EQ(answers, std::vector<bool>(size_t(attempt) + 1, false)) << attempt;
  }
  ASSERT_EQ(world.Named("rewarded_error").size(), 2u);
  EXPECT_EQ(world.Named("rewarded_error")[0]->extra, "Show failed");
  EXPECT_EQ(network().rewardedRequests(), 3);  // each failed show wants a new video
}

TEST_F(AdsCoreTest, FailedLoadsAreAskedForAgainAtMostOnceASecond) {
  sdk::TestNetwork::Settings ads = Quick();
  // More failures than the test can use up, so no load succeeds.
  ads.loadFailures = 1000;
  ads.loadDelay = 0.05;
  Start(ads);
  ASSERT_TRUE(Ready());
  // Taken once the core is ready, so requests made during the start-up do not count.
  const int before = network().interstitialRequests();
  RunSeconds(10);
  const int asked = network().interstitialRequests() - before;
  // One request a second gives about 10 in 10 s, with room for where the first one falls. Without
  // the limit, failures every 0.05 s could lead to some 200.
  EXPECT_GE(asked, 8);
  EXPECT_LE(asked, 11);  // a failure every 0.05 s, but one request a second
}

TEST_F(AdsCoreTest, PlacementsAreNeverSkippedBeforeTheConfigurationHasLoaded) {
  settings.configBase = "https://cfg.example/config/";
  world.answer = World::Answer{0, true, true, 200, ""};  // the network never answers
  Start();
  RunSeconds(2);
  // Makes sure the 2 s have not reached the configuration deadline, or the next check would prove
  // nothing.
  ASSERT_FALSE(sdk::RemoteConfigManager::Get().initialized);
  // No configuration names this place, so with one loaded it would be a place not found. Before
  // that it must be neither skipped nor reported.
  EXPECT_FALSE(AdsManager::Get().shouldSkipPlace("nowhere"));
  EXPECT_TRUE(world.Named("ads_place_not_found").empty());
}

// Timed routines follow game time; the configuration deadline follows application time.
TEST_F(AdsCoreTest, StartUpStepsFreezeWithGameTimeButTheConfigurationDeadlineDoesNot) {
  settings.configBase = "https://cfg.example/config/";
  world.answer = World::Answer{0, true, true, 200, ""};
  Start();
  // Stops game time while application time runs on. After 6 s the deadline has passed and the
  // configuration counts as initialized, but the start-up steps stay where they were.
  engine::Time::SetTimeScale(0);
  RunSeconds(6);
  EXPECT_TRUE(sdk::RemoteConfigManager::Get().initialized);
  EXPECT_EQ(Zarvek::initState(), Zarvek::InitState::RemoteConfig);
  engine::Time::SetTimeScale(1);
  // With game time running again, the remaining steps finish within 0.3 s.
  EXPECT_TRUE(RunUntil(Zarvek::isInitialized, 0.3));
}

// A component of a scene asks for an advertisement, and the scene is gone before it closes.
class Asker final : public engine::Behaviour<Asker> {
 public:
  // Passes itself as the owner of both requests. The callbacks capture this, so they must not run
  // once the component is destroyed. A full answer is two entries, one from each kind of ad.
  void Ask() {
    Zarvek::showRewarded("p", *this, [this](bool rewarded) { answers.push_back(rewarded); });
    Zarvek::showInterstitial("p", *this, [this] { answers.push_back(true); });
  }
  std::vector<bool> answers;
};

TEST_F(AdsCoreTest, CallbacksOfAnUnloadedSceneAreDroppedAndOthersStillArrive) {
  // Drops the fixture's engine so that the new one can be given a scene to load and leave before
  // the core starts.
  engine_.reset();
  Launch();
  engine_->scenes().Register("Menu", [](engine::Scene&) {});
  engine_->scenes().Load("Menu");
  // Load only queues the scene; this applies it at once, without waiting for a frame.
  engine_->scenes().ApplyPendingLoad();
  Zarvek::init(Config());
  ASSERT_TRUE(Ready());
  // Both kinds must be loaded first, or the requests would be refused and there would be no
  // callback to drop.
  ASSERT_TRUE(
      RunUntil([] { return AdsManager::Get().hasInterstitial() && AdsManager::Get().hasRewarded(); }, 3));
  // Held through a Ref so that the test can ask whether the component is alive after its scene has
  // gone.
  engine::Ref<Asker> asker = &engine::CreateObject("Asker").AddComponent<Asker>();
  asker->Ask();
  // Loading the same scene again is enough to destroy the asker while its ads are still open.
  engine_->scenes().Load("Menu");
  engine::BeginLogCapture();
  RunSeconds(2);  // both close after 1 s
  EXPECT_FALSE(asker.IsAlive());
  const std::string log = engine::EndLogCapture();
  // The log lines prove that both ads did close and their callbacks were dropped on purpose, not
  // that the ads simply never ended.
  EXPECT_NE(log.find("interstitial closed after the object that asked for it was destroyed"),
            std::string::npos);
  EXPECT_NE(log.find("rewarded video closed after the object that asked for it was destroyed"),
            std::string::npos);

  // The same owner-bound request from a live object is answered.
  ASSERT_TRUE(
      RunUntil([] { return AdsManager::Get().hasInterstitial() && AdsManager::Get().hasRewarded(); }, 3));
  // A plain reference will do here, since the scene is not left again before the check.
  Asker& live = engine::CreateObject("Asker").AddComponent<Asker>();
  live.Ask();
  RunSeconds(2);
  EXPECT_EQ(live.answers, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace sdktest
