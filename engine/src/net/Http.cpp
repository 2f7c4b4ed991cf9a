#include "engine/net/Http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace engine {

namespace {

// Everything a remote answer could redirect us to must stay on the web: no file:, no ftp:, no smb:.
constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 5;

struct Job {
  uint64_t id = 0;
  HttpRequest request;
};

// Shared between the main thread and the one worker; every field is guarded by `mutex` except the
// atomics, which the transfer callbacks read without taking the lock.
struct State {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  std::map<uint64_t, HttpResponse> done;
  std::set<uint64_t> cancelled;
  std::thread worker;
  bool stopping = false;
  uint64_t nextId = 1;
  std::atomic<uint64_t> currentId{0};
  std::atomic<bool> abortCurrent{false};

  // A worker still running at process exit would terminate the program when its thread object
  // dies; the current transfer is aborted through the progress callback instead.
  ~State() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      abortCurrent = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
  }
};

State& TheState() {
  static State state;
  return state;
}

std::string Lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Refuses, before any transfer, what must never reach the network library: empty, relative or
// malformed addresses (spaces, bad ports), other schemes, unknown methods. Parsing goes through the
// library's own URL parser so that what we check is exactly what it would fetch. Returns the
// reason, or empty when the request may go.
std::string Refusal(const HttpRequest& request) {
  if (request.url.empty()) return "empty url (no network configured)";
  if (request.method != "GET" && request.method != "POST") return "method not allowed: " + request.method;
  for (const auto& [name, value] : request.headers)
    if ((name + value).find_first_of("\r\n") != std::string::npos || name.find(':') != std::string::npos)
      return "malformed header: " + name;
  CURLU* url = curl_url();
  if (!url) return "cannot parse the url";
  std::string reason;
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl_url_set(url, CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK) {
    reason = "malformed url";
  } else if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
    reason = "url without a scheme";
  } else if (const std::string name = Lowercase(scheme); name != "http" && name != "https") {
    reason = "scheme not allowed: " + name;
  } else if (curl_url_get(url, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
    reason = "url without a host";
  }
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(url);
  return reason;
}

struct Transfer {
  std::string body;
  std::FILE* file = nullptr;  // set when the body goes to a file
  size_t received = 0;
  size_t maxBodyBytes = 0;
  bool tooLarge = false;
  bool writeFailed = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->received + bytes > transfer->maxBodyBytes) {
    transfer->tooLarge = true;
    return 0;  // anything other than `bytes` aborts the transfer
  }
  transfer->received += bytes;
  if (!transfer->file) {
    transfer->body.append(data, bytes);
    return bytes;
  }
  if (std::fwrite(data, 1, bytes, transfer->file) != bytes) {
    transfer->writeFailed = true;
    return 0;
  }
  return bytes;
}

// A download is complete only once its bytes are on the disk under the final name; until then
// it lives as ".part", which every other outcome removes.
bool FinishFile(Transfer& transfer, const std::string& partPath, const std::string& finalPath, bool keep) {
  bool ok = keep && !transfer.writeFailed;
  if (std::fflush(transfer.file) != 0) ok = false;
  if (ok && ::fsync(::fileno(transfer.file)) != 0) ok = false;
  if (std::fclose(transfer.file) != 0) ok = false;
  transfer.file = nullptr;
  if (ok && std::rename(partPath.c_str(), finalPath.c_str()) == 0) return true;
  std::remove(partPath.c_str());
  return false;
}

// Called by the library about once a second or more often, also while connecting, which is what
// makes Cancel and Shutdown quick.
int OnProgress(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

long Milliseconds(double seconds) {
  if (!(seconds > 0)) return 1;  // curl reads 0 as "no limit"; a zero budget must not mean forever
  return static_cast<long>(std::min(seconds * 1000.0, 86400000.0));
}

// A download's temporary, private whatever the umask, and never opened through a link planted at
// its name: what stands there is a leftover (or a plant) and goes; the new one is created afresh.
std::FILE* OpenPartFile(const std::string& partPath) {
  ::unlink(partPath.c_str());
  const int fd = ::open(partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  ::fchmod(fd, 0600);
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) ::close(fd);
  return file;
}

// The transfer's rules: which protocols, redirects, TLS checks, time limits and size cap.
void SetTransferRules(CURL* curl, const HttpRequest& request) {
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  // A secure request stays secure: a redirect may not take it down to plain http.
  const bool secure = request.url.size() > 8 && curl_strnequal(request.url.c_str(), "https://", 8);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : kAllowedProtocols);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from the resolver on a worker thread
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(request.totalTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
}

// Where the answer goes and how the transfer can be aborted.
void SetCallbacks(CURL* curl, Transfer& transfer, std::atomic<bool>& abort, char* errorText) {
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort);
}

// The method, headers and body. The returned list lives until the transfer is done.
curl_slist* SetRequest(CURL* curl, const HttpRequest& request) {
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
  }
  return headers;
}

// What the transfer came to, in the words a log line can use.
HttpResponse ResponseOf(CURLcode code, CURL* curl, Transfer& transfer, const HttpRequest& request,
                        const std::string& partPath, const char* errorText) {
  HttpResponse response;
  if (code == CURLE_OK) {
    response.transportOk = true;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
  } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = "answer larger than " + std::to_string(request.maxBodyBytes) + " bytes";
  } else if (transfer.writeFailed) {
    response.error = "cannot write " + partPath;
  } else {
    response.error = *errorText ? errorText : curl_easy_strerror(code);
  }
  return response;
}

HttpResponse Perform(const HttpRequest& request, std::atomic<bool>& abort) {
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "cannot create a transfer";
    return response;
  }
  Transfer transfer;
  transfer.maxBodyBytes = request.maxBodyBytes;
  const std::string partPath = request.saveTo.empty() ? "" : request.saveTo + ".part";
  if (!partPath.empty() && !(transfer.file = OpenPartFile(partPath))) {
    curl_easy_cleanup(curl);
    response.error = "cannot write " + partPath;
    return response;
  }
  char errorText[CURL_ERROR_SIZE] = "";
  SetTransferRules(curl, request);
  SetCallbacks(curl, transfer, abort, errorText);
  curl_slist* headers = SetRequest(curl, request);
  response = ResponseOf(curl_easy_perform(curl), curl, transfer, request, partPath, errorText);
  if (transfer.file) {
    const bool complete = response.IsSuccess();
    if (!FinishFile(transfer, partPath, request.saveTo, complete) && complete) {
      response.transportOk = false;
      response.error = "cannot write " + request.saveTo;
    }
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

void WorkerLoop() {
  State& state = TheState();
  std::unique_lock lock(state.mutex);
  while (true) {
    state.wake.wait(lock, [&] { return state.stopping || !state.queue.empty(); });
    if (state.stopping) return;
    Job job = std::move(state.queue.front());
    state.queue.pop_front();
    state.currentId = job.id;
    state.abortCurrent = false;
    lock.unlock();
    HttpResponse response = Perform(job.request, state.abortCurrent);
    lock.lock();
    state.currentId = 0;
    if (state.cancelled.erase(job.id) == 0 && !state.stopping) state.done[job.id] = std::move(response);
  }
}

}  // namespace

uint64_t Http::Send(HttpRequest request) {
  // The library first: its exit-time cleanup then runs after the state's destructor has stopped the
  // worker, so the worker's TLS state is freed by the library and not left behind.
  InitCurlOnce();
  State& state = TheState();
  std::string refusal = Refusal(request);
  std::lock_guard lock(state.mutex);
  const uint64_t id = state.nextId++;
  if (!refusal.empty()) {
    HttpResponse response;
    response.error = std::move(refusal);
    state.done[id] = std::move(response);
    return id;
  }
  if (!state.worker.joinable()) {
    state.stopping = false;
    state.worker = std::thread(WorkerLoop);
  }
  state.queue.push_back({id, std::move(request)});
  state.wake.notify_one();
  return id;
}

std::optional<HttpResponse> Http::Poll(uint64_t id) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  const auto it = state.done.find(id);
  if (it == state.done.end()) return std::nullopt;
  HttpResponse response = std::move(it->second);
  state.done.erase(it);
  return response;
}

void Http::Cancel(uint64_t id) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  if (state.done.erase(id) != 0) return;
  const auto queued =
      std::find_if(state.queue.begin(), state.queue.end(), [&](const Job& job) { return job.id == id; });
  if (queued != state.queue.end()) {
    state.queue.erase(queued);
    return;
  }
  if (state.currentId == id) {
    state.cancelled.insert(id);
    state.abortCurrent = true;
  }
}

void Http::Shutdown() {
  State& state = TheState();
  {
    std::lock_guard lock(state.mutex);
    if (!state.worker.joinable()) return;
    state.stopping = true;
    state.abortCurrent = true;
    state.wake.notify_all();
  }
  state.worker.join();
  std::lock_guard lock(state.mutex);
  state.queue.clear();
  state.cancelled.clear();
  state.done.clear();
  state.stopping = false;
}

}  // namespace engine
