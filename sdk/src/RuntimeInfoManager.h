// Collects the device information the SDK sends with every report: versions, identifiers, OS,
// model and the language code.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"

namespace sdk {

struct RuntimeInfo {
  std::string version;  ///< the application's version
  std::string idfa;     ///< advertising identifier; empty when refused
  std::string idfv;     ///< installation identifier
  std::string deviceOs;
  std::string deviceModel;
  std::string language;  ///< two-letter code
};

class RuntimeInfoManager final : public engine::EngineService {
 public:
  explicit RuntimeInfoManager(engine::Engine&) {}
  static RuntimeInfoManager& Get();

  /// The timed routine that fills `info` and then sets `complete`.
  engine::Routine Collect();

  /// Maps a language name ("German", "ChineseTraditional") or code ("pt-BR") to the codes the SDK
  /// knows; every other language is "en".
  static std::string MapLanguage(const std::string& language);
  /// The language code now: the settings' language when given, else the system language, mapped.
  static std::string CurrentLanguage();

  RuntimeInfo info;
  bool complete = false;

 private:
  bool idfaAnswered_ = false;
};

}  // namespace sdk
