/*
 * Decides which addresses, identifiers and texts the SDK accepts, and trims what it quotes in
 * logs. The address tests share WebHost, which reduces an address to its lower-case host, or to an
 * empty string when it is not http(s), so they can compare plain host names. AllowedBaseOrNothing
 * builds on IsAllowedEndpoint and logs the refusals; its set of refused addresses is the one piece
 * of state kept here.
 */
#include "Utils.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "SdkServices.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sdk {

long long Utils::currentTimestamp() { return SdkServices::Get().Timestamp(); }

double Utils::AppTime() { return engine::Time::State().unscaledTime; }

bool Utils::LooksLikeJsonObject(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text[first] == '{';
}

std::string Utils::MaskId(const std::string& id) {
  if (id.empty()) return "(none)";
  // The last four characters of so short an id would reveal all of it.
  if (id.size() <= 4) return "***";
  return "***" + ClipForLog(id.substr(id.size() - 4));
}

std::string Utils::ClipForLog(const std::string& text) {
  std::string out = text.substr(0, kMaxLoggedBytes);
  // The cast matters where char is signed: without it, bytes from 0x80 up would compare as
  // negative and UTF-8 text would turn into '?'.
  for (char& c : out)
    if ((unsigned char)c < 0x20 || c == 0x7f) c = '?';
  if (text.size() > kMaxLoggedBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

bool Utils::IsInstallationId(const std::string& id) {
  return !id.empty() && id.size() <= 64 &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

}  // namespace sdk

namespace sdk {

namespace {

std::string Lower(const std::string& text) {
  std::string lower;
  for (char c : text) lower += char(std::tolower((unsigned char)c));
  return lower;
}

// The host of an http(s) address, lower-case; empty when the address is not one.
std::string WebHost(const std::string& url) {
  const std::string lower = Lower(url);
  size_t start = 0;
  if (lower.rfind("http://", 0) == 0)
    start = 7;
  else if (lower.rfind("https://", 0) == 0)
    start = 8;
  else
    return "";
  if (url.find_first_of(" \t\r\n") != std::string::npos) return "";
  const size_t end = lower.find_first_of("/?#", start);
  std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  // An IPv6 host contains colons, so it is cut at its bracket: "[::1]:80" gives "[::1]". Without a
  // closing bracket, find gives npos, the length wraps to 0 and the address counts as having no
  // host.
  if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

}  // namespace

bool Utils::IsWebUrl(const std::string& url) { return !WebHost(url).empty(); }

bool Utils::IsLoopbackUrl(const std::string& url) {
  const std::string host = WebHost(url);
  return host == "localhost" || host == "[::1]" || host == "127.0.0.1";
}

// Strict, unlike IsLoopbackUrl: "127.0.0.1.example.com" is somebody else's host.
bool Utils::IsAllowedEndpoint(const std::string& url) {
  const std::string host = WebHost(url);
  if (host.empty()) return false;
  const size_t hostStart = url.find("://") + 3;
  const std::string authority = url.substr(hostStart, url.find_first_of("/?#", hostStart) - hostStart);
  // WebHost has already dropped the user part, so it has to be looked for in the address itself.
  if (authority.find('@') != std::string::npos) return false;
  if (Lower(url).rfind("https://", 0) == 0) return true;
  return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

std::string Utils::AllowedBaseOrNothing(const std::string& base, const char* what) {
  if (base.empty() || IsAllowedEndpoint(base)) return base;
  static std::set<std::string> refused;  // one line per address and run
  if (refused.insert(base).second)
    engine::LogWarning(
        "Zarvek: ", what, " ", ClipForLog(base),
        " is refused (https only, http only to 127.0.0.1, [::1] or localhost); staying offline");
  return "";
}

}  // namespace sdk
