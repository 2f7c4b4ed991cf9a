// The publisher SDK's screens in the real executable, headless, pressed through input scripts as a
// person would: the consent popup of a first run, and the test network's rewarded video with the
// game's clock held while it shows. Positions are window pixels of the default 540×960 view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The consent popup's tick box and confirm button.
constexpr const char* kTickAndConfirm =
    "{\"frame\":120,\"pointer\":\"down\",\"x\":270,\"y\":546}\n"
    "{\"frame\":122,\"pointer\":\"up\",\"x\":270,\"y\":546}\n"
    "{\"frame\":150,\"pointer\":\"down\",\"x\":270,\"y\":684}\n"
    "{\"frame\":152,\"pointer\":\"up\",\"x\":270,\"y\":684}\n";
// The confirm button alone, not ticked.
constexpr const char* kConfirmOnly =
    "{\"frame\":150,\"pointer\":\"down\",\"x\":270,\"y\":684}\n"
    "{\"frame\":152,\"pointer\":\"up\",\"x\":270,\"y\":684}\n";
// AdsDemo's "Rewarded video" button, once both advertisements have loaded.
constexpr const char* kRewardedButton =
    "{\"frame\":300,\"pointer\":\"down\",\"x\":270,\"y\":490}\n"
    "{\"frame\":302,\"pointer\":\"up\",\"x\":270,\"y\":490}\n";

class SdkScreensRun : public ::testing::Test {
 protected:
  // A headless run over the test's data folder; returns its trace.
  std::vector<Json> Run(const std::string& arguments, const std::string& script = "") {
    std::vector<std::string> options = tests::Words("--seed 2 " + arguments);
    if (!script.empty()) {
      std::ofstream(dir_ / "input.jsonl") << script;
      options.insert(options.end(), {"--input-script", (dir_ / "input.jsonl").string()});
    }
    const tests::GameRun run = tests::Launch({.arguments = options,
                                              .folder = dir_.path(),
                                              .dataDir = dir_ / "data",
                                              .trace = dir_ / "trace.jsonl"});
    EXPECT_EQ(run.exitCode, 0) << arguments << "\n" << run.log;
    return run.trace;
  }
  static std::vector<Json> Events(const std::vector<Json>& trace, const std::string& name) {
    std::vector<Json> found;
    for (const Json& line : trace)
      if (line["ev"] == name) found.push_back(line);
    return found;
  }
  static bool Loaded(const std::vector<Json>& trace, const std::string& scene) {
    for (const Json& line : Events(trace, "scene_loaded"))
      if (line["scene"] == scene) return true;
    return false;
  }
  Json Storage() const {
    std::ifstream in(dir_ / "data" / "zarvek.json");
    return Json::parse(in);
  }

  tests::TempFolder dir_{"screens"};
};

TEST_F(SdkScreensRun, AFirstRunAsksForConsentWaitsForTheTickAndTheNextRunDoesNotAsk) {
  // Confirming without the tick does nothing: the loading scene keeps waiting.
  std::vector<Json> trace = Run("--frames 400 --ads-consent yes", kConfirmOnly);
  ASSERT_EQ(Events(trace, "consent_popup").size(), 1u);
  EXPECT_FALSE(Loaded(trace, "Main"));
  EXPECT_FALSE(Storage().value("consetWasGranted", true));

  trace = Run("--frames 400 --ads-consent yes", kTickAndConfirm);
  const std::vector<Json> popup = Events(trace, "consent_popup");
  ASSERT_EQ(popup.size(), 2u);
  EXPECT_EQ(popup[1]["shown"], false);
  const std::vector<Json> change = Events(trace, "scene_change");
  ASSERT_EQ(change.size(), 1u);
  EXPECT_EQ(change[0]["frame"], popup[1]["frame"].get<int>() + 1)
      << "the fade starts the frame after it closed";
  EXPECT_TRUE(Loaded(trace, "Main"));
  EXPECT_TRUE(Storage()["consetWasGranted"]);

  trace = Run("--frames 300 --ads-consent yes");
  EXPECT_TRUE(Events(trace, "consent_popup").empty());
  EXPECT_TRUE(Loaded(trace, "Main"));
}

struct LanguageCase {
  const char* lang;
  const char* title;
};

TEST_F(SdkScreensRun, ThePopupSpeaksTheLanguageAskedFor) {
  for (const LanguageCase& c :
       {LanguageCase{"en", "Your privacy"}, LanguageCase{"ru", "Ваша конфиденциальность"}}) {
    const std::vector<Json> popup =
        Events(Run(std::string("--frames 90 --ads-consent yes --lang ") + c.lang), "consent_popup");
    ASSERT_EQ(popup.size(), 1u) << c.lang;
    EXPECT_EQ(popup[0]["title"], c.title);
  }
}

struct RewardedCase {
  const char* name;
  const char* options;
  const char* result;
};

// The rewarded video closes by itself after --ads-show-time (5 s); told it was not watched to the
// end, it gives no reward. Either way game time stands still while it is on screen.
TEST_F(SdkScreensRun, ARewardedVideoHoldsGameTimeAndRewardsOnlyAWatchedVideo) {
  for (const RewardedCase& c :
       {RewardedCase{"watched", "", "Reward earned"},
        RewardedCase{"closed early", "--ads-no-reward 1", "Closed early: no reward"}}) {
    SCOPED_TRACE(c.name);
    const std::vector<Json> trace =
        Run(std::string("--scene AdsDemo --frames 700 ") + c.options, kRewardedButton);
    const std::vector<Json> answers = Events(trace, "demo_ad");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["result"], c.result);
    const std::vector<Json> hold = Events(trace, "sdk_suspend");
    ASSERT_EQ(hold.size(), 2u);
    EXPECT_EQ(hold[0]["suspended"], true);
    EXPECT_NEAR(hold[1]["rt"].get<double>() - hold[0]["rt"].get<double>(), 5, 0.05);
    EXPECT_NEAR(hold[1]["t"].get<double>() - hold[0]["t"].get<double>(), 0, 0.02);
  }
}

}  // namespace
