// Puts the publisher SDK on a configuration whose game settings are given as JSON text, for tests
// of what the game reads from its remote settings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sdk/SdkPorts.h"
#include "sdk/Zarvek.h"

namespace game::testing {

/// Serves one configuration text whatever resource is asked for.
class OneResource final : public sdk::FileStore {
 public:
  explicit OneResource(std::string text) : text_(std::move(text)) {}
  std::string DataPath() override { return "/nowhere"; }
  std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
  bool WriteAtomic(const std::string&, const std::string&) override { return true; }
  std::optional<std::string> ReadResource(const std::string&) override { return text_; }

 private:
  std::string text_;
};

/// A configuration whose game settings hold `settings` (a JSON object's text), in use at once.
inline void UseGameSettings(const std::string& settings) {
  sdk::SdkPlatform platform;
  platform.files =
      std::make_unique<OneResource>(R"({"ads_places":[],"ads_groups":[],"game_settings":)" + settings + "}");
  sdk::Zarvek::UsePlatform(std::move(platform));
  sdk::Zarvek::init(sdk::ZarvekConfig{});
}

}  // namespace game::testing
