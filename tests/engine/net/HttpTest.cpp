/*
 * Drives the engine's Http client against real httplib servers on loopback, and checks UrlEncode
 * with a table. A test builds a request with one of the small helpers, Http::Send returns an id
 * for it, and Await polls that id until the answer arrives. The fixture runs a server on its own
 * thread for each test and shares two atomics with the handlers. Http is used through static
 * functions, so the fixture and the HTTPS test both call Http::Shutdown before they stop their
 * server and join its thread.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Http.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Waits in real time: the worker thread does not run on the engine's clock.
HttpResponse Await(uint64_t id, std::chrono::milliseconds limit = 5000ms) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    // An empty poll means no answer so far. A cancelled id stays empty too, so waiting for one
    // would use up the whole limit.
    if (auto response = Http::Poll(id)) return *response;
    std::this_thread::sleep_for(2ms);
  }
  // Records the failure without leaving the test, because a fatal assertion cannot be used in a
  // function that returns a value. The caller goes on with a default response.
  ADD_FAILURE() << "no response within " << limit.count() << " ms";
  return {};
}

HttpResponse Fetch(HttpRequest request) { return Await(Http::Send(std::move(request))); }

HttpRequest Request(std::string url, std::string method = "GET") {
  HttpRequest request;
  request.url = std::move(url);
  request.method = std::move(method);
  return request;
}

HttpRequest Capped(std::string url, size_t maxBodyBytes) {
  HttpRequest request = Request(std::move(url));
  request.maxBodyBytes = maxBodyBytes;
  return request;
}

HttpRequest WithTimeout(std::string url, double totalSeconds) {
  HttpRequest request = Request(std::move(url));
  request.totalTimeoutSeconds = totalSeconds;
  return request;
}

// httplib's stop() only acts on a server that is already running, so a test that ended before this
// point could leave join() waiting forever.
void WaitUntilRunning(httplib::Server& server) {
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
}

// A loopback server on a free port; its slow route waits until the test lets it go, so that
// stopping the server never waits for a sleeping handler.
class HttpTest : public ::testing::Test {
 protected:
  // The routes are registered before the listening thread starts, so the route table does not
  // change while requests are served.
  void SetUp() override {
    server_.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hello " + req.get_param_value("name"), "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("nope", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the wait, so a test can tell that its request has reached the handler and
      // is being held there.
      ++slowStarted_;
      while (!release_) std::this_thread::sleep_for(5ms);
      res.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // 100000 bytes, which lies between the two caps used by the tests: over 1000 and under
      // 200000.
      res.set_content(std::string(100000, 'x'), "text/plain");
    });
    // No Content-Length: the cap has to hold while the body streams in.
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string chunk(4096, 'y');
        // 25 chunks of 4096 bytes make 102400, again over the small cap and under the large one.
        for (int i = 0; i < 25; ++i) sink.write(chunk.data(), chunk.size());
        sink.done();
        return true;
      });
    });
    // The connection drops half way, as a phone going into a tunnel.
    server_.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("video/mp4", [](size_t offset, httplib::DataSink& sink) {
        // The first call has offset 0 and sends 4096 bytes. The second has offset 4096 and returns
        // false, so httplib drops the connection without the closing chunk and the client can tell
        // that the body is incomplete.
        if (offset > 0) return false;
        const std::string chunk(4096, 'z');
        sink.write(chunk.data(), chunk.size());
        return true;
      });
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server_.Get("/to-ok",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok?name=again"); });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Joins the header and the body with a bar, so one comparison in the test covers both.
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    // Binding is separate from listening so that port_ is set, and checked, before the thread
    // exists. A failed bind gives a negative value.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    WaitUntilRunning(server_);
  }
  void TearDown() override {
    // Order matters here. The slow handler must be let go first, since the server waits for its
    // running handlers when it ends. The join comes last because listen_after_bind() returns only
    // after stop().
    release_ = true;
    Http::Shutdown();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> release_{false};
  std::atomic<int> slowStarted_{0};
};

TEST_F(HttpTest, GetReturnsStatusAndBody) {
  // The name travels as "a%20b%26c". A bare "&" would end the parameter and the server would greet
  // only "a b".
  const HttpResponse response = Fetch(Request(Url("/ok?name=" + UrlEncode("a b&c"))));
  EXPECT_TRUE(response.IsSuccess()) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello a b&c");
}

TEST_F(HttpTest, ErrorStatusIsAnAnswerButNoSuccess) {
  const HttpResponse response = Fetch(Request(Url("/missing")));
  EXPECT_TRUE(response.transportOk);
  EXPECT_FALSE(response.IsSuccess());
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(response.body, "nope");
}

TEST_F(HttpTest, PostSendsBodyAndHeaders) {
  HttpRequest request = Request(Url("/echo"), "POST");
  request.body = "{\"a\":1}";
  request.headers = {{"Content-Type", "application/json"}};
  const HttpResponse response = Fetch(request);
  EXPECT_TRUE(response.IsSuccess()) << response.error;
  EXPECT_EQ(response.body, "application/json|{\"a\":1}");
}

TEST_F(HttpTest, RedirectsAreFollowedOnTheWebOnly) {
  EXPECT_EQ(Fetch(Request(Url("/to-ok"))).body, "hello again");
  const HttpResponse toFile = Fetch(Request(Url("/to-file")));
  // The refused redirect counts as a transport failure; the 302 itself is not handed back as an
  // answer.
  EXPECT_FALSE(toFile.transportOk);
  EXPECT_TRUE(toFile.body.empty());
}

TEST_F(HttpTest, RedirectsCanBeSwitchedOff) {
  HttpRequest request = Request(Url("/to-ok"));
  request.followRedirects = false;
  const HttpResponse response = Fetch(request);
  EXPECT_TRUE(response.transportOk) << response.error;
  // With following off, the 302 is the final answer and the text of /ok must not show up in the
  // body.
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(response.body.find("hello"), std::string::npos);
}

TEST_F(HttpTest, DownloadsAppearUnderTheirNameOnlyWhenComplete) {
  const tests::TempFolder folder("download");
  const std::string file = (folder / "creative.mp4").string();
  struct Case {
    const char* path;
    size_t cap;
    double timeout;
    bool kept;
  };
  // One download that fits, then one failure of each kind: a declared length over the cap, a
  // streamed body over the cap, an error status, a dropped connection and a timeout.
  for (const Case& c : {Case{"/big", 200000, 10, true}, Case{"/big", 1000, 10, false},
                        Case{"/big-chunked", 1000, 10, false}, Case{"/missing", 200000, 10, false},
                        Case{"/cut", 200000, 10, false}, Case{"/slow", 200000, 0.2, false}}) {
    SCOPED_TRACE(std::string(c.path) + " cap " + std::to_string(c.cap));
    // Clears the file kept by an earlier case, so the existence check below speaks for this case
    // alone. Removing a file that is not there is no error.
    std::filesystem::remove(file);
    HttpRequest request = Capped(Url(c.path), c.cap);
    request.totalTimeoutSeconds = c.timeout;
    request.saveTo = file;
    const HttpResponse response = Fetch(request);
    EXPECT_EQ(response.IsSuccess(), c.kept) << response.error;
    // With saveTo set, the body stays empty in failures as well, even for the "nope" of the 404.
    EXPECT_TRUE(response.body.empty());
    EXPECT_EQ(std::filesystem::exists(file), c.kept);
    // The temporary name must be gone after success and failure alike.
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    if (c.kept) {
      EXPECT_EQ(std::filesystem::file_size(file), 100000u);
    }
  }
  // A failed download leaves what was there before untouched.
  std::FILE* old = std::fopen(file.c_str(), "w");
  std::fputs("old", old);
  std::fclose(old);
  HttpRequest cut = Request(Url("/cut"));
  cut.saveTo = file;
  EXPECT_FALSE(Fetch(cut).IsSuccess());
  // Still the three bytes of "old", although /cut delivered 4096 bytes before it dropped.
  EXPECT_EQ(std::filesystem::file_size(file), 3u);
  HttpRequest nowhere = Request(Url("/big"));
  nowhere.saveTo = (folder / "no-such-folder" / "x.mp4").string();
  EXPECT_NE(Fetch(nowhere).error.find("cannot write"), std::string::npos);
}

TEST_F(HttpTest, ADownloadIsPrivateAndNeverWritesThroughALinkAtItsTemporaryName) {
  const tests::TempFolder folder("download-link");
  const std::string file = (folder / "creative.mp4").string();
  const std::string secret = (folder / "secret").string();
  std::FILE* out = std::fopen(secret.c_str(), "w");
  std::fputs("secret", out);
  std::fclose(out);
  // The link sits where the download puts its temporary file. Writing through it would replace the
  // 6 bytes of the target with 100000.
  std::filesystem::create_symlink(secret, file + ".part");
  // With no umask the file's mode is exactly what the client asked for. Under a umask of 077, a
  // file requested as 0666 would end up as 0600 and pass the check below unnoticed. The umask
  // belongs to the whole process, so it is put back right after the fetch.
  const mode_t previous = ::umask(0);
  HttpRequest request = Capped(Url("/big"), 200000);
  request.saveTo = file;
  const HttpResponse response = Fetch(request);
  ::umask(previous);
  EXPECT_TRUE(response.IsSuccess()) << response.error;
  EXPECT_EQ(std::filesystem::file_size(secret), 6u);
  EXPECT_EQ(std::filesystem::file_size(file), 100000u);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(HttpTest, TotalTimeoutEndsASlowAnswer) {
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse response = Fetch(WithTimeout(Url("/slow"), 0.2));
  EXPECT_FALSE(response.transportOk);
  EXPECT_FALSE(response.error.empty());
  // release_ is still false, so the handler cannot answer during the test. Three seconds is also
  // less than Await's own limit of five, so giving up there would not pass as a timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(HttpTest, BodyCapRefusesLargerAnswers) {
  for (const char* path : {"/big", "/big-chunked"}) {
    SCOPED_TRACE(path);
    const HttpResponse capped = Fetch(Capped(Url(path), 1000));
    EXPECT_FALSE(capped.transportOk);
    EXPECT_TRUE(capped.body.empty());
    EXPECT_NE(capped.error.find("larger than 1000"), std::string::npos) << capped.error;
    // The same path succeeds under a larger cap, which shows that the cap caused the refusal
    // above.
    EXPECT_TRUE(Fetch(Capped(Url(path), 200000)).IsSuccess());
  }
}

TEST_F(HttpTest, RefusedRequestsFailAtOnceWithoutTheNetwork) {
  std::vector<HttpRequest> refused;
  for (const char* url :
       {"", "file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "127.0.0.1/ok",
        "//127.0.0.1/ok", "http://", "http://exa mple.com/", "http://127.0.0.1:99999/"})
    refused.push_back(Request(url));
  refused.push_back(Request(Url("/ok"), "DELETE"));
  refused.push_back(Request(Url("/ok")));
  // The CR LF in the value would end the header line and smuggle in a second header.
  refused.back().headers = {{"X-A", "1\r\nX-Injected: 2"}};
  for (const HttpRequest& request : refused) {
    SCOPED_TRACE(request.url + " " + request.method);
    const auto response = Http::Poll(Http::Send(request));  // no waiting: ready at once
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->transportOk);
    EXPECT_FALSE(response->error.empty());
  }
}

TEST_F(HttpTest, SchemeIsCaseInsensitive) {
  std::string url = Url("/ok");
  url.replace(0, 4, "HTTP");
  EXPECT_TRUE(Fetch(Request(url)).IsSuccess());
}

TEST_F(HttpTest, CancelledRequestsNeverAnswerAndFreeTheWorker) {
  // The 30 second timeout is far beyond the limits of this test, so only the cancellation can free
  // the worker in time.
  const uint64_t running = Http::Send(WithTimeout(Url("/slow"), 30));
  const uint64_t queued = Http::Send(Request(Url("/ok?name=queued")));
  while (slowStarted_ == 0) std::this_thread::sleep_for(2ms);
  // The queued request is cancelled while the slow one still occupies the worker; the other way
  // round it could start in between.
  Http::Cancel(queued);
  Http::Cancel(running);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Fetch(Request(Url("/ok?name=next"))).body, "hello next");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);  // the slow one did not hold the worker
  EXPECT_FALSE(Http::Poll(running).has_value());
  EXPECT_FALSE(Http::Poll(queued).has_value());
  Http::Cancel(12345678);  // unknown: ignored
}

TEST_F(HttpTest, ConnectionRefusedIsATransportError) {
  // A port that was free a moment ago and has nobody listening.
  const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zero-initialised, so the port is 0 and the system picks a free one, which getsockname then
  // reports.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int port = ntohs(address.sin_port);
  ::close(socketFd);
  const HttpResponse response = Fetch(Request("http://127.0.0.1:" + std::to_string(port) + "/"));
  EXPECT_FALSE(response.transportOk);
  EXPECT_FALSE(response.error.empty());
}

// A certificate signed by nobody we trust: the request must fail rather than talk to it.
TEST(HttpsTest, UntrustedCertificateIsRefused) {
  const tests::TempFolder dir("https");
  const std::string certPath = (dir / "cert.pem").string(), keyPath = (dir / "key.pem").string();
  {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead, so expiry cannot be the reason for the refusal.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same and the certificate is signed with its own key, so no
    // trusted authority stands behind it.
    X509_set_issuer_name(cert, name);
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
    FILE* certFile = std::fopen(certPath.c_str(), "w");
    FILE* keyFile = std::fopen(keyPath.c_str(), "w");
    PEM_write_X509(certFile, cert);
    PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr);
    // Closing flushes the PEM text to disk, which has to happen before SSLServer loads both files.
    std::fclose(certFile);
    std::fclose(keyFile);
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  httplib::SSLServer server(certPath.c_str(), keyPath.c_str());
  ASSERT_TRUE(server.is_valid());
  std::atomic<int> served{0};
  server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content("secret", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  WaitUntilRunning(server);

  const HttpResponse response = Fetch(Request("https://127.0.0.1:" + std::to_string(port) + "/"));
  EXPECT_FALSE(response.transportOk);
  EXPECT_TRUE(response.body.empty());
  // The handler never ran, so the client gave up before any request reached it.
  EXPECT_EQ(served, 0);

  Http::Shutdown();
  server.stop();
  thread.join();
}

// Each byte is encoded on its own as "%" and two uppercase hex digits, so the two UTF-8 bytes of
// "ü" give "%C3%BC". The case with a NUL passes its length explicitly, since the string would
// otherwise end before it.
TEST(UrlEncodeTest, KeepsUnreservedAndEncodesEveryOtherByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"k=v&x=y", "k%3Dv%26x%3Dy"},
      {"/?#+%", "%2F%3F%23%2B%25"},
      {"ü", "%C3%BC"},
      {std::string("\0\n", 2), "%00%0A"},
  };
  for (const auto& [raw, encoded] : cases) EXPECT_EQ(UrlEncode(raw), encoded) << raw;
}

}  // namespace
}  // namespace engine
