/*
 * Keeps the command line's options as text in one process-wide map, filled by Parse or Set and
 * read by key. Numbers are converted at each read, so a badly formed one shows up as the caller's
 * fallback and not as a parse error.
 */
#include "engine/platform/Options.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace engine {

namespace {
std::map<std::string, std::string>& Values() {
  static std::map<std::string, std::string> values;
  return values;
}
}  // namespace

// Returns the arguments it could not use: those without a leading "--", a bare "--", and a last
// option that is not in flags and has no value after it.
std::vector<std::string> Options::Parse(int argc, const char* const* argv,
                                        const std::vector<std::string>& flags) {
  std::vector<std::string> unknown;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
      unknown.push_back(arg);
      continue;
    }
    std::string key = arg.substr(2);
    // "--seed=7" and "--seed 7" both store "7" under "seed". A name listed in flags stores "1" and
    // leaves the next argument alone.
    if (const auto eq = key.find('='); eq != std::string::npos) {
      Set(key.substr(0, eq), key.substr(eq + 1));
    } else if (std::find(flags.begin(), flags.end(), key) != flags.end()) {
      Set(key, "1");
    } else if (i + 1 < argc) {
      Set(key, argv[++i]);
    } else {
      unknown.push_back(arg);
    }
  }
  return unknown;
}

void Options::Set(const std::string& key, const std::string& value) { Values()[key] = value; }
bool Options::Has(const std::string& key) { return Values().count(key) != 0; }

std::string Options::Get(const std::string& key, const std::string& fallback) {
  auto it = Values().find(key);
  return it == Values().end() ? fallback : it->second;
}

long long Options::GetInt(const std::string& key, long long fallback) {
  const std::string text = Get(key);
  if (text.empty()) return fallback;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be a number: "12" gives 12, but "12px" stops at the p and gives the
  // fallback.
  return end && *end == '\0' ? value : fallback;
}

double Options::GetDouble(const std::string& key, double fallback) {
  const std::string text = Get(key);
  if (text.empty()) return fallback;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' ? value : fallback;
}

void Options::Clear() { Values().clear(); }

}  // namespace engine
