/*
 * Starts a program as a child process with its output sent to files, waits for it and turns what
 * it left into a GameRun. Launch builds on StartGame, which assembles the arguments and spawns,
 * then waits with an optional time limit and reads the files only after the process has ended.
 * Both derive the output and log paths from the launch's folder and name, so the two places must
 * agree.
 */
#include "support/GameRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tests {

namespace {

// The fixed options come before the caller's: a default launch with "--frames 120" gives the
// executable, --headless, --frames, 120.
std::vector<std::string> CommandLine(const GameLaunch& launch) {
  std::vector<std::string> args = {launch.executable};
  if (launch.headless) args.push_back("--headless");
  if (!launch.dataDir.empty()) args.insert(args.end(), {"--data-dir", launch.dataDir.string()});
  if (!launch.trace.empty()) args.insert(args.end(), {"--trace", launch.trace.string()});
  args.insert(args.end(), launch.arguments.begin(), launch.arguments.end());
  return args;
}

// The argument pointers borrow the strings in args, which must stay alive and unchanged until the
// spawn call returns. Truncating both files keeps an earlier run's text out of the result.
pid_t Spawn(const std::vector<std::string>& args, const std::string& outputFile, const std::string& logFile) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // The argument array must end with a null pointer.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // A child that reads its standard input sees end of file at once instead of waiting for the
  // terminal.
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  // The error is the return value, not errno.
  const int error = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return error == 0 ? pid : -1;
}

// The process's status once it ends, or after the limit once it has been killed.
int Wait(pid_t pid, double wallLimitSeconds, bool& killed) {
  int status = 0;
  if (wallLimitSeconds <= 0) {
    ::waitpid(pid, &status, 0);
    return status;
  }
  // The steady clock keeps the limit right when the system time is changed.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallLimitSeconds);
  // Zero means still running; the process id or an error of -1 ends the loop.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > giveUp) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      // Set after the second wait, which collects the killed process so that no zombie remains.
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status;
}

}  // namespace

std::string GameLaunch::DefaultExecutable() { return THRUSTERCUP_BIN; }

std::vector<nlohmann::json> GameRun::Events(std::string_view event) const {
  std::vector<nlohmann::json> found;
  // Lines that did not parse are no objects and are skipped, since value() throws on them.
  for (const nlohmann::json& line : trace)
    if (line.is_object() && line.value("ev", "") == event) found.push_back(line);
  return found;
}

// The folder must exist already: opening the output files does not create directories.
int StartGame(const GameLaunch& launch) {
  if (!launch.trace.empty()) std::filesystem::remove(launch.trace);  // a run that writes none leaves none
  return Spawn(CommandLine(launch), (launch.folder / (launch.name + ".out")).string(),
               (launch.folder / (launch.name + ".log")).string());
}

GameRun Launch(const GameLaunch& launch) {
  GameRun run;
  const std::filesystem::path output = launch.folder / (launch.name + ".out"),
                              log = launch.folder / (launch.name + ".log");
  const pid_t pid = StartGame(launch);
  // The untouched defaults, exit code -1 among them, tell the test that nothing started.
  if (pid < 0) return run;
  const int status = Wait(pid, launch.wallLimitSeconds, run.killed);
  // A process may exit by itself just before the kill reaches it; checking the flag keeps the exit
  // code at -1 then too.
  if (!run.killed && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.log = ReadFile(log);
  run.output = ReadFile(output);
  if (!launch.trace.empty()) {
    run.rawTrace = ReadFile(launch.trace);
    std::istringstream lines(run.rawTrace);
    // An empty line is kept as a discarded value, so indexes match the line order; ReadJsonLines
    // leaves empty lines out.
    for (std::string line; std::getline(lines, line);)
      run.trace.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return run;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Binary mode keeps the bytes as they are; a stream that failed to open yields an empty range.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return lines;
}

}  // namespace tests
