#include "sdk/Utils.h"

#include "engine/core/Time.h"
#include "sdk/SdkServices.h"

namespace sdk {

long long Utils::currentTimestamp() { return SdkServices::Get().Timestamp(); }

double Utils::AppTime() { return engine::Time::State().unscaledTime; }

std::string Utils::UrlEncode(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace sdk
