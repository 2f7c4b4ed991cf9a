// Text resources compiled into the executable: the SDK's embedded remote configuration.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace boot {

class EmbeddedResources {
 public:
  /// The resource's text by name ("zarvek_<appkey>_<version>", no extension), or nothing.
  static std::optional<std::string> Find(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace boot
