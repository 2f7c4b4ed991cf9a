// The SDK's remote configuration document: ad placements and groups, ad settings, runtime values,
// the game's settings and localized messages. A key that is missing (or null) keeps its default;
// a key of the wrong type rejects the whole document, so a broken answer never replaces a good one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ZarvekGameConfig.h"

namespace sdk {

inline constexpr const char* ADS_PLACE_STATUS_OFF = "off";
inline constexpr const char* ADS_PLACE_STATUS_ALWAYS = "always";
inline constexpr const char* ADS_PLACE_STATUS_SKIP = "skip";

struct RemoteConfigAdsPlace {
  std::string place;
  std::string group;
  std::string status;
  std::string type;
};

struct RemoteConfigAdsGroup {
  std::string group;
  int skip_after_start = 0;         ///< seconds
  int skip_after_interstitial = 0;  ///< seconds
  int skip_after_rewarded = 0;      ///< seconds
  int skip_period_duration = 0;     ///< seconds; < 1 switches the period limit off
  int skip_period_limit = 0;
  int force_impression_every = 0;
};

struct RemoteConfigAdsSettings {
  std::string banner_placement;
  std::string interstitial_placement;
  std::string rewarded_placement;
  int watchdog_interstitial = 0;  ///< seconds
  int watchdog_rewarded = 0;      ///< seconds
  int banner_disabled = 0;
  std::string banner_bg_color;
  int banner_bg_padding = 0;
};

struct RemoteConfigRuntime {
  long long timestamp = 0;
  int segment = 0;
};

struct RemoteLocalizedMessages {
  std::string code;
  std::string text_en, text_ru, text_de, text_fr, text_es, text_it, text_pt, text_ja, text_zh, text_ko,
      text_ar;

  /// The text for a two-letter language code; empty for a language it has no field for.
  const std::string& TextFor(const std::string& language) const;
};

struct RemoteConfig {
  std::vector<RemoteConfigAdsPlace> ads_places;
  std::vector<RemoteConfigAdsGroup> ads_groups;
  std::optional<RemoteConfigAdsSettings> ads_settings;  ///< absent in a new configuration
  RemoteConfigRuntime runtime;
  ZarvekGameConfig game_settings;
  std::vector<RemoteLocalizedMessages> game_messages;

  /// Texts per message code for the language, built by BuildMessageIndex.
  std::map<std::string, std::vector<std::string>> messageIndex;

  /// The document, or nothing when the text is not a JSON object, has none of the known keys, or a
  /// known key has the wrong type (numbers as strings, an object for a list); then `why` says so,
  /// naming the first such key. Unknown keys are ignored, numbers may be floats (clamped into ints).
  static std::optional<RemoteConfig> Parse(const std::string& text, std::string* why = nullptr);
  /// "zarvek_" + appKey + "_" + version: the cache file's and the embedded resource's name.
  static std::string CacheName(const std::string& appKey, const std::string& version);
  /// For every message: the text of `language` when not empty, else the English text.
  void BuildMessageIndex(const std::string& language);

  const RemoteConfigAdsPlace* FindPlace(const std::string& place) const;
  const RemoteConfigAdsGroup* FindGroup(const std::string& group) const;
};

}  // namespace sdk
