/*
 * Gathers what the SDK reports about the device and reduces the platform's language to a
 * two-letter code. Collect fills `info` step by step and raises `complete` last, so readers that
 * need the whole record wait for that flag. The language goes through MapLanguage whether it comes
 * from the settings or the device.
 */
#include "RuntimeInfoManager.h"

#include <algorithm>
#include <cctype>

#include "SdkServices.h"
#include "Storage.h"

namespace sdk {

RuntimeInfoManager& RuntimeInfoManager::Get() { return engine::Engine::Get().Service<RuntimeInfoManager>(); }

std::string RuntimeInfoManager::MapLanguage(const std::string& language) {
  std::string lower;
  // The cast matters because tolower is undefined for negative char values, which non-ASCII bytes
  // can be.
  for (char c : language) lower += char(std::tolower((unsigned char)c));
  struct Entry {
    const char* name;
    const char* code;
  };
  // Names as platforms report them, then ISO codes (with a region or script after '-' or '_').
  static constexpr Entry kNames[] = {
      {"arabic", "ar"}, {"chinese", "zh"},    {"chinesesimplified", "zh"}, {"chinesetraditional", "zh"},
      {"french", "fr"}, {"german", "de"},     {"italian", "it"},           {"japanese", "ja"},
      {"korean", "ko"}, {"portuguese", "pt"}, {"russian", "ru"},           {"spanish", "es"},
  };
  for (const Entry& entry : kNames)
    if (lower == entry.name) return entry.code;
  // Cuts at the first separator: "pt-BR" gives "pt" and "de_DE.UTF-8" gives "de". Text without one
  // is kept whole; anything unknown, "english" included, ends as "en".
  const std::string code = lower.substr(0, std::min(lower.find_first_of("-_."), lower.size()));
  static constexpr const char* kCodes[] = {"ar", "zh", "fr", "de", "it", "ja", "ko", "pt", "ru", "es"};
  for (const char* known : kCodes)
    if (code == known) return known;
  return "en";
}

std::string RuntimeInfoManager::CurrentLanguage() {
  const std::string& forced = SdkServices::Get().settings().language;
  return MapLanguage(forced.empty() ? SdkServices::Get().device().SystemLanguage() : forced);
}

engine::Routine RuntimeInfoManager::Collect() {
  DeviceSource& device = SdkServices::Get().device();
  info.version = device.AppVersion();
  info.deviceModel = device.Model();
  info.deviceOs = device.OperatingSystem();
  info.language = CurrentLanguage();
  Storage& storage = Storage::instance();
  // The installation id is created once and saved at once, so later runs report the same one.
  if (storage.idfv.empty()) {
    storage.idfv = device.NewInstallationId();
    storage.save();
  }
  info.idfv = storage.idfv;
  // Lowered before the request, because the callback may answer during the call; lowering it
  // afterwards would lose that answer and the loop below would not end.
  idfaAnswered_ = false;
  const bool accepted = device.RequestAdvertisingId([this](const std::string& idfa) {
    info.idfa = idfa;
    idfaAnswered_ = true;
  });
  // When the request is not accepted no answer is awaited and info.idfa stays as it was.
  if (accepted)
    while (!idfaAnswered_) co_await engine::Seconds(0.1);
  complete = true;
}

}  // namespace sdk
