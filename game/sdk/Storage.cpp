/*
 * Keeps the SDK's record in memory and mirrors it to a JSON file. The constructor reads the file
 * once, field by field; from then on the public fields are the truth, and a change reaches the
 * disk only through save, which rewrites the whole record.
 */
#include "sdk/Storage.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/SdkServices.h"

namespace sdk {

namespace {

using Json = nlohmann::ordered_json;

// Entries that are not integers are skipped one at a time, and the other entries still load.
template <typename Value>
void ReadMap(const Json& doc, const char* key, std::map<std::string, Value>& out) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_object()) return;
  for (auto entry = it->begin(); entry != it->end(); ++entry) {
    if (!entry->is_number_integer()) continue;
    const long long value = entry->get<long long>();
    if constexpr (std::is_same_v<Value, int>) {
      // Checked before narrowing: 3000000000 is dropped from an int map but kept in a long long
      // one.
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) continue;
    }
    out[entry.key()] = Value(value);
  }
}

}  // namespace

Storage::Storage(engine::Engine&) {
  const std::string path = Path();
  const auto text = SdkServices::Get().files().Read(path);
  if (!text) return;
  engine::LogInfo("Loaded Zarvek storage config ", path, " ", *text);
  // Parsing without exceptions gives a discarded value for bad text, which the object test below
  // catches.
  const Json doc = Json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    engine::LogWarning("Zarvek storage ", path, " is corrupt; starting from defaults");
    return;
  }
  // Each field is checked for presence and type, so a file lacking some of them still loads the
  // others.
  if (auto it = doc.find("idfv"); it != doc.end() && it->is_string()) idfv = it->get<std::string>();
  if (auto it = doc.find("consetWasGranted"); it != doc.end() && it->is_boolean()) consetWasGranted = it->get<bool>();
  if (auto it = doc.find("rateAppPopupWasShowed"); it != doc.end() && it->is_boolean())
    rateAppPopupWasShowed = it->get<bool>();
  ReadMap(doc, "adsGroupPeriodEnds", adsGroupPeriodEnds);
  ReadMap(doc, "adsGroupPeriodImpressions", adsGroupPeriodImpressions);
}

Storage& Storage::instance() { return engine::Engine::Get().Service<Storage>(); }

std::string Storage::Path() { return SdkServices::Get().DataFile("zarvek.json"); }

std::string Storage::ToText() const {
  // The ordered JSON type keeps insertion order, so the order of these assignments is the order in
  // the file.
  Json doc = Json::object();
  doc["idfv"] = idfv;
  doc["consetWasGranted"] = consetWasGranted;
  doc["rateAppPopupWasShowed"] = rateAppPopupWasShowed;
  // Created before the loop so that an empty map is written as {} and not left out.
  doc["adsGroupPeriodEnds"] = Json::object();
  for (const auto& [group, end] : adsGroupPeriodEnds) doc["adsGroupPeriodEnds"][group] = end;
  doc["adsGroupPeriodImpressions"] = Json::object();
  for (const auto& [group, count] : adsGroupPeriodImpressions) doc["adsGroupPeriodImpressions"][group] = count;
  // Compact output. Invalid UTF-8 in a string is replaced, where the default handler would throw
  // and abort the save.
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Storage::save() {
  const std::string path = Path();
  engine::LogInfo("Saving Zarvek storage config to ", path);
  if (!SdkServices::Get().files().WriteAtomic(path, ToText()))
    engine::LogWarning("Zarvek storage could not be written to ", path);
}

}  // namespace sdk
