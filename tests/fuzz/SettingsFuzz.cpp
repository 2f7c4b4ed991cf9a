// The settings file over any text: it reads as values or as defaults (never a crash, never a
// throw), and a value stored afterwards reads back after a reload, beside the ones that were read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "support/TempFolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Static, so the data folder goes when the run ends.
  static const tests::TempFolder folder("fuzz-settings");
  engine::DataFolder::SetPath(folder.withSlash());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(engine::Settings::FilePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  engine::Settings::Reload();
  const bool hasHaptics = engine::Settings::HasKey("haptic_enabled");
  const int haptics = engine::Settings::GetInt("haptic_enabled", 1);
  const int level = engine::Settings::GetInt("level", 0);
  const int next = level == 1000 ? 1 : 1000;
  engine::Settings::SetInt("level", next);  // one save a run: each is an fsync
  engine::Settings::Reload();
  if (engine::Settings::GetInt("level", 0) != next ||
      engine::Settings::HasKey("haptic_enabled") != hasHaptics ||
      engine::Settings::GetInt("haptic_enabled", 1) != haptics) {
    std::fprintf(stderr, "a stored value did not read back\n");
    std::abort();
  }
  return 0;
}
