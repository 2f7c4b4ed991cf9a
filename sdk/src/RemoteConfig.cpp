/*
 * Reads the configuration document into typed structures and answers lookups on the result. Parse
 * walks the known sections through small helpers that leave the default for a missing or null key
 * and record the first value of a wrong type in a shared Problem. Reading goes on after such a
 * value, but one recorded problem refuses the whole document at the end, so a caller gets a
 * complete configuration or none. The message index is not filled by Parse: BuildMessageIndex has
 * to run afterwards, once the language is known.
 */
#include "sdk/RemoteConfig.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

namespace sdk {

namespace {

using Json = nlohmann::json;

// The first field of the wrong type, as "ads_groups[0].skip_after_start is a string"; empty while
// everything read has the type the document gives it. A missing key or null keeps its default.
struct Problem {
  std::string text;
  void Note(const std::string& where, const Json& value, const char* wanted) {
    if (text.empty()) text = where + " is " + value.type_name() + ", not " + wanted;
  }
};

// Treats a missing key and an explicit null alike, which is how both come to keep the default in
// the readers below. The pointer leads into the document and lasts only as long as it does.
const Json* Find(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

void Read(const Json& object, const std::string& at, const char* key, std::string& out, Problem& problem) {
  const Json* value = Find(object, key);
  if (!value) return;
  if (value->is_string())
    out = value->get<std::string>();
  else
    problem.Note(at + key, *value, "a string");
}

// Numbers may arrive as floats or out of range; they are clamped into an int.
void Read(const Json& object, const std::string& at, const char* key, int& out, Problem& problem) {
  const Json* value = Find(object, key);
  if (!value) return;
  if (!value->is_number()) return problem.Note(at + key, *value, "a number");
  const double number = value->get<double>();
  // The range is tested on the double, because converting a double that does not fit into an int
  // is undefined. 3000000000 becomes 2147483647, and 2.9 is cut to 2.
  if (number >= double(std::numeric_limits<int>::max()))
    out = std::numeric_limits<int>::max();
  else if (number <= double(std::numeric_limits<int>::min()))
    out = std::numeric_limits<int>::min();
  else
    out = value->is_number_integer() ? int(value->get<long long>()) : int(number);
}

void Read(const Json& object, const std::string& at, const char* key, long long& out, Problem& problem) {
  const Json* value = Find(object, key);
  if (!value) return;
  if (!value->is_number()) return problem.Note(at + key, *value, "a number");
  // Whole numbers are taken directly, since a double cannot hold every integer above 2^53. A
  // fraction is cut towards zero, so 1.5e3 gives 1500. The bounds lie just inside the range of
  // long long (about 9.22e18); a float beyond them leaves `out` as it was and records no problem.
  if (value->is_number_integer())
    out = value->get<long long>();
  else if (const double v = value->get<double>(); v > -9.2e18 && v < 9.2e18)
    out = (long long)v;
}

// Gives nullptr both for an absent section and for one of the wrong type, so the caller skips it
// either way; only the second records a problem.
const Json* Object(const Json& doc, const char* key, Problem& problem) {
  const Json* value = Find(doc, key);
  if (value && !value->is_object()) {
    problem.Note(key, *value, "an object");
    return nullptr;
  }
  return value;
}

// Appends one T per list item, with `fill` reading its fields. The path handed to `fill` ends in a
// dot, so a bad "place" in the second item is named "ads_places[1].place". An item that is not an
// object ends the reading of the list, while a bad field inside an item does not; both still make
// Parse refuse the document.
template <typename T, typename Fill>
void ReadArray(const Json& doc, const char* key, std::vector<T>& out, Problem& problem, Fill fill) {
  const Json* value = Find(doc, key);
  if (!value) return;
  if (!value->is_array()) return problem.Note(key, *value, "a list");
  for (size_t i = 0; i < value->size(); ++i) {
    const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
    const Json& item = (*value)[i];
    if (!item.is_object()) return problem.Note(at, item, "an object");
    T entry;
    fill(item, at + ".", entry, problem);
    out.push_back(std::move(entry));
  }
}

}  // namespace

// Expects a lower-case two-letter code, as RuntimeInfoManager::MapLanguage produces. An unknown
// code gives an empty text, which BuildMessageIndex replaces with the English one. The empty
// string is static because the result is a reference and has to outlive the call.
const std::string& RemoteLocalizedMessages::TextFor(const std::string& language) const {
  static const std::string kNone;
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

std::optional<RemoteConfig> RemoteConfig::Parse(const std::string& text, std::string* why) {
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Text that is not JSON parses to a discarded value, which is no object either; is_discarded
  // only picks the wording. A list at the top level gives "a JSON array, not an object".
  if (!doc.is_object()) {
    if (why)
      *why = doc.is_discarded() ? "not JSON" : std::string("a JSON ") + doc.type_name() + ", not an object";
    return std::nullopt;
  }
  // An object with none of the keys is another document (an empty answer, an error object), not a
  // configuration whose every value is the default.
  static constexpr const char* kKeys[] = {"ads_places", "ads_groups",    "ads_settings",
                                          "runtime",    "game_settings", "game_messages"};
  // A key counts as present here even when its value is null, so {"runtime": null} passes and
  // yields the defaults.
  if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* key) { return doc.contains(key); })) {
    if (why) *why = "it has none of the configuration's keys";
    return std::nullopt;
  }
  RemoteConfig config;
  Problem problem;
  ReadArray(doc, "ads_places", config.ads_places, problem,
            [](const Json& j, const std::string& at, RemoteConfigAdsPlace& p, Problem& pr) {
              Read(j, at, "place", p.place, pr);
              Read(j, at, "group", p.group, pr);
              Read(j, at, "status", p.status, pr);
              Read(j, at, "type", p.type, pr);
            });
  ReadArray(doc, "ads_groups", config.ads_groups, problem,
            [](const Json& j, const std::string& at, RemoteConfigAdsGroup& g, Problem& pr) {
              Read(j, at, "group", g.group, pr);
              Read(j, at, "skip_after_start", g.skip_after_start, pr);
              Read(j, at, "skip_after_interstitial", g.skip_after_interstitial, pr);
              Read(j, at, "skip_after_rewarded", g.skip_after_rewarded, pr);
              Read(j, at, "skip_period_duration", g.skip_period_duration, pr);
              Read(j, at, "skip_period_limit", g.skip_period_limit, pr);
              Read(j, at, "force_impression_every", g.force_impression_every, pr);
            });
  // The section is filled in a local and assigned as a whole; without it config.ads_settings keeps
  // its initial state.
  if (const Json* it = Object(doc, "ads_settings", problem)) {
    RemoteConfigAdsSettings s;
    const std::string at = "ads_settings.";
    Read(*it, at, "banner_placement", s.banner_placement, problem);
    Read(*it, at, "interstitial_placement", s.interstitial_placement, problem);
    Read(*it, at, "rewarded_placement", s.rewarded_placement, problem);
    Read(*it, at, "watchdog_interstitial", s.watchdog_interstitial, problem);
    Read(*it, at, "watchdog_rewarded", s.watchdog_rewarded, problem);
    Read(*it, at, "banner_disabled", s.banner_disabled, problem);
    Read(*it, at, "banner_bg_color", s.banner_bg_color, problem);
    Read(*it, at, "banner_bg_padding", s.banner_bg_padding, problem);
    config.ads_settings = s;
  }
  if (const Json* it = Object(doc, "runtime", problem)) {
    Read(*it, "runtime.", "timestamp", config.runtime.timestamp, problem);
    Read(*it, "runtime.", "segment", config.runtime.segment, problem);
  }
  if (const Json* it = Object(doc, "game_settings", problem)) {
    const std::string at = "game_settings.";
    Read(*it, at, "none", config.game_settings.none, problem);
    Read(*it, at, "level_retry_no_thanks_delay", config.game_settings.level_retry_no_thanks_delay, problem);
    Read(*it, at, "rate_us_android_delay", config.game_settings.rate_us_android_delay, problem);
  }
  ReadArray(doc, "game_messages", config.game_messages, problem,
            [](const Json& j, const std::string& at, RemoteLocalizedMessages& m, Problem& pr) {
              Read(j, at, "code", m.code, pr);
              Read(j, at, "text_en", m.text_en, pr);
              Read(j, at, "text_ru", m.text_ru, pr);
              Read(j, at, "text_de", m.text_de, pr);
              Read(j, at, "text_fr", m.text_fr, pr);
              Read(j, at, "text_es", m.text_es, pr);
              Read(j, at, "text_it", m.text_it, pr);
              Read(j, at, "text_pt", m.text_pt, pr);
              Read(j, at, "text_ja", m.text_ja, pr);
              Read(j, at, "text_zh", m.text_zh, pr);
              Read(j, at, "text_ko", m.text_ko, pr);
              Read(j, at, "text_ar", m.text_ar, pr);
            });
  // All or nothing: a single mistyped value discards everything read so far. A text in
  // skip_after_start of the first group gives "ads_groups[0].skip_after_start is string, not a
  // number".
  if (!problem.text.empty()) {
    if (why) *why = problem.text;
    return std::nullopt;
  }
  return config;
}

// Names both the cache file and the embedded resource, so key "abc" with version "1.2" gives
// "zarvek_abc_1.2" for either. With the version in the name, an updated application does not pick
// up the cache of the previous one.
std::string RemoteConfig::CacheName(const std::string& appKey, const std::string& version) {
  return "zarvek_" + appKey + "_" + version;
}

// Rebuilds the index from nothing, so it may be called again for another language. Messages
// sharing a code are collected under it in document order, each in the asked language or in
// English when that text is empty. The index holds the texts chosen now: a later change of
// game_messages or of the language needs another call.
void RemoteConfig::BuildMessageIndex(const std::string& language) {
  messageIndex.clear();
  for (const RemoteLocalizedMessages& message : game_messages) {
    const std::string& local = message.TextFor(language);
    messageIndex[message.code].push_back(local.empty() ? message.text_en : local);
  }
}

// The first place of that name wins when there are duplicates; nullptr when there is none. The
// pointer leads into ads_places, so it must not be kept once the configuration is replaced.
const RemoteConfigAdsPlace* RemoteConfig::FindPlace(const std::string& place) const {
  for (const auto& p : ads_places)
    if (p.place == place) return &p;
  return nullptr;
}

// Same rules as FindPlace: first match, nullptr for an unknown group, and a pointer that lasts
// only as long as the list is unchanged.
const RemoteConfigAdsGroup* RemoteConfig::FindGroup(const std::string& group) const {
  for (const auto& g : ads_groups)
    if (g.group == group) return &g;
  return nullptr;
}

}  // namespace sdk
