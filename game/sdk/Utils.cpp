#include "sdk/Utils.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "sdk/SdkServices.h"

namespace sdk {

namespace {
std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower((unsigned char)c));
  return text;
}
}  // namespace

long long Utils::currentTimestamp() { return SdkServices::Get().Timestamp(); }

double Utils::AppTime() { return engine::Time::State().unscaledTime; }

std::string Utils::MaskId(const std::string& id) {
  if (id.empty()) return "(none)";
  if (id.size() <= 4) return "***";
  return "***" + ClipForLog(id.substr(id.size() - 4));
}

std::string Utils::ClipForLog(const std::string& text) {
  std::string out = text.substr(0, kMaxLoggedBytes);
  for (char& c : out)
    if ((unsigned char)c < 0x20 || c == 0x7f) c = '?';
  if (text.size() > kMaxLoggedBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

bool Utils::IsInstallationId(const std::string& id) {
  return !id.empty() && id.size() <= 64 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool Utils::IsAllowedEndpoint(const std::string& url) {
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return false;
  const std::string scheme = Lower(url.substr(0, schemeEnd));
  const size_t hostStart = schemeEnd + 3;
  const std::string authority = url.substr(hostStart, url.find_first_of("/?#", hostStart) - hostStart);
  if (authority.empty() || authority.find('@') != std::string::npos) return false;
  if (scheme == "https") return true;
  if (scheme != "http") return false;
  std::string host = Lower(authority);
  if (host.front() == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

}  // namespace sdk
