// Video in the browser: the file plays in a hidden HTML video element, with the browser's own
// decoders, and each new picture it shows is drawn into a small canvas whose pixels become the
// frame. The element plays on the page's real clock and muted (browsers start muted video without
// a gesture), so the sound track is not handed out and WaitPast has nothing to wait for.
#include "engine/video/VideoDecoder.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

// clang-format off
// Opens the file's bytes as a blob in a new element; returns its handle.
EM_JS(int, thrustercup_video_open, (const unsigned char* bytes, int length, int loop, int maxWidth, int maxHeight), {
  const videos = Module.thrustercupVideos = Module.thrustercupVideos || { next: 1 };
  const id = videos.next++;
  const element = document.createElement("video");
  const url = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + length)], { type: "video/mp4" }));
  const video = { element, url, state: 0, error: "", width: 0, height: 0, duration: 0, lastTime: -1, loop: 0,
                  canvas: null, context: null };
  element.muted = true;
  element.loop = !!loop;
  element.playsInline = true;
  element.preload = "auto";
  element.addEventListener("loadedmetadata", () => {
    // A file whose pictures the browser has no decoder for (MPEG-4 Visual in Chromium) still opens,
    // for its sound alone: without a picture it is as undecodable as one the browser refuses.
    if (!element.videoWidth || !element.videoHeight) {
      video.state = 3;
      video.error = "the browser cannot decode this video";
      return;
    }
    const scale = Math.min(1, maxWidth / element.videoWidth, maxHeight / element.videoHeight);
    video.width = Math.max(2, Math.round(element.videoWidth * scale));
    video.height = Math.max(2, Math.round(element.videoHeight * scale));
    video.duration = isFinite(element.duration) ? element.duration : 0;
    video.canvas = document.createElement("canvas");
    video.canvas.width = video.width;
    video.canvas.height = video.height;
    video.context = video.canvas.getContext("2d", { willReadFrequently: true });
    video.state = 1;
    element.play().catch((e) => { video.state = 3; video.error = "the browser would not play it: " + e.message; });
  });
  element.addEventListener("ended", () => { if (!element.loop) video.state = 2; });
  element.addEventListener("error", () => {
    video.state = 3;
    const code = element.error ? element.error.code : 0;
    video.error = code === 4 ? "the browser cannot decode this video" : "the video could not be read (code " + code + ")";
  });
  element.src = url;
  videos[id] = video;
  return id;
});

EM_JS(int, thrustercup_video_state, (int id), {
  const video = Module.thrustercupVideos[id];
  return video ? video.state : 3;
});

EM_JS(int, thrustercup_video_size, (int id, int which), {
  const video = Module.thrustercupVideos[id];
  if (!video) return 0;
  return which === 0 ? video.width : which === 1 ? video.height : Math.round(video.duration * 1000);
});

EM_JS(char*, thrustercup_video_error, (int id), {
  const video = Module.thrustercupVideos[id];
  const text = video ? video.error : "";
  const length = lengthBytesUTF8(text) + 1;
  const pointer = _malloc(length);
  stringToUTF8(text, pointer, length);
  return pointer;
});

// Draws the element's picture into `rgba` when it shows a new one since the last call; returns its
// time in milliseconds plus one (0: nothing new). Going back in time means the file started again.
EM_JS(double, thrustercup_video_take, (int id, unsigned char* rgba), {
  const video = Module.thrustercupVideos[id];
  if (!video || video.state !== 1 && video.state !== 2 || !video.context) return 0;
  const element = video.element;
  if (element.readyState < 2 || element.currentTime === video.lastTime) return 0;
  if (element.currentTime < video.lastTime) video.loop++;
  video.lastTime = element.currentTime;
  video.context.drawImage(element, 0, 0, video.width, video.height);
  const pixels = video.context.getImageData(0, 0, video.width, video.height).data;
  HEAPU8.set(pixels, rgba);
  return element.currentTime * 1000 + 1;
});

EM_JS(int, thrustercup_video_loop, (int id), {
  const video = Module.thrustercupVideos[id];
  return video ? video.loop : 0;
});

EM_JS(void, thrustercup_video_close, (int id), {
  const video = Module.thrustercupVideos[id];
  if (!video) return;
  video.element.pause();
  video.element.removeAttribute("src");
  video.element.load();
  URL.revokeObjectURL(video.url);
  delete Module.thrustercupVideos[id];
});
// clang-format on

namespace engine {

struct VideoDecoder::Impl {
  int id = 0;
  std::string error;  // set when the file could not be read at all
  bool handedLast = false;
};

VideoDecoder::VideoDecoder(std::string path, Settings settings) : impl_(std::make_unique<Impl>()) {
  // Only local files, as on the desktop: the bytes go to the element as a blob, never as an address.
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) {
    impl_->error = "cannot read " + path;
    return;
  }
  if (bytes.empty()) {
    impl_->error = "cannot read " + path;
    return;
  }
  impl_->id = thrustercup_video_open(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                     settings.loop ? 1 : 0, settings.maxWidth, settings.maxHeight);
}

VideoDecoder::~VideoDecoder() {
  if (impl_->id) thrustercup_video_close(impl_->id);
}

VideoDecoder::State VideoDecoder::state() const {
  if (!impl_->id) return State::Failed;
  switch (thrustercup_video_state(impl_->id)) {
    case 0:
      return State::Opening;
    case 1:
      return State::Decoding;
    case 2:
      return State::Ended;
    default:
      return State::Failed;
  }
}

std::string VideoDecoder::error() const {
  if (!impl_->id) return impl_->error;
  char* text = thrustercup_video_error(impl_->id);
  std::string message = text;
  std::free(text);
  return message;
}

int VideoDecoder::width() const { return impl_->id ? thrustercup_video_size(impl_->id, 0) : 0; }
int VideoDecoder::height() const { return impl_->id ? thrustercup_video_size(impl_->id, 1) : 0; }
double VideoDecoder::duration() const {
  return impl_->id ? thrustercup_video_size(impl_->id, 2) / 1000.0 : 0;
}

bool VideoDecoder::TakeDue(double /*time*/, VideoFrame& out) {
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) return false;
  out.rgba.resize(size_t(w) * size_t(h) * 4);
  const double taken = thrustercup_video_take(impl_->id, out.rgba.data());
  if (taken <= 0) {
    if (state() == State::Ended) impl_->handedLast = true;
    return false;
  }
  out.width = w;
  out.height = h;
  out.loop = thrustercup_video_loop(impl_->id);
  out.time = (taken - 1) / 1000.0 + out.loop * duration();
  return true;
}

void VideoDecoder::WaitPast(double /*time*/, double /*timeoutSeconds*/) {}

bool VideoDecoder::Finished() const { return impl_->handedLast; }

std::optional<VideoSound> VideoDecoder::TakeSound() { return std::nullopt; }

}  // namespace engine
