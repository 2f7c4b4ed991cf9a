/*
 * Supplies the SDK's two clocks, wall time in seconds and unscaled application time, and
 * classifies addresses by their host. Both address tests go through WebHost, where an empty result
 * means the text is not a web address.
 */
#include "sdk/Utils.h"

#include <cctype>

#include "engine/core/Time.h"
#include "sdk/SdkServices.h"

namespace sdk {

long long Utils::currentTimestamp() { return SdkServices::Get().Timestamp(); }

double Utils::AppTime() { return engine::Time::State().unscaledTime; }

}  // namespace sdk

namespace sdk {

namespace {

std::string Lower(const std::string& text) {
  std::string lower;
  // The cast matters: tolower is undefined for negative values other than EOF, and a plain char
  // may be negative.
  for (char c : text) lower += char(std::tolower((unsigned char)c));
  return lower;
}

// The host of an http(s) address, lower-case; empty when the address is not one.
std::string WebHost(const std::string& url) {
  const std::string lower = Lower(url);
  size_t start = 0;
  if (lower.rfind("http://", 0) == 0) start = 7;
  else if (lower.rfind("https://", 0) == 0) start = 8;
  else return "";
  if (url.find_first_of(" \t\r\n") != std::string::npos) return "";
  const size_t end = lower.find_first_of("/?#", start);
  std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // Drops any user part, so "user:pw@host:80" is judged by "host".
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  // An IPv6 host contains colons, so it is cut at its bracket: "[::1]:8080" gives "[::1]". Without
  // a closing bracket, npos + 1 wraps to 0 and the host is empty.
  if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

}  // namespace

bool Utils::IsWebUrl(const std::string& url) { return !WebHost(url).empty(); }

bool Utils::IsLoopbackUrl(const std::string& url) {
  const std::string host = WebHost(url);
  return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

}  // namespace sdk
