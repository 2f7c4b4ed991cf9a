// The SDK's storage file ("zarvek.json") over any text: it loads (never a crash, never a throw)
// with an installation id that is one or none, and what it saves loads back as the same record.
// The storage logs every load and save; the runs keep those lines off stderr (hundreds of
// megabytes a minute) unless THRUSTERCUP_FUZZ_LOG is set, as it is worth setting when replaying.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "Storage.h"
#include "Utils.h"
#include "engine/core/Engine.h"
#include "sdk/SdkPorts.h"
#include "sdk/Zarvek.h"

namespace {

// The data folder in memory: no disk, no fsync, so runs stay fast.
class MemoryFiles final : public sdk::FileStore {
 public:
  std::string DataPath() override { return "/fuzz"; }
  std::optional<std::string> Read(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool WriteAtomic(const std::string& path, const std::string& text) override {
    files[path] = text;
    return true;
  }
  std::optional<std::string> ReadResource(const std::string&) override { return std::nullopt; }
  std::map<std::string, std::string> files;
};

engine::Engine* engineForRuns = nullptr;
MemoryFiles* files = nullptr;
int quiet = -1;     // /dev/null, while the log is kept off stderr
int stderrFd = -1;  // stderr itself, for the harness's own lines

// Log lines of the SDK go nowhere for the span of one call.
template <typename Call>
void Quietly(Call call) {
  if (quiet < 0) return call();
  ::dup2(quiet, 2);
  call();
  ::dup2(stderrFd, 2);
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::getenv("THRUSTERCUP_FUZZ_LOG")) {
    quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    stderrFd = ::dup(2);
  }
  engineForRuns = new engine::Engine();
  auto memory = std::make_unique<MemoryFiles>();
  files = memory.get();
  sdk::SdkPlatform platform;
  platform.files = std::move(memory);
  sdk::Zarvek::UsePlatform(std::move(platform));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  files->files.clear();
  files->files[sdk::Storage::Path()] = std::string(reinterpret_cast<const char*>(data), size);
  std::string idfv, saved, reloaded;
  Quietly([&] {
    sdk::Storage loaded(*engineForRuns);
    idfv = loaded.idfv;
    loaded.save();
    saved = loaded.ToText();
    reloaded = sdk::Storage(*engineForRuns).ToText();
  });
  if (!idfv.empty() && !sdk::Utils::IsInstallationId(idfv)) Fail("kept an installation id that is none");
  if (reloaded != saved) Fail("what was saved does not load back the same");
  return 0;
}
