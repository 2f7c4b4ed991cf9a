// The SDK's file port on the per-user data folder; every write is atomic. With no data folder at
// all (no home) nothing is read or written, rather than landing at the file system's root.
#pragma once

#include "sdk/SdkPorts.h"

namespace sdk::native {

class DataFolderFiles final : public FileStore {
 public:
  std::string DataPath() override;
  std::optional<std::string> Read(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool WriteAtomic(const std::string& path, const std::string& text) override;
  bool SetAside(const std::string& path, const std::string& aside) override;
  /// Nothing: the shipped configuration is compiled into the executable (the game's glue answers
  /// resources before asking here), so no install layout can lose it.
  std::optional<std::string> ReadResource(const std::string& name) override;
  /// Regular files only: links and anything else are neither listed nor removed.
  std::vector<Entry> List(const std::string& prefix) override;
  bool Remove(const std::string& path) override;
  std::optional<Head> ReadHead(const std::string& path, size_t bytes) override;
};

}  // namespace sdk::native
