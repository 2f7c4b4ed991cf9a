/*
 * Chooses the configuration in force and replaces it when a better source answers. Fetch first
 * makes sure the local load has run, so a usable cached or embedded configuration is in place
 * while the network is asked. A network answer that parses then goes through Take and is written
 * to the cache, where initLocal finds it on a later run. A refused, failed or late answer leaves
 * both the current configuration and the cache as they were.
 */
#include "RemoteConfigManager.h"

#include "AnalyticsEvent.h"
#include "RuntimeInfoManager.h"
#include "SdkServices.h"
#include "Utils.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "sdk/Zarvek.h"

namespace sdk {

RemoteConfigManager& RemoteConfigManager::Get() {
  return engine::Engine::Get().Service<RemoteConfigManager>();
}

std::string RemoteConfigManager::EndpointBase() {
  const std::string& base = SdkServices::Get().settings().configBase;
  if (base.empty() || Utils::IsAllowedEndpoint(base)) return base;
  // Said once per run: the address is asked for again with every request.
  std::string& refused = Get().refusedBase_;
  // Remembers the refused address rather than a flag, so a different bad address is still
  // reported.
  if (refused != base) {
    refused = base;
    engine::LogWarning(
        "Zarvek: the configuration endpoint ", Utils::ClipForLog(base),
        " is refused (https only, http only to 127.0.0.1, [::1] or localhost); staying offline");
  }
  return "";
}

// Single way in for a new configuration: Parse leaves the message index unbuilt, so replacing
// `config` without this step would leave the messages unindexed.
void RemoteConfigManager::Take(RemoteConfig parsed) {
  config = std::move(parsed);
  config.BuildMessageIndex(RuntimeInfoManager::CurrentLanguage());
}

void RemoteConfigManager::initLocal(const std::string& appKey, const std::string& version) {
  // Cleared before anything is read, so Fetch does not repeat the load even when neither source
  // was usable.
  shouldInitLocal = false;
  const std::string name = RemoteConfig::CacheName(appKey, version);
  FileStore& files = SdkServices::Get().files();
  // A cache that is missing, unreadable or does not parse counts as absent; only a missing one
  // goes without a word.
  if (const auto cached = files.Read(SdkServices::Get().DataFile(name))) {
    // Stands for the case where the first test fails and Parse never runs; Parse overwrites it
    // with its own reason.
    std::string why = "it does not start with \"{\"";
    if (Utils::LooksLikeJsonObject(*cached)) {
      if (auto parsed = RemoteConfig::Parse(*cached, &why)) {
        // Only remembered here; Fetch sends the report and empties the field, so one load is
        // reported once.
        localSource_ = "cached";
        engine::LogInfo("Success from cached.");
        Take(std::move(*parsed));
        return;
      }
    }
    engine::LogWarning("Zarvek: the cached configuration ", name, " (", cached->size(),
                       " bytes) is ignored: ", cached->empty() ? "it is empty" : why);
  }
  if (const auto embedded = files.ReadResource(name)) {
    if (Utils::LooksLikeJsonObject(*embedded)) {
      if (auto parsed = RemoteConfig::Parse(*embedded)) {
        localSource_ = "embedded";
        engine::LogInfo("Success from embedded.");
        Take(std::move(*parsed));
        return;
      }
    }
    engine::LogError("Zarvek: the embedded configuration ", name, " does not parse");
  }
}

// Without runtime information the device values go out empty. The random nine-digit number makes
// each address new, so a cache on the way does not answer with an old copy. Nothing is inserted
// between the base and the key, so a separating slash has to be part of the base.
std::string RemoteConfigManager::RequestUrl(const std::string& appKey) const {
  const RuntimeInfo* info = Zarvek::runtimeInfo();
  const RuntimeInfo none;
  const RuntimeInfo& device = info ? *info : none;
  const long long breaker = SdkServices::Get().RandomBetween(100000000, 899999999);
  return EndpointBase() + engine::UrlEncode(appKey) + "?version=" + engine::UrlEncode(device.version) +
         "&device_id=" + engine::UrlEncode(device.idfv) + "&idfa=" + engine::UrlEncode(device.idfa) +
         "&_=" + std::to_string(breaker);
}

engine::Routine RemoteConfigManager::Fetch(std::string appKey) {
  const RuntimeInfo* info = Zarvek::runtimeInfo();
  const std::string version = info ? info->version : SdkServices::Get().device().AppVersion();
  const std::string cacheFile = SdkServices::Get().DataFile(RemoteConfig::CacheName(appKey, version));
  const std::string url = RequestUrl(appKey);
  if (shouldInitLocal) initLocal(appKey, version);
  // The local load ran before reports could be sent; its report goes out now.
  if (!localSource_.empty()) AnalyticsEvent::Report("config_loaded", 0, 0, std::exchange(localSource_, {}));

  std::optional<HttpResult> result;
  if (EndpointBase().empty()) {
    // Being offline is expressed as a failed request, so it takes the same logging path below and
    // still reaches `initialized`.
    result = HttpResult{false, 0, "", "no configuration endpoint is set"};
  } else {
    HttpClient& http = SdkServices::Get().http();
    const uint64_t request = http.Get(url);
    const double deadline = Utils::AppTime() + kNetworkDeadline;
    // Looked at once straight away, then every 0.1 s until the 5 s have passed, roughly fifty
    // looks at most.
    result = http.Poll(request);
    while (!result && Utils::AppTime() < deadline) {
      co_await engine::RealSeconds(kPollInterval);
      result = SdkServices::Get().http().Poll(request);
    }
    // The request is given up here. `result` stays empty, so none of the branches below runs and
    // the local configuration remains.
    if (!result) {
      SdkServices::Get().http().Cancel(request);
      engine::LogInfo("Zarvek: no configuration from the network within ", kNetworkDeadline, " s");
    }
  }

  std::string why;
  // The cheap look at the first character comes before parsing, so an HTML error page is reported
  // as such a mismatch rather than as a parse failure.
  if (result && result->ok && Utils::LooksLikeJsonObject(result->body)) {
    if (auto parsed = RemoteConfig::Parse(result->body, &why)) {
      AnalyticsEvent::Report("config_loaded", 0, 0, "network");
      Take(std::move(*parsed));
      engine::LogInfo("Saving config to ", cacheFile);
      // The body is stored as received, and only after it has parsed, so a refused answer cannot
      // displace a good cache. A failed write costs only the cache; the new configuration is
      // already in force.
      if (!SdkServices::Get().files().WriteAtomic(cacheFile, result->body))
        engine::LogWarning("Zarvek: the configuration could not be cached in ", cacheFile);
    } else {
      engine::LogWarning("Zarvek: the network configuration is refused (", Utils::ClipForLog(why),
                         "); keeping the current one and the cache");
    }
  } else if (result && !result->ok) {
    engine::LogInfo("Zarvek: configuration request failed: ", Utils::ClipForLog(result->error));
  } else if (result) {
    engine::LogInfo("Zarvek: the network configuration is ignored: ",
                    result->body.empty() ? "the answer is empty" : "it does not start with \"{\"");
  }
  // Set on every path, including offline, timeout and refusal: it says the attempt is over, not
  // that the network answered.
  initialized = true;
}

}  // namespace sdk
