// HTTP on the browser's fetch: the page has no threads, so the browser runs the exchange and hands
// the answer back between frames. Requests still run one at a time in the order they were sent, as
// the desktop's single worker runs them.
#include "engine/net/Http.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {

namespace {

struct Job {
  uint64_t id = 0;
  HttpRequest request;
};

struct State {
  std::deque<Job> queue;
  std::map<uint64_t, HttpResponse> done;
  std::set<uint64_t> cancelled;
  uint64_t nextId = 1;
  uint64_t currentId = 0;
  std::string currentSaveTo;
};

State& TheState() {
  static State state;
  return state;
}

void StartNext();

}  // namespace

}  // namespace engine

// The browser's half: checks the address with the browser's own URL parser (what it checks is what
// fetch would fetch), runs the exchange under a time limit and reports back through
// thrustercup_http_done. Cross-origin answers need the server's CORS headers; without them the
// browser reports a transport failure, which is what the game takes for "offline".
// clang-format off
EM_JS(int, thrustercup_http_refusal, (const char* url), {
  try {
    const u = new URL(UTF8ToString(url));
    if (u.protocol !== "http:" && u.protocol !== "https:") return 1;
    if (!u.hostname) return 2;
    return 0;
  } catch (e) {
    return 3;
  }
});

EM_JS(void, thrustercup_http_start, (double id, const char* url, const char* method, const char* body, int bodyLength,
                                     const char* headers, double timeoutMs, double maxBytes, int follow), {
  const request = {
    method: UTF8ToString(method),
    headers: JSON.parse(UTF8ToString(headers)),
    redirect: follow ? "follow" : "manual",
    cache: "no-store",
    credentials: "omit",
  };
  if (request.method === "POST") request.body = HEAPU8.slice(body, body + bodyLength);
  const abort = new AbortController();
  request.signal = abort.signal;
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  Module.thrustercupHttpAborts = Module.thrustercupHttpAborts || {};
  Module.thrustercupHttpAborts[id] = abort;
  const finish = (ok, status, bytes, error) => {
    clearTimeout(timer);
    delete Module.thrustercupHttpAborts[id];
    let pointer = 0;
    if (bytes && bytes.length) {
      pointer = _malloc(bytes.length);
      HEAPU8.set(bytes, pointer);
    }
    const errorText = error ? String(error) : "";
    const errorLength = lengthBytesUTF8(errorText) + 1;
    const errorPointer = _malloc(errorLength);
    stringToUTF8(errorText, errorPointer, errorLength);
    _thrustercup_http_done(id, ok, status, pointer, bytes ? bytes.length : 0, errorPointer);
  };
  fetch(UTF8ToString(url), request).then(async (response) => {
    // A redirect left unfollowed: the browser hides its status and target, so it reads as "a 3xx".
    if (response.type === "opaqueredirect") return finish(1, 300, null, "");
    const length = Number(response.headers.get("Content-Length") || "0");
    if (length > maxBytes) {
      abort.abort();
      return finish(0, 0, null, "answer larger than " + maxBytes + " bytes");
    }
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length > maxBytes) return finish(0, 0, null, "answer larger than " + maxBytes + " bytes");
    finish(1, response.status, bytes, "");
  }).catch((error) => {
    finish(0, 0, null, abort.signal.aborted ? "timed out or cancelled" : (error && error.message) || "network error");
  });
});

EM_JS(void, thrustercup_http_abort, (double id), {
  const aborts = Module.thrustercupHttpAborts || {};
  if (aborts[id]) aborts[id].abort();
});
// clang-format on

namespace engine {

namespace {

// Refuses what must never reach the network, before any exchange (the desktop client's rules).
std::string Refusal(const HttpRequest& request) {
  if (request.url.empty()) return "empty url (no network configured)";
  if (request.method != "GET" && request.method != "POST") return "method not allowed: " + request.method;
  for (const auto& [name, value] : request.headers)
    if ((name + value).find_first_of("\r\n") != std::string::npos || name.find(':') != std::string::npos)
      return "malformed header: " + name;
  switch (thrustercup_http_refusal(request.url.c_str())) {
    case 0:
      return "";
    case 1:
      return "scheme not allowed";
    case 2:
      return "url without a host";
    default:
      return "malformed url";
  }
}

// A download appears under its name only once complete: written as ".part", then renamed.
bool SaveFile(const std::string& path, const std::string& bytes) {
  const std::string part = path + ".part";
  std::FILE* file = std::fopen(part.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0) ok = false;
  if (ok && std::rename(part.c_str(), path.c_str()) == 0) return true;
  std::remove(part.c_str());
  return false;
}

void StartNext() {
  State& state = TheState();
  if (state.currentId != 0 || state.queue.empty()) return;
  Job job = std::move(state.queue.front());
  state.queue.pop_front();
  state.currentId = job.id;
  state.currentSaveTo = job.request.saveTo;
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : job.request.headers) headers[name] = value;
  // The browser gives no separate connect phase to time: the whole exchange has the larger budget.
  const double seconds =
      std::max({job.request.totalTimeoutSeconds, job.request.connectTimeoutSeconds, 0.001});
  thrustercup_http_start(double(job.id), job.request.url.c_str(), job.request.method.c_str(),
                         job.request.body.data(), int(job.request.body.size()), headers.dump().c_str(),
                         seconds * 1000.0, double(job.request.maxBodyBytes),
                         job.request.followRedirects ? 1 : 0);
}

}  // namespace

uint64_t Http::Send(HttpRequest request) {
  State& state = TheState();
  const uint64_t id = state.nextId++;
  if (std::string refusal = Refusal(request); !refusal.empty()) {
    HttpResponse response;
    response.error = std::move(refusal);
    state.done[id] = std::move(response);
    return id;
  }
  state.queue.push_back({id, std::move(request)});
  StartNext();
  return id;
}

std::optional<HttpResponse> Http::Poll(uint64_t id) {
  State& state = TheState();
  const auto it = state.done.find(id);
  if (it == state.done.end()) return std::nullopt;
  HttpResponse response = std::move(it->second);
  state.done.erase(it);
  return response;
}

void Http::Cancel(uint64_t id) {
  State& state = TheState();
  if (state.done.erase(id) != 0) return;
  const auto queued =
      std::find_if(state.queue.begin(), state.queue.end(), [&](const Job& job) { return job.id == id; });
  if (queued != state.queue.end()) {
    state.queue.erase(queued);
    return;
  }
  if (state.currentId == id) {
    state.cancelled.insert(id);
    thrustercup_http_abort(double(id));
  }
}

void Http::Shutdown() {
  State& state = TheState();
  state.queue.clear();
  state.done.clear();
  if (state.currentId != 0) {
    state.cancelled.insert(state.currentId);
    thrustercup_http_abort(double(state.currentId));
  }
}

}  // namespace engine

// Called by the browser's half when an exchange ends; takes ownership of both buffers.
extern "C" EMSCRIPTEN_KEEPALIVE void thrustercup_http_done(double id, int ok, int status, char* body,
                                                           int length, char* error) {
  using namespace engine;
  State& state = TheState();
  const uint64_t requestId = uint64_t(id);
  HttpResponse response;
  response.transportOk = ok != 0;
  response.status = status;
  if (body) response.body.assign(body, size_t(length));
  response.error = error ? error : "";
  std::free(body);
  std::free(error);
  if (!state.currentSaveTo.empty()) {
    // The body goes to the file, never to the caller; only a complete 2xx answer is kept.
    if (response.IsSuccess() && !SaveFile(state.currentSaveTo, response.body)) {
      response.transportOk = false;
      response.error = "cannot write " + state.currentSaveTo;
    }
    response.body.clear();
  }
  state.currentId = 0;
  state.currentSaveTo.clear();
  if (state.cancelled.erase(requestId) == 0) state.done[requestId] = std::move(response);
  StartNext();
}
