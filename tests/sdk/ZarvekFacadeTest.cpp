// The facade's reports, the rate popup flag, the storage file and localized messages.
#include "RuntimeInfoManager.h"
#include "SdkFixture.h"
#include "Storage.h"

using sdk::Zarvek;

namespace sdktest {
namespace {

// Gives every test a finished start-up and an empty record list, so a test can index its own
// records from zero. The fatal assertion in SetUp keeps a test body from running on an SDK that is
// not ready.
class FacadeTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    Start();
    ASSERT_TRUE(RunUntil(Zarvek::isInitialized, 1));
    // Start-up sends reports of its own, such as app_start and language; left in place they would
    // shift the indexes used below.
    world.records.clear();
  }
};

// The level is remembered between calls: trackLevelFailed(6, 7) sets it to 6, and the item and
// plain events after it, which pass no level, still carry 6. Reordering the calls therefore
// changes the expected rows.
TEST_F(FacadeTest, TrackingOperationsFillTheRecord) {
  struct Expected {
    const char* event;
    int param1, param2;
    const char* extra;
    int level;
  };
  Zarvek::trackLevelStarted(4);
  Zarvek::trackStageStarted(2, 4);
  Zarvek::trackStageCompleted(2, 4);
  Zarvek::trackStageFailed(3, 4);
  Zarvek::trackLevelCompleted(5, 120);
  Zarvek::trackLevelFailed(6, 7);
  Zarvek::trackItem("helmet");
  Zarvek::trackEvent("a");
  Zarvek::trackEvent("b", 1);
  Zarvek::trackEvent("c", 1, 2);
  Zarvek::trackEvent("d", std::string("text"));
  // Rows pair with the calls above by position, so a new call needs its row at the same place.
  const std::vector<Expected> expected = {
      {"level_started", 0, 0, "", 4},
      {"stage_started", 4, 0, "", 4},
      {"stage_completed", 4, 0, "", 4},
      {"stage_failed", 4, 0, "", 4},
      {"level_completed", 120, 0, "", 5},
      {"level_failed", 7, 0, "", 6},
      {"item", 0, 0, "helmet", 6},
      {"a", 0, 0, "", 6},
      {"b", 1, 0, "", 6},
      {"c", 1, 2, "", 6},
      {"d", 0, 0, "text", 6},
  };
  // Fatal, because the loop would otherwise read past the end of a shorter record list.
  ASSERT_EQ(world.records.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].event);
    const auto& r = world.records[i];
    EXPECT_EQ(r.event, expected[i].event);
    EXPECT_EQ(r.param1, expected[i].param1);
    EXPECT_EQ(r.param2, expected[i].param2);
    EXPECT_EQ(r.extra, expected[i].extra);
    EXPECT_EQ(r.level, expected[i].level);
    EXPECT_EQ(r.scurrency, 0);
    EXPECT_EQ(r.hcurrency, 0);
  }
}

// Both popups share one flag: once the custom one has been offered, the native one is refused too.
TEST_F(FacadeTest, CustomRatePopupIsOfferedOncePerInstallation) {
  EXPECT_TRUE(Zarvek::showCustomRateAppPopup());
  EXPECT_FALSE(Zarvek::showCustomRateAppPopup());
  EXPECT_FALSE(Zarvek::showRateAppPopup());
  Start();  // a restart reads the stored flag
  EXPECT_FALSE(Zarvek::showCustomRateAppPopup());
  // The emptiness test comes first because back() on an empty vector is undefined.
  EXPECT_TRUE(world.nativeCalls.empty() || world.nativeCalls.back() != "rate");
}

TEST_F(FacadeTest, NativeRateDialogeOpensOnlyWithTheFirstOffer) {
  EXPECT_TRUE(Zarvek::showRateAppPopup());
  EXPECT_EQ(world.nativeCalls.back(), "rate");
  EXPECT_FALSE(Zarvek::showRateAppPopup());
  EXPECT_EQ(std::count(world.nativeCalls.begin(), world.nativeCalls.end(), "rate"), 1);
}

TEST_F(FacadeTest, StorageRoundTripKeepsFieldsInOrder) {
  sdk::Storage& storage = sdk::Storage::instance();
  storage.consetWasGranted = true;
  // The value needs more than 32 bits, so a narrowing on the way to the file or back would show.
  storage.adsGroupPeriodEnds["g"] = 1234567890123LL;
  storage.adsGroupPeriodImpressions["g"] = 2;
  storage.save();
  const std::string text = world.files.at("/data/zarvek.json");
  // Compares the exact text, so renaming or reordering a stored field fails here even when loading
  // still works.
  EXPECT_EQ(text, R"({"idfv":"idfv 1&2","consetWasGranted":true,"rateAppPopupWasShowed":false,)"
                  R"("adsGroupPeriodEnds":{"g":1234567890123},"adsGroupPeriodImpressions":{"g":2}})");
  // Begins a new run, so the values below come from the file and not from the object just saved.
  Launch();
  const sdk::Storage& loaded = sdk::Storage::instance();
  EXPECT_EQ(loaded.idfv, "idfv 1&2");
  EXPECT_TRUE(loaded.consetWasGranted);
  EXPECT_EQ(loaded.adsGroupPeriodEnds.at("g"), 1234567890123LL);
  EXPECT_EQ(loaded.adsGroupPeriodImpressions.at("g"), 2);
}

// A damaged file is dropped whole. The first sample has a readable consetWasGranted of true before
// the cut, yet false is expected; the last one is valid JSON whose fields have the wrong types.
TEST_F(FacadeTest, CorruptStorageCountsAsAbsentAndIsReplacedByTheNextSave) {
  for (const char* corrupt : {R"({"consetWasGranted":true,"rateApp)", "[1,2]", "",
                              R"({"idfv":5,"adsGroupPeriodImpressions":{"g":"two"}})"}) {
    SCOPED_TRACE(corrupt);
    world.files["/data/zarvek.json"] = corrupt;
    Launch();
    sdk::Storage& storage = sdk::Storage::instance();
    EXPECT_EQ(storage.idfv, "");
    EXPECT_FALSE(storage.consetWasGranted);
    EXPECT_TRUE(storage.adsGroupPeriodImpressions.empty());
    // Saving over the damaged file and launching again proves that the damage does not persist.
    storage.rateAppPopupWasShowed = true;
    storage.save();
    Launch();
    EXPECT_TRUE(sdk::Storage::instance().rateAppPopupWasShowed);
  }
}

// The device language here is German, so "hello" comes out in German with the name filled in. A
// code without any message is returned unchanged, and only hasLocalizedMessage tells that apart
// from a real text.
TEST_F(FacadeTest, LocalizedMessagesUseTheDeviceLanguageThenEnglishThenTheCode) {
  EXPECT_EQ(Zarvek::getLocalizedString("hello", "Ana"), "Hallo Ana");
  EXPECT_EQ(Zarvek::getLocalizedString("only_en"), "English");
  EXPECT_EQ(Zarvek::getLocalizedString("gdpr_popup_title"), "gdpr_popup_title");
  EXPECT_TRUE(Zarvek::hasLocalizedMessage("hello"));
  EXPECT_FALSE(Zarvek::hasLocalizedMessage("gdpr_popup_title"));
}

// MapLanguage is static and needs no running SDK, hence the plain TEST. Regional forms shrink to
// their language, as "pt-BR" to "pt", and unsupported ones such as "Dutch" or "nl" become "en".
TEST(LanguageMapTest, NamesAndCodesMapToTheKnownCodes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Arabic", "ar"},
      {"Chinese", "zh"},
      {"ChineseSimplified", "zh"},
      {"ChineseTraditional", "zh"},
      {"French", "fr"},
      {"German", "de"},
      {"Italian", "it"},
      {"Japanese", "ja"},
      {"Korean", "ko"},
      {"Portuguese", "pt"},
      {"Russian", "ru"},
      {"Spanish", "es"},
      {"Dutch", "en"},
      {"English", "en"},
      {"pt-BR", "pt"},
      {"zh_TW", "zh"},
      {"de_DE.UTF-8", "de"},
      {"nl", "en"},
      {"", "en"},
      {"C", "en"},
  };
  for (const auto& [language, code] : cases)
    EXPECT_EQ(sdk::RuntimeInfoManager::MapLanguage(language), code) << language;
}

}  // namespace
}  // namespace sdktest
