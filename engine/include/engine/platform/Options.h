// Run-time settings given on the command line ("--seed 7" becomes "seed" = "7"), readable anywhere.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Options {
 public:
  /// Parses "--key value" and "--flag" pairs; returns the arguments it did not understand.
  /// `flags` lists the keys that take no value.
  static std::vector<std::string> Parse(int argc, const char* const* argv,
                                        const std::vector<std::string>& flags);
  static void Set(const std::string& key, const std::string& value);
  static bool Has(const std::string& key);
  static std::string Get(const std::string& key, const std::string& fallback = "");
  static long long GetInt(const std::string& key, long long fallback);
  static double GetDouble(const std::string& key, double fallback);
  static void Clear();  ///< tests
};

}  // namespace engine
