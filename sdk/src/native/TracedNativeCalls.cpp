/*
 * Stands in for native SDK services by writing one "native_call" trace record per call, without
 * contacting a service. Each method passes its name and details to Call, which merges them into
 * one record.
 */
#include "native/TracedNativeCalls.h"

#include "engine/core/Trace.h"

namespace sdk::native {

namespace {
void Call(const char* name, engine::trace::Fields fields = engine::trace::Fields::object()) {
  engine::trace::Fields out = {{"call", name}};
  // Merging overwrites equal keys, so a field named "call" would replace the call's name.
  out.update(fields);
  engine::trace::Write("native_call", out);
}
}  // namespace

// Only whether a key was given goes out; its value stays in memory.
void TracedNativeCalls::InitAnalyticsService(const std::string& gameKey, const std::string& gameSecret,
                                             const std::string& appVersion) {
  Call("analytics_init",
       {{"has_key", !gameKey.empty()}, {"has_secret", !gameSecret.empty()}, {"version", appVersion}});
}

void TracedNativeCalls::AverageFpsDesignEvent(int fps) { Call("average_fps", {{"fps", fps}}); }
void TracedNativeCalls::SocialPing() { Call("social_ping"); }
void TracedNativeCalls::UpdateAdNetworkSettings() { Call("ad_network_settings"); }
void TracedNativeCalls::ShowNativeRateDialog() { Call("rate_dialog"); }
// As with the analytics keys, an empty apiKey is traced as has_key false.
void TracedNativeCalls::InitAttribution(const std::string& apiKey) {
  Call("attribution_init", {{"has_key", !apiKey.empty()}});
}

}  // namespace sdk::native
