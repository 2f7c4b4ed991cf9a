// One analytics report as the native events library receives it, with its fields in sending order.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace sdk {

struct AnalyticsRecord {
  std::string appKey;
  std::string idfa;
  std::string deviceId;
  std::string deviceOs;
  std::string deviceName;
  std::string appVersion;
  int segment = 0;
  std::string event;
  int param1 = 0;
  int param2 = 0;
  std::string extra;
  int level = 0;
  int scurrency = 0;
  int hcurrency = 0;

  /// The record as a JSON object whose keys keep the sending order.
  nlohmann::ordered_json ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["app_key"] = appKey;
    out["idfa"] = idfa;
    out["device_id"] = deviceId;
    out["device_os"] = deviceOs;
    out["device_name"] = deviceName;
    out["app_version"] = appVersion;
    out["segment"] = segment;
    out["event"] = event;
    out["param1"] = param1;
    out["param2"] = param2;
    out["extra"] = extra;
    out["level"] = level;
    out["scurrency"] = scurrency;
    out["hcurrency"] = hcurrency;
    return out;
  }
};

}  // namespace sdk
