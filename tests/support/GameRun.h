// Runs the game's executable as a player or a QA script would, without a shell, and reads back what
// it left: the exit code, the trace and the log. The end-to-end suites launch through it.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tests {

/// What one run of the game left behind.
struct GameRun {
  /// The exit code; -1 when the process could not start, was killed or died of a signal.
  int exitCode = -1;
  /// The signal that ended the process, 0 when it exited.
  int signal = 0;
  /// True when it was still running at the wall-clock limit and was killed.
  bool killed = false;
  /// The trace's lines as written, and parsed (a line that is not JSON parses as a discarded value).
  std::string rawTrace;
  std::vector<nlohmann::json> trace;
  /// What it wrote to stderr and to stdout.
  std::string log;
  std::string output;

  /// The trace lines of one event, in order.
  std::vector<nlohmann::json> Events(std::string_view event) const;
};

/// How to run it. Files the run writes (trace, log, output) go to `folder` unless named otherwise.
struct GameLaunch {
  /// Options after the executable's name; see Words for writing them as one string.
  std::vector<std::string> arguments{};
  /// The test's own folder, for the log and output files.
  std::filesystem::path folder{};
  /// Prepends --headless.
  bool headless = true;
  /// Prepends --data-dir DIR when set.
  std::filesystem::path dataDir{};
  /// Prepends --trace FILE when set; read back into the result.
  std::filesystem::path trace{};
  /// Names the log and output files: NAME.log and NAME.out in `folder`.
  std::string name = "run";
  /// A run still going after this many seconds of wall-clock time is killed; 0 waits for ever.
  double wallLimitSeconds = 0;
  /// The executable; the built game unless a test runs another tool.
  std::string executable = DefaultExecutable();

  static std::string DefaultExecutable();
};

/// Starts the run and waits for its end.
GameRun Launch(const GameLaunch& launch);
/// Only starts it, for a test that ends it itself (kill -9 in the middle of a write); the process
/// id, or -1 when it could not start. The caller waits for it.
int StartGame(const GameLaunch& launch);

/// "--frames 120 --seed 3" -> {"--frames", "120", "--seed", "3"}: options split at white space (no
/// quoting: no option the tests pass holds a space).
std::vector<std::string> Words(std::string_view text);

/// A whole file, empty when it is missing.
std::string ReadFile(const std::filesystem::path& path);
/// The JSON lines of a file (a trace, an outbox), parsed; a missing file has none.
std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& path);

}  // namespace tests
