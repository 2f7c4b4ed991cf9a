/*
 * Turns the remote configuration's JSON text into plain structs and answers lookups on them. Parse
 * is tolerant below the top level: a missing or wrongly typed field keeps the value its struct was
 * built with, and the rest is still read. BuildMessageIndex is a separate step after Parse,
 * because it needs the player's language. The finders scan the parsed lists directly and need no
 * index.
 */
#include "sdk/RemoteConfig.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace sdk {

namespace {

using Json = nlohmann::json;

// The Read overloads write to out only when the key exists with a fitting type, so the caller's
// initial value serves as the default.
void Read(const Json& object, const char* key, std::string& out) {
  if (auto it = object.find(key); it != object.end() && it->is_string()) out = it->get<std::string>();
}

// Numbers may arrive as floats or out of range; they are clamped into an int.
void Read(const Json& object, const char* key, int& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return;
  const double value = it->get<double>();
  // The range is checked before any cast, because converting an out-of-range double to int is
  // undefined: 3e9 becomes the largest int, and 2.9 is cut to 2.
  if (value >= double(std::numeric_limits<int>::max())) out = std::numeric_limits<int>::max();
  else if (value <= double(std::numeric_limits<int>::min())) out = std::numeric_limits<int>::min();
  else out = it->is_number_integer() ? int(it->get<long long>()) : int(value);
}

void Read(const Json& object, const char* key, long long& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return;
  // Unlike the int overload, a float beyond the bounds is ignored rather than clamped. The bounds
  // sit just inside the 64-bit range (about 9.22e18), so the cast is defined.
  if (it->is_number_integer()) out = it->get<long long>();
  else if (const double v = it->get<double>(); v > -9.2e18 && v < 9.2e18) out = (long long)v;
}

// Appends one T per object in the array and skips items of other kinds, so one bad entry does not
// lose its neighbours. An object lacking fields is still added, with T's defaults for them.
template <typename T, typename Fill>
void ReadArray(const Json& object, const char* key, std::vector<T>& out, Fill fill) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return;
  for (const Json& item : *it) {
    if (!item.is_object()) continue;
    T value;
    fill(item, value);
    out.push_back(std::move(value));
  }
}

}  // namespace

const std::string& RemoteLocalizedMessages::TextFor(const std::string& language) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNone;
  // Codes match exactly, so "en-US" or "EN" falls through to the empty text.
  if (language == "en") return text_en;
  if (language == "ru") return text_ru;
  if (language == "de") return text_de;
  if (language == "fr") return text_fr;
  if (language == "es") return text_es;
  if (language == "it") return text_it;
  if (language == "pt") return text_pt;
  if (language == "ja") return text_ja;
  if (language == "zh") return text_zh;
  if (language == "ko") return text_ko;
  if (language == "ar") return text_ar;
  return kNone;
}

std::optional<RemoteConfig> RemoteConfig::Parse(const std::string& text) {
  // With exceptions off, malformed text yields a discarded value, which is not an object. The next
  // test therefore rejects broken JSON, empty text and top-level arrays alike.
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return std::nullopt;
  RemoteConfig config;
  ReadArray(doc, "ads_places", config.ads_places, [](const Json& j, RemoteConfigAdsPlace& p) {
    Read(j, "place", p.place);
    Read(j, "group", p.group);
    Read(j, "status", p.status);
    Read(j, "type", p.type);
  });
  ReadArray(doc, "ads_groups", config.ads_groups, [](const Json& j, RemoteConfigAdsGroup& g) {
    Read(j, "group", g.group);
    Read(j, "skip_after_start", g.skip_after_start);
    Read(j, "skip_after_interstitial", g.skip_after_interstitial);
    Read(j, "skip_after_rewarded", g.skip_after_rewarded);
    Read(j, "skip_period_duration", g.skip_period_duration);
    Read(j, "skip_period_limit", g.skip_period_limit);
    Read(j, "force_impression_every", g.force_impression_every);
  });
  if (auto it = doc.find("ads_settings"); it != doc.end() && it->is_object()) {
    // Filled as a local and assigned only when the section is an object; otherwise
    // config.ads_settings stays as constructed.
    RemoteConfigAdsSettings s;
    Read(*it, "banner_placement", s.banner_placement);
    Read(*it, "interstitial_placement", s.interstitial_placement);
    Read(*it, "rewarded_placement", s.rewarded_placement);
    Read(*it, "watchdog_interstitial", s.watchdog_interstitial);
    Read(*it, "watchdog_rewarded", s.watchdog_rewarded);
    Read(*it, "banner_disabled", s.banner_disabled);
    Read(*it, "banner_bg_color", s.banner_bg_color);
    Read(*it, "banner_bg_padding", s.banner_bg_padding);
    config.ads_settings = s;
  }
  if (auto it = doc.find("runtime"); it != doc.end() && it->is_object()) {
    Read(*it, "timestamp", config.runtime.timestamp);
    Read(*it, "segment", config.runtime.segment);
  }
  if (auto it = doc.find("game_settings"); it != doc.end() && it->is_object()) {
    Read(*it, "none", config.game_settings.none);
    Read(*it, "level_retry_no_thanks_delay", config.game_settings.level_retry_no_thanks_delay);
    Read(*it, "rate_us_android_delay", config.game_settings.rate_us_android_delay);
  }
  ReadArray(doc, "game_messages", config.game_messages, [](const Json& j, RemoteLocalizedMessages& m) {
    Read(j, "code", m.code);
    Read(j, "text_en", m.text_en);
    Read(j, "text_ru", m.text_ru);
    Read(j, "text_de", m.text_de);
    Read(j, "text_fr", m.text_fr);
    Read(j, "text_es", m.text_es);
    Read(j, "text_it", m.text_it);
    Read(j, "text_pt", m.text_pt);
    Read(j, "text_ja", m.text_ja);
    Read(j, "text_zh", m.text_zh);
    Read(j, "text_ko", m.text_ko);
    Read(j, "text_ar", m.text_ar);
  });
  return config;
}

void RemoteConfig::BuildMessageIndex(const std::string& language) {
  // Cleared first so that a second call, say after a language change, replaces the texts instead
  // of adding to them.
  messageIndex.clear();
  for (const RemoteLocalizedMessages& message : game_messages) {
    const std::string& local = message.TextFor(language);
    // Messages sharing a code collect under it in document order. With "de" and no German text the
    // English one is stored, so each message adds exactly one entry, even if that is empty.
    messageIndex[message.code].push_back(local.empty() ? message.text_en : local);
  }
}

// The first match wins when a name is repeated. The pointer refers into ads_places, so it is valid
// only while this config lives and that list is unchanged.
const RemoteConfigAdsPlace* RemoteConfig::FindPlace(const std::string& place) const {
  for (const auto& p : ads_places)
    if (p.place == place) return &p;
  return nullptr;
}

const RemoteConfigAdsGroup* RemoteConfig::FindGroup(const std::string& group) const {
  for (const auto& g : ads_groups)
    if (g.group == group) return &g;
  return nullptr;
}

}  // namespace sdk
