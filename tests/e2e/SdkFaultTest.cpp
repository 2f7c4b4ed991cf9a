// The publisher SDK in a hostile environment, end to end: the real executable, headless, over a data
// folder with damaged and special files, against loopback servers that answer badly, a self-signed
// TLS server, and kill -9 in the middle of its writes. Every row: the run ends by itself with exit
// 0, the SDK is ready in time, a bad answer leaves the cache as it was, the fault is said in one
// log line, and nothing that was saved is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SelfSignedCertificate.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::json;

// Puts the game's SDK through damaged files, bad servers and sudden kills, and judges each run by
// its exit code, trace, log and the files it leaves. The game is a child process, while the
// servers run on threads of this one. Serve or ServeResets stores the port in port_ and Base
// builds the address from it, so a server has to be set up before Launch is given its address.
// TearDown raises stopping_, which waiting handlers and the reset loop poll, and then joins the
// threads.
constexpr double kDoneWithinSeconds = 5.5;  // the network deadline is 5 s, ready two steps later
// Joined at compile time from the key and version macros; it has to match the name the game gives
// its cache, or a planted file would go unnoticed.
constexpr const char* kCacheName = "zarvek_" THRUSTERCUP_E2E_APP_KEY "_" THRUSTERCUP_E2E_APP_VERSION;
constexpr const char* kStorage = "zarvek.json";
constexpr const char* kOutbox = "zarvek_events.jsonl";
// A configuration the cache holds before a row runs; segment 5 shows in every record while in use.
constexpr const char* kCachedConfig =
    R"({"ads_places":[],"ads_groups":[],"ads_settings":{},"runtime":{"timestamp":1,"segment":5},"game_settings":{}})";
// Segment 9 here against 5 in the cached text lets a test tell from the analytics records which
// configuration was in use.
constexpr const char* kGoodAnswer =
    R"({"ads_places":[],"ads_groups":[],"ads_settings":{},"runtime":{"timestamp":2,"segment":9},"game_settings":{}})";

using tests::ReadFile;

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete before a game starts.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A final newline adds no empty entry: "a\nb" and "a\nb\n" both give two lines. A last line that
// was cut short is therefore still counted.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct RunResult : tests::GameRun {
  // Game time of the first Done state, or -1 if there was none. Since -1 would pass an upper
  // limit, tests also check that the value is at least 0.
  double DoneAt() const {
    for (const Json& line : trace)
      if (line["ev"] == "sdk_state" && line["state"] == "Done") return line["t"].get<double>();
    return -1;
  }
  // Matches only at the start of a line, so a message that merely quotes such a tag is not
  // counted.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> found;
    for (const std::string& line : Lines(log))
      if (line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0) found.push_back(line);
    return found;
  }
  std::vector<std::string> LinesWith(const std::string& needle) const {
    std::vector<std::string> found;
    for (const std::string& line : Lines(log))
      if (line.find(needle) != std::string::npos) found.push_back(line);
    return found;
  }
  std::vector<std::string> ConfigSources() const {
    std::vector<std::string> sources;
    for (const Json& line : trace)
      if (line["ev"] == "analytics" && line["event"] == "config_loaded") sources.push_back(line["extra"]);
    return sources;
  }
  // Takes the value from the last analytics record, because the segment can change when a network
  // configuration arrives during the run; -1 means there were no records.
  int LastSegment() const {
    int segment = -1;
    for (const Json& line : trace)
      if (line["ev"] == "analytics") segment = line["segment"];
    return segment;
  }
};

class SdkFaultRun : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(Data()); }
  // The order matters. The flag releases handlers that are still waiting, stop() ends the
  // listening loops, and only then can the joins return. Joining first would hang, and destroying
  // a thread that was not joined would terminate the test program.
  void TearDown() override {
    stopping_ = true;
    for (auto& server : servers_) server->stop();
    for (std::thread& thread : threads_) thread.join();
  }

  fs::path Data() const { return dir_ / "data"; }

  // Shared by Launch, which waits for the end of the run, and by the kill test, which starts the
  // game itself and needs its process id.
  tests::GameLaunch Game(const std::vector<std::string>& extra, int frames) const {
    std::vector<std::string> args = {"--seed", "1", "--frames", std::to_string(frames)};
    args.insert(args.end(), extra.begin(), extra.end());
    return {.arguments = args, .folder = dir_.path(), .dataDir = Data(), .trace = dir_ / "trace.jsonl"};
  }
  /// Runs the game; a run still going after `wallLimit` real seconds is killed and marked so.
  RunResult Launch(const std::vector<std::string>& extra, int frames = 120, double wallLimit = 30) {
    tests::GameLaunch game = Game(extra, frames);
    game.wallLimitSeconds = wallLimit;
    // The braces initialise the GameRun base of RunResult, which adds only functions and no data.
    return {tests::Launch(game)};
  }

  /// A loopback server (TLS when `tls`) that the test configures before it starts listening.
  httplib::Server& Serve(const std::function<void(httplib::Server&)>& configure, bool tls = false) {
    if (tls) {
      // The certificate and key files must exist before the server object is built, because its
      // constructor loads them.
      EXPECT_TRUE(certificate_.Make(dir_.withSlash()));
      servers_.push_back(std::make_unique<httplib::SSLServer>(certificate_.certificatePath.c_str(),
                                                              certificate_.keyPath.c_str()));
    } else {
      servers_.push_back(std::make_unique<httplib::Server>());
    }
    // The vector holds pointers, so this reference and the one in the thread stay valid when
    // another server is added.
    httplib::Server& server = *servers_.back();
    configure(server);
    // The system picks a free port, so tests running side by side don't collide. Only the port of
    // the latest server is kept.
    port_ = server.bind_to_any_port("127.0.0.1");
    threads_.emplace_back([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
    return server;
  }
  /// A loopback port that accepts and then resets every connection without a byte of answer.
  void ServeResets() {
    // Close-on-exec keeps the listener out of the game process started later.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    // The address was bound with port 0, so the port the system chose has to be read back.
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    threads_.emplace_back([this, listener] {
      // The timeout of 20 ms makes accept return without a client, so the loop gets to look at
      // stopping_. Without it the thread could block in accept and TearDown would wait for it
      // forever.
      timeval wait{0, 20000};
      ::setsockopt(listener, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      while (!stopping_) {
        const int client = ::accept(listener, nullptr, nullptr);
        // Usually just the timeout passing; the loop goes round and checks the flag again.
        if (client < 0) continue;
        // Lingering switched on with zero seconds makes close send a reset instead of an orderly
        // end of the connection.
        linger reset{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(client);
      }
      ::close(listener);
    });
  }

 public:
  /// A port nothing listens on.
  static int ClosedPort() {
    // Binding to port 0 obtains a free port number. The socket never listens and is closed again,
    // so a connection to that port is refused.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
  }

 protected:
  std::string Base(const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/config/";
  }

  /// The files of the data folder a run must leave whole: storage, cache, outbox.
  void ExpectDataFolderWhole() const {
    // With exceptions switched off, a parse failure yields a discarded value that is not an
    // object, so damaged text fails the check instead of throwing.
    const Json storage = Json::parse(ReadFile(Data() / kStorage), nullptr, false);
    EXPECT_TRUE(storage.is_object() && storage["idfv"].is_string() &&
                !storage["idfv"].get<std::string>().empty())
        << ReadFile(Data() / kStorage).substr(0, 200);
    // A planted cache stays until a network answer replaces it; the game only has to leave it alone.
    if (fs::is_regular_file(fs::symlink_status(Data() / kCacheName)) &&
        fs::file_size(Data() / kCacheName) < 1024) {
      // The link itself is examined, not its target, so a link to /dev/zero is passed over instead
      // of being read without end. The size limit leaves out the planted 4097 random bytes and the
      // 5 MiB file.
      EXPECT_TRUE(Json::parse(ReadFile(Data() / kCacheName), nullptr, false).is_object());
    }
    for (const std::string& line : Lines(ReadFile(Data() / kOutbox)))
      EXPECT_TRUE(Json::parse(line, nullptr, false).is_object()) << line.substr(0, 200);
    // A name containing ".tmp-" counts as the remains of an unfinished write.
    for (const auto& entry : fs::directory_iterator(Data()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }

  tests::TempFolder dir_{"faults"};
  int port_ = 0;
  // Atomic because server threads read it while TearDown sets it from the main thread.
  std::atomic<bool> stopping_{false};
  std::vector<std::unique_ptr<httplib::Server>> servers_;
  std::vector<std::thread> threads_;
  e2etest::SelfSignedCertificate certificate_;
};

// ---- Damaged and special files in the data folder ----

struct PlantedFile {
  std::string name;
  std::string file;    // which file of the data folder
  std::string plant;   // "fifo", "zero" (link to /dev/zero), "random", "oversized"
  std::string needle;  // what the one warning line says
};
// Test output then names the row instead of dumping the struct's bytes.
void PrintTo(const PlantedFile& c, std::ostream* os) { *os << c.name; }

// Crosses three files with four kinds of damage into twelve rows. Each name joins both, as in
// "CacheFifo", and becomes part of the test's name, so it has to be unique and free of spaces.
std::vector<PlantedFile> PlantedFiles() {
  struct Place {
    const char* label;
    const char* file;
    const char* damaged;  // the warning for random bytes
  };
  const Place places[] = {{"Storage", kStorage, "is damaged"},
                          {"Cache", kCacheName, "the cached configuration"},
                          {"Outbox", kOutbox, "line(s) that are not records"}};
  std::vector<PlantedFile> rows;
  for (const Place& place : places) {
    // The outbox is handled differently from the other two files, being moved aside or capped, so
    // its warnings have other texts.
    const bool outbox = std::string(place.file) == kOutbox;
    rows.push_back({std::string(place.label) + "Fifo", place.file, "fifo",
                    outbox ? "is not a regular file; moved aside" : "is not a regular file"});
    rows.push_back({std::string(place.label) + "LinkToDevZero", place.file, "zero",
                    outbox ? "is not a regular file; moved aside" : "is a symbolic link"});
    rows.push_back({std::string(place.label) + "RandomBytes", place.file, "random", place.damaged});
    rows.push_back({std::string(place.label) + "Oversized", place.file, "oversized",
                    outbox ? "over its cap" : "more than the"});
  }
  return rows;
}

class PlantedFileRun : public SdkFaultRun, public ::testing::WithParamInterface<PlantedFile> {};

TEST_P(PlantedFileRun, EndsReadyWithOneLineAndWholeFiles) {
  const PlantedFile& c = GetParam();
  const fs::path path = Data() / c.file;
  std::string original;
  if (c.plant == "fifo") {
    // Opening a pipe without a writer blocks a plain reader, so a careless open would show up as a
    // killed run.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  } else if (c.plant == "zero") {
    // Reading through this link never reaches an end, so a game that tried to load the whole file
    // would not finish.
    fs::create_symlink("/dev/zero", path);
  } else if (c.plant == "random") {
    // The fixed seed gives the same bytes each time, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i) original += char(random() % 256);
    original[0] = '\x93';  // never a "{"
    original += "\n";
    WriteFile(path, original);
  } else {
    // 5 << 20 is 5,242,880 bytes, all in one line without a newline.
    WriteFile(path, std::string(5u << 20, 'x'));
  }
  const RunResult run = Launch({});
  ASSERT_FALSE(run.killed) << "the run hung";
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_GE(run.DoneAt(), 0);
  // No server address is passed, and readiness is expected well before the network deadline that
  // the server tests allow for.
  EXPECT_LE(run.DoneAt(), 1.0);
  const auto warnings = run.Warnings();
  ASSERT_EQ(warnings.size(), 1u) << run.log;
  EXPECT_NE(warnings[0].find(c.needle), std::string::npos) << warnings[0];
  ExpectDataFolderWhole();
  if (c.file == kStorage && c.plant == "random") {
    // The damaged storage must be kept byte for byte under the new name while a fresh one takes
    // its place.
    EXPECT_EQ(ReadFile(Data() / "zarvek.json.bad"), original);
  }
  if (c.file == kCacheName) {
    // An unusable cache leaves the built-in configuration as the only source.
    EXPECT_EQ(run.ConfigSources(), std::vector<std::string>{"embedded"});
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedFileRun, ::testing::ValuesIn(PlantedFiles()),
                         [](const auto& c) { return c.param.name; });

// ---- What the configuration server answers ----

class ServerFaultRun;

struct ServerFault {
  const char* name;
  // Takes the fixture by reference, which is why that class is declared ahead of this struct: each
  // of the two mentions the other.
  std::function<void(ServerFaultRun&)> serve;  // sets up the server and the port
  const char* needle;                          // what the one line says
};
void PrintTo(const ServerFault& c, std::ostream* os) { *os << c.name; }

class ServerFaultRun : public SdkFaultRun, public ::testing::WithParamInterface<ServerFault> {
 public:
  // The rows' servers, reachable from the table.
  void Answer(int status, const std::string& body, const char* type = "application/json") {
    // Both lambdas copy their values because the handler runs long after Answer has returned. The
    // content type is copied as a bare pointer, so it has to be a literal or something else that
    // lives as long.
    Serve([=](httplib::Server& server) {
      server.Get(R"(/config/.*)", [=](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, type);
      });
    });
  }
  void Handle(httplib::Server::Handler handler) {
    // Capturing by reference is enough here, since Serve calls this lambda before it returns.
    Serve([&](httplib::Server& server) { server.Get(R"(/config/.*)", handler); });
  }
  void Resets() { ServeResets(); }
  std::atomic<bool>& stopping() { return stopping_; }
};

TEST_P(ServerFaultRun, EndsReadyInTimeOnTheCacheWhichStaysAsItWas) {
  WriteFile(Data() / kCacheName, kCachedConfig);
  // Has to come before Base() is called, because this step sets the port.
  GetParam().serve(*this);
  // 420 frames carry the run past the network deadline, so the rows whose server never finishes an
  // answer can still reach Done.
  const RunResult run = Launch({"--config-base", Base()}, 420);
  ASSERT_FALSE(run.killed) << "the run hung";
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_GE(run.DoneAt(), 0) << run.log;
  EXPECT_LE(run.DoneAt(), kDoneWithinSeconds);
  // Compared byte for byte: even a rewrite with the same meaning would fail.
  EXPECT_EQ(ReadFile(Data() / kCacheName), kCachedConfig);
  EXPECT_EQ(run.ConfigSources(), std::vector<std::string>{"cached"});
  EXPECT_EQ(run.LastSegment(), 5);
  const auto said = run.LinesWith("Zarvek:");
  // One line exactly: a silent failure and a repeated complaint are both errors.
  ASSERT_EQ(said.size(), 1u) << run.log;
  EXPECT_NE(said[0].find(GetParam().needle), std::string::npos) << said[0];
  EXPECT_TRUE(run.Warnings().size() <= 1) << run.log;
  ExpectDataFolderWhole();
}

// Sleeps in steps of 20 ms, so a wait of 200 ms takes ten of them and the flag is noticed within
// about one step. A single long sleep would hold up the joins in TearDown.
void WaitUnlessStopping(std::atomic<bool>& stopping, std::chrono::milliseconds total) {
  for (auto waited = 0ms; waited < total && !stopping; waited += 20ms) std::this_thread::sleep_for(20ms);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ServerFaultRun,
    ::testing::Values(
        ServerFault{
            "HtmlPage",
            [](ServerFaultRun& f) { f.Answer(200, "<html><body>Bad gateway</body></html>", "text/html"); },
            "does not start with"},
        ServerFault{"ServerError", [](ServerFaultRun& f) { f.Answer(500, kGoodAnswer); }, "HTTP status 500"},
        ServerFault{"Truncated",
                    [](ServerFaultRun& f) { f.Answer(200, std::string(kGoodAnswer).substr(0, 40)); },
                    "refused (not JSON)"},
        ServerFault{"Empty", [](ServerFaultRun& f) { f.Answer(200, ""); }, "the answer is empty"},
        ServerFault{"WrongTypes",
                    [](ServerFaultRun& f) {
                      // The segment has the wrong type as well, but the expected line names
                      // ads_places.
                      f.Answer(200, R"({"ads_places":{"place":"p"},"runtime":{"segment":"9"}})");
                    },
                    "ads_places is object, not a list"},
        ServerFault{"SlowDrip",
                    [](ServerFaultRun& f) {
                      // The flag belongs to the fixture, and TearDown joins the server threads
                      // before the fixture is destroyed, so the reference stays valid.
                      f.Handle([&stopping = f.stopping()](const httplib::Request&, httplib::Response& r) {
                        r.set_chunked_content_provider("application/json",
                                                       [&stopping](size_t, httplib::DataSink& sink) {
                                                         WaitUnlessStopping(stopping, 200ms);
                                                         // Two bytes every 200 ms keep the connection active,
                                                         // about 50 bytes in 5 s. A limit on silence alone
                                                         // would not end this answer; a limit on the whole
                                                         // request does. Returning false ends the response.
                                                         return !stopping && sink.write("{ ", 2);
                                                       });
                      });
                    },
                    "no configuration from the network within 5 s"},
        ServerFault{"Hang",
                    [](ServerFaultRun& f) {
                      f.Handle([&stopping = f.stopping()](const httplib::Request&, httplib::Response& r) {
                        // Three times the deadline of 5 s, so the answer cannot arrive in time;
                        // TearDown cuts the wait short.
                        WaitUnlessStopping(stopping, 15000ms);
                        r.set_content(kGoodAnswer, "application/json");
                      });
                    },
                    "no configuration from the network within 5 s"},
        ServerFault{"ConnectionReset", [](ServerFaultRun& f) { f.Resets(); }, "configuration request failed"},
        ServerFault{"RedirectToAnotherPort",
                    [](ServerFaultRun& f) {
                      // Nothing listens on the target port, so the redirect cannot lead to a
                      // configuration.
                      const std::string target =
                          "http://127.0.0.1:" + std::to_string(SdkFaultRun::ClosedPort()) + "/config/";
                      f.Handle([target](const httplib::Request&, httplib::Response& r) {
                        r.set_redirect(target + "x", 302);
                      });
                    },
                    "configuration request failed"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(SdkFaultRun, ASelfSignedTlsServerIsNeverTrusted) {
  WriteFile(Data() / kCacheName, kCachedConfig);
  // Counts the requests that reach the handler. Zero at the end shows that the connection was
  // given up during the TLS handshake, before any request was sent.
  std::atomic<int> requests{0};
  Serve(
      [&](httplib::Server& server) {
        server.Get(R"(/config/.*)", [&](const httplib::Request&, httplib::Response& response) {
          ++requests;
          response.set_content(kGoodAnswer, "application/json");
        });
      },
      /*tls=*/true);
  // The scheme is https although the certificate is signed by nobody but itself, so verification
  // has to fail.
  const RunResult run = Launch({"--config-base", Base("https")}, 420);
  ASSERT_FALSE(run.killed);
  EXPECT_EQ(run.exitCode, 0) << run.log;
  EXPECT_LE(run.DoneAt(), kDoneWithinSeconds);
  EXPECT_GE(run.DoneAt(), 0);
  EXPECT_EQ(requests, 0);
  EXPECT_EQ(ReadFile(Data() / kCacheName), kCachedConfig);
  const auto said = run.LinesWith("Zarvek:");
  ASSERT_EQ(said.size(), 1u) << run.log;
  EXPECT_NE(said[0].find("configuration request failed"), std::string::npos) << said[0];
}

TEST_F(SdkFaultRun, AGoodAnswerReplacesTheCacheAndPlainHttpElsewhereIsRefused) {
  WriteFile(Data() / kCacheName, kCachedConfig);
  Serve([](httplib::Server& server) {
    server.Get(R"(/config/.*)", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kGoodAnswer, "application/json");
    });
  });
  const RunResult good = Launch({"--config-base", Base()}, 120);
  EXPECT_EQ(good.exitCode, 0);
  // The cache holds the answer exactly as it was sent, not a version written out again.
  EXPECT_EQ(ReadFile(Data() / kCacheName), kGoodAnswer);
  EXPECT_EQ(good.LastSegment(), 9);

  // Names under .invalid never resolve. Both addresses are plain http to a host other than
  // loopback, so one refusal is expected for each, and Done comes early because there is no
  // network answer to wait for.
  const RunResult refused = Launch(
      {"--config-base", "http://cfg.invalid/config/", "--collector-base", "http://collector.invalid/"}, 120);
  EXPECT_EQ(refused.exitCode, 0);
  EXPECT_LE(refused.DoneAt(), 1.0);
  EXPECT_EQ(refused.LinesWith("is refused (https only").size(), 2u) << refused.log;
  EXPECT_EQ(ReadFile(Data() / kCacheName), kGoodAnswer);
}

TEST_F(SdkFaultRun, WithoutAnyHomeTheGameRefusesToStartAndWritesNothingHere) {
  // No HOME, no XDG folder, and a user the password database does not know.
  const fs::path cwd = dir_ / "cwd";
  fs::create_directories(cwd);
  // env -i clears the environment and setpriv switches to a user id without an account, which
  // leaves the game no source for a home folder. The outer shell opens the stderr file before the
  // user changes.
  const std::string command =
      "cd " + cwd.string() + " && env -i setpriv --reuid=54321 --regid=54321 --clear-groups " +
      tests::GameLaunch::DefaultExecutable() + " --headless --frames 10 2>" + (dir_ / "stderr.txt").string();
  if (::getuid() != 0 || std::system("command -v setpriv >/dev/null") != 0)
    GTEST_SKIP() << "needs root and setpriv to run as a user without a home";
  // The other user must be able to enter and write here. Otherwise an empty folder at the end
  // would only show that writing was impossible, not that the game refrained from it.
  fs::permissions(dir_.path(), fs::perms::all);
  fs::permissions(cwd, fs::perms::all);
  const int status = std::system(command.c_str());
  // 126, 127: the build folder is private to its owner, so the other user cannot run the game at all.
  if (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127)
    GTEST_SKIP() << "the build is not reachable by another user";
  // 2 is also the code the game gives for arguments it refuses.
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(ReadFile(dir_ / "stderr.txt").find("pass --data-dir DIR"), std::string::npos)
      << ReadFile(dir_ / "stderr.txt");
  EXPECT_TRUE(fs::is_empty(cwd));
}

// ---- kill -9 during writes ----

TEST_F(SdkFaultRun, KillNineDuringWritesNeverLeavesAnUnparsableFileNorLosesTheDeviceId) {
  // Atomic because the server may run its handlers on several threads.
  std::atomic<int> answers{0};
  Serve([&](httplib::Server& server) {
    server.Get(R"(/config/.*)", [&](const httplib::Request&, httplib::Response& response) {
      // A new text every time, so every run rewrites the cache.
      response.set_content(
          R"({"runtime":{"timestamp":)" + std::to_string(++answers) + R"(,"segment":1},"game_settings":{}})",
          "application/json");
    });
  });
  // The frame count is far beyond what a run reaches before it is killed, so the kill and not a
  // normal end stops it.
  const tests::GameLaunch game = Game({"--config-base", Base()}, 100000);
  std::mt19937 random(20261224);
  // Set from the first storage file found after a kill; later kills and the final run must show
  // the same id.
  std::string deviceId;
  size_t records = 0;
  constexpr int kKills = 30;
  for (int i = 0; i < kKills; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    // The trace is flushed line by line, and the writes sit among its first two dozen lines: dying
    // after a random one of them, plus a random fraction of a millisecond, lands in the writes
    // however slow the machine is.
    const pid_t pid = tests::StartGame(game);
    ASSERT_GT(pid, 0);
    // Gives 1 to 24 lines. The ten seconds below bound the wait if the trace never grows that
    // long.
    const size_t dieAfter = 1 + random() % 24;
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (Lines(ReadFile(dir_ / "trace.jsonl")).size() < dieAfter &&
           std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(200us);
    // Adds 0 to 1999 microseconds, so that the kill does not always fall right after a flushed
    // line.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // An early kill may come before the first save, so a missing file is accepted and only a
    // broken one fails.
    if (fs::exists(Data() / kStorage)) {
      const Json storage = Json::parse(ReadFile(Data() / kStorage), nullptr, false);
      ASSERT_TRUE(storage.is_object()) << ReadFile(Data() / kStorage);
      const std::string id = storage["idfv"];
      if (deviceId.empty()) deviceId = id;
      EXPECT_EQ(id, deviceId);
    }
    if (fs::exists(Data() / kCacheName)) {
      EXPECT_TRUE(Json::parse(ReadFile(Data() / kCacheName), nullptr, false).is_object());
    }
    // A kill may tear the record being appended, never an earlier one.
    const std::vector<std::string> lines = Lines(ReadFile(Data() / kOutbox));
    // With seven lines of which the last is torn, six count as complete. The loop demands that
    // every line but the last one parses.
    size_t complete = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
      const bool parses = Json::parse(lines[l], nullptr, false).is_object();
      complete += parses;
      if (l + 1 < lines.size()) {
        EXPECT_TRUE(parses) << lines[l];
      }
    }
    // The number of whole records may not fall from one kill to the next, which would mean that
    // saved events were lost.
    EXPECT_GE(complete, records);
    records = complete;
  }
  EXPECT_FALSE(deviceId.empty()) << "no run got as far as saving its storage";
  // An undisturbed run over what the kills left behind: it has to become ready, and afterwards
  // even the last outbox line must parse, which was not demanded inside the loop.
  const RunResult last = Launch({"--config-base", Base()}, 120);
  EXPECT_EQ(last.exitCode, 0);
  EXPECT_GE(last.DoneAt(), 0);
  ExpectDataFolderWhole();
  EXPECT_EQ(Json::parse(ReadFile(Data() / kStorage))["idfv"], deviceId);
  EXPECT_GE(Lines(ReadFile(Data() / kOutbox)).size(), records);
}

}  // namespace
