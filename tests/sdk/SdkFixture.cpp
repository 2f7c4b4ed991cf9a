/*
 * Runs the SDK under test over fake ports that all read and write one World, and moves time on in
 * frames of a sixtieth of a second. SetUp fills the world with an embedded configuration, and a
 * test may then change the world or the settings before it launches. Launch replaces the engine
 * and hands the ports to the SDK, and Start also initializes it. The Run helpers tick that engine,
 * so they need a launch first.
 */
#include "SdkFixture.h"

#include <cmath>

namespace sdktest {

namespace {
// An owner-less routine delivers the advertising identifier later, like a platform callback.
engine::Routine Deliver(double delay, std::function<void(const std::string&)> answer, std::string idfa) {
  // The coroutine owns its parameters by value, because the caller has returned by the time the
  // wait ends.
  co_await engine::RealSeconds(delay);
  answer(idfa);
}
}  // namespace

// Returning false means the callback is never called. The identifier is copied when requested, so
// changing the world's idfa later does not affect an answer on its way.
bool FakeDevice::RequestAdvertisingId(std::function<void(const std::string&)> answer) {
  if (!w_.idfaDelay) return false;
  engine::Engine::Get().routines().Start(Deliver(*w_.idfaDelay, std::move(answer), w_.idfa), {});
  return true;
}

// The arguments are pasted in as raw JSON without escaping or checks, so each must be a complete
// value such as "[]" or "{}".
std::string ConfigText(const std::string& places, const std::string& groups, const std::string& settings,
                       const std::string& gameSettings) {
  return R"({"ads_places":)" + places + R"(,"ads_groups":)" + groups + R"(,"ads_settings":)" + settings +
         R"(,"runtime":{"timestamp":1,"segment":7},"game_settings":)" + gameSettings +
         R"(,"game_messages":[{"code":"hello","text_en":"Hello {1}","text_de":"Hallo {1}"},)"
         R"({"code":"only_en","text_en":"English","text_de":""}]})";
}

// Built from the app key in Config and the version in FakeDevice; all three must change together.
// The embedded resource and the cache file share this name.
std::string CacheName() { return "zarvek_testkey_1.2.3"; }
std::string CachePath() { return "/data/" + CacheName(); }

void SdkTest::SetUp() {
  settings.epoch = 1000000;
  engine::trace::StartCapture();
  world.resources[CacheName()] = ConfigText(
      R"([{"place":"p","group":"g","status":"skip","type":"interstitial"}])", R"([{"group":"g"}])");
}

void SdkTest::TearDown() {
  // The engine shuts down while the trace is still being captured.
  engine_.reset();
  engine::trace::StopCapture();
}

sdk::TestNetwork::Settings SdkTest::Quick() {
  sdk::TestNetwork::Settings s;
  s.initDelay = 0.2;
  s.loadDelay = 0.5;
  s.consentDelay = 0.3;
  s.showTime = 1;
  return s;
}

void SdkTest::Launch(sdk::TestNetwork::Settings ads) {
  // The old engine must go first: assigning the new one directly would construct it while the old
  // one was still alive.
  engine_.reset();
  engine::trace::StartCapture();
  engine_ = std::make_unique<engine::Engine>();
  sdk::SdkPlatform platform;
  platform.http = std::make_unique<FakeHttp>(world);
  platform.files = std::make_unique<FakeFiles>(world);
  platform.events = std::make_unique<FakeEvents>(world);
  platform.native = std::make_unique<FakeNative>(world);
  platform.device = std::make_unique<FakeDevice>(world);
  platform.crashes = std::make_unique<FakeCrashes>(world);
  platform.promotion = std::make_unique<FakePromotion>(world);
  auto network = std::make_unique<sdk::TestNetwork>(ads);
  // Ownership moves to the SDK below, so this plain pointer is valid only as long as the SDK keeps
  // the network.
  network_ = network.get();
  platform.mediation = std::move(network);
  sdk::Zarvek::UsePlatform(std::move(platform), settings);
}

sdk::ZarvekConfig SdkTest::Config() const {
  sdk::ZarvekConfig config;
  config.appKey = "testkey";
  config.analyticsGameKey = "0123456789abcdef0123456789abcdef";
  config.analyticsGameSecret = "0123456789abcdef0123456789abcdef01234567";
  return config;
}

void SdkTest::Start(sdk::TestNetwork::Settings ads) {
  Launch(ads);
  sdk::Zarvek::init(Config());
}

// The condition is checked before each frame and once after the last, so a condition that already
// holds costs no frame. Part frames round up: 0.01 seconds still runs one.
bool SdkTest::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const int frames = int(std::ceil(maxSeconds * 60));
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    engine_->Tick(1.0 / 60.0);
  }
  return done();
}

void SdkTest::RunSeconds(double seconds) { engine_->RunFrames(int(std::lround(seconds * 60))); }

void SdkTest::RunToTimestamp(long long timestamp) {
  // A failed assertion leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(RunUntil([&] { return sdk::Utils::currentTimestamp() >= timestamp; }, 10000));
}

}  // namespace sdktest
