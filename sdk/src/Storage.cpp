#include "Storage.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "SdkServices.h"
#include "Utils.h"
#include "engine/core/Log.h"

namespace sdk {

namespace {

// Reading uses the sorted map: the ordered one looks keys up linearly, and a file with many groups
// would take minutes to parse.
using Json = nlohmann::json;

// Reads the entries that are integers in range; the others are named in `problems`.
template <typename Value>
void ReadMap(const Json& doc, const char* key, std::map<std::string, Value>& out,
             std::vector<std::string>& problems) {
  auto it = doc.find(key);
  if (it == doc.end()) return;
  if (!it->is_object()) {
    problems.push_back(std::string(key) + " is not an object");
    return;
  }
  int dropped = 0;
  for (auto entry = it->begin(); entry != it->end(); ++entry) {
    bool fits = entry->is_number_integer();
    if (fits) {
      if constexpr (std::is_same_v<Value, int>) {
        const long long value = entry->get<long long>();
        fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
      }
    }
    if (fits)
      out[entry.key()] = Value(entry->get<long long>());
    else
      ++dropped;
  }
  if (dropped)
    problems.push_back(std::to_string(dropped) + " entr" + (dropped == 1 ? "y" : "ies") + " of " + key);
}

void ReadBool(const Json& doc, const char* key, bool& out, std::vector<std::string>& problems) {
  auto it = doc.find(key);
  if (it == doc.end()) return;
  if (it->is_boolean())
    out = it->get<bool>();
  else
    problems.push_back(std::string(key) + " is not true or false");
}

// A file cut short or scribbled over may still hold the installation id near its start; the id is
// worth more than anything else in the file.
std::string SalvageId(const std::string& text) {
  const size_t key = text.find("\"idfv\"");
  if (key == std::string::npos) return "";
  size_t at = text.find_first_not_of(" \t\r\n", key + 6);
  if (at == std::string::npos || text[at] != ':') return "";
  at = text.find_first_not_of(" \t\r\n", at + 1);
  if (at == std::string::npos || text[at] != '"') return "";
  for (size_t end = at + 1; end < text.size() && end - at <= 256; ++end) {
    if (text[end] == '\\') {
      ++end;
      continue;
    }
    if (text[end] != '"') continue;
    const Json value = Json::parse(text.substr(at, end - at + 1), nullptr, false);
    return value.is_string() ? value.get<std::string>() : "";
  }
  return "";
}

}  // namespace

Storage::Storage(engine::Engine&) {
  const std::string path = Path();
  FileStore& files = SdkServices::Get().files();
  const auto text = files.Read(path);
  if (!text) {
    // Something stands there that cannot be read (the reason was logged): keep it from the next
    // save, which would otherwise replace it and its installation id for good.
    if (files.SetAside(path, path + ".bad"))
      engine::LogInfo("Zarvek storage ", path, " could not be read; kept as ", path, ".bad, starting afresh");
    return;
  }
  std::vector<std::string> problems;
  const Json doc = Json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    problems.push_back(text->empty() ? "the file is empty" : "the file is not a JSON object");
    const std::string salvaged = SalvageId(*text);
    if (Utils::IsInstallationId(salvaged)) idfv = salvaged;
  } else {
    if (auto it = doc.find("idfv"); it != doc.end()) {
      if (!it->is_string())
        problems.push_back("idfv is not a string");
      else if (Utils::IsInstallationId(it->get_ref<const std::string&>()))
        idfv = it->get<std::string>();
      else
        problems.push_back("idfv is not an installation id (" +
                           std::to_string(it->get_ref<const std::string&>().size()) + " bytes)");
    }
    ReadBool(doc, "consetWasGranted", consetWasGranted, problems);
    ReadBool(doc, "rateAppPopupWasShowed", rateAppPopupWasShowed, problems);
    ReadMap(doc, "adsGroupPeriodEnds", adsGroupPeriodEnds, problems);
    ReadMap(doc, "adsGroupPeriodImpressions", adsGroupPeriodImpressions, problems);
    if (auto it = doc.find("sentCrashReports"); it != doc.end() && it->is_array())
      for (const Json& id : *it)
        if (id.is_string()) sentCrashReports.push_back(id.get<std::string>());
  }
  engine::LogInfo("Loaded Zarvek storage config ", path, " ", Describe());
  if (problems.empty()) return;
  std::string list;
  for (const std::string& problem : problems) list += (list.empty() ? "" : "; ") + problem;
  const bool kept = !text->empty() && files.WriteAtomic(path + ".bad", *text);
  engine::LogWarning("Zarvek storage ", path, " is damaged (", list, "); kept what reads",
                     idfv.empty() ? ", no installation id" : ", the installation id too",
                     kept ? "; the original is " + path + ".bad" : std::string());
}

Storage& Storage::instance() { return engine::Engine::Get().Service<Storage>(); }

std::string Storage::Path() { return SdkServices::Get().DataFile("zarvek.json"); }

std::string Storage::ToText() const {
  // Top-level fields in declaration order; the maps are sorted by group like their source.
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  doc["idfv"] = idfv;
  doc["consetWasGranted"] = consetWasGranted;
  doc["rateAppPopupWasShowed"] = rateAppPopupWasShowed;
  doc["adsGroupPeriodEnds"] = Json(adsGroupPeriodEnds);
  doc["adsGroupPeriodImpressions"] = Json(adsGroupPeriodImpressions);
  if (!sentCrashReports.empty()) doc["sentCrashReports"] = sentCrashReports;
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Storage::Describe() const {
  return "{idfv " + Utils::MaskId(idfv) + ", consent " + (consetWasGranted ? "true" : "false") +
         ", rate popup " + (rateAppPopupWasShowed ? "true" : "false") + ", " +
         std::to_string(adsGroupPeriodEnds.size()) + " group period(s)}";
}

void Storage::save() {
  const std::string path = Path();
  engine::LogInfo("Saving Zarvek storage config to ", path, " ", Describe());
  if (!SdkServices::Get().files().WriteAtomic(path, ToText()))
    engine::LogWarning("Zarvek storage could not be written to ", path);
}

}  // namespace sdk
