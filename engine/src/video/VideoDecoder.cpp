/*
 * Decodes a video file on a thread of its own into a short queue of timed RGBA pictures, and its
 * sound track into one block of samples. The worker runs Impl::Run: open the file, wait for room,
 * read a packet, queue the pictures it yields, and seek back at the end when looping. The owner
 * takes pictures by time with TakeDue, if need be after WaitPast, and used buffers go back to the
 * worker through spare. One mutex guards what both sides touch, and one condition variable signals
 * room, new pictures and state changes.
 */
#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

// Our own messages say what went wrong with which file; the libraries' notes would only repeat it.
void QuietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = "";
  av_strerror(code, text, sizeof text);
  return text;
}

// Creatives are files the game downloaded itself: only the file protocol may be opened, so a
// crafted container can never make the demuxer reach the network or other protocols.
int OpenLocal(AVFormatContext** format, const std::string& path, std::string& error) {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  const int result = avformat_open_input(format, path.c_str(), nullptr, &options);
  // avformat_open_input swaps the dictionary for the entries it did not use, so it must be freed
  // after success and failure alike.
  av_dict_free(&options);
  if (result < 0) {
    error = "cannot open " + path + ": " + AvError(result);
    return result;
  }
  const int info = avformat_find_stream_info(*format, nullptr);
  if (info < 0) {
    error = "cannot read " + path + ": " + AvError(info);
    // Closing also nulls the caller's pointer, so a failed call leaves nothing to release.
    avformat_close_input(format);
    return info;
  }
  return 0;
}

// Returns an open decoder that the caller must free, or nullptr with error set. A context that
// fails half-way is freed here.
AVCodecContext* OpenDecoder(AVStream* stream, std::string& error) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) {
    error = "no decoder for the stream";
    return nullptr;
  }
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0) {
    avcodec_free_context(&context);
    error = "cannot set up the decoder";
    return nullptr;
  }
  context->thread_count = 1;  // the decoder's own thread is the one worker
  const int opened = avcodec_open2(context, codec, nullptr);
  if (opened < 0) {
    avcodec_free_context(&context);
    error = "cannot open the decoder: " + AvError(opened);
    return nullptr;
  }
  return context;
}

// Opens the file a second time, so the picture reader's position is not disturbed. The result is
// interleaved stereo floats at 48 kHz, cut at maxSeconds. A file that cannot be opened, has no
// usable audio stream or yields no samples gives nullopt, and the error text is dropped.
std::optional<VideoSound> DecodeSound(const std::string& path, double maxSeconds) {
  AVFormatContext* format = nullptr;
  std::string error;
  if (OpenLocal(&format, path, error) < 0) return std::nullopt;
  std::optional<VideoSound> sound;
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  AVCodecContext* decoder = index >= 0 ? OpenDecoder(format->streams[index], error) : nullptr;
  SwrContext* resampler = nullptr;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (decoder &&
      swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, 48000, &decoder->ch_layout,
                          decoder->sample_fmt, decoder->sample_rate, 0, nullptr) == 0 &&
      swr_init(resampler) == 0) {
    sound.emplace();
    // Counts floats, not sample pairs: 10 seconds are 960000. The reading loop may overshoot, so
    // the excess is cut afterwards.
    const size_t limit = size_t(maxSeconds * 48000) * 2;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto drain = [&] {
      while (avcodec_receive_frame(decoder, frame) == 0) {
        // An upper bound on what the conversion can return. The vector grows by that much and is
        // then trimmed to what was made; a negative result counts as 0.
        const int room = swr_get_out_samples(resampler, frame->nb_samples);
        if (room <= 0) continue;
        const size_t at = sound->samples.size();
        sound->samples.resize(at + size_t(room) * 2);
        uint8_t* out = reinterpret_cast<uint8_t*>(sound->samples.data() + at);
        const int made = swr_convert(resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                                     frame->nb_samples);
        sound->samples.resize(at + size_t(std::max(made, 0)) * 2);
      }
    };
    while (sound->samples.size() < limit && av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0) drain();
      av_packet_unref(packet);
    }
    avcodec_send_packet(decoder, nullptr);
    drain();
    if (sound->samples.size() > limit) sound->samples.resize(limit);
    if (sound->samples.empty()) sound.reset();
    av_frame_free(&frame);
    av_packet_free(&packet);
  }
  swr_free(&resampler);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  return sound;
}

}  // namespace

struct VideoDecoder::Impl {
  // path and settings are set before the worker starts and not changed afterwards, so the worker
  // reads them without the lock.
  std::string path;
  Settings settings;

  mutable std::mutex mutex;
  std::condition_variable changed;  // frames taken, frames made, state changes, stop
  // Oldest first; TakeDue and WaitPast depend on times that rise along the queue.
  std::deque<VideoFrame> ready;
  std::vector<std::vector<uint8_t>> spare;  // buffers handed back by the player
  State state = State::Opening;
  std::string error;
  // width, height and duration are written only by the worker, under the mutex, so the worker
  // itself may read them without it.
  int width = 0, height = 0;
  double duration = 0;
  std::optional<VideoSound> sound;
  bool stop = false;
  std::thread worker;

  // Worker-only state.
  AVFormatContext* format = nullptr;
  AVCodecContext* decoder = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  double timeBase = 0;
  double frameStep = 1.0 / 30;
  std::optional<double> firstTime;  // the file's first frame time, the timeline's 0
  // Time of the latest picture within the current pass, without the offset of earlier loops.
  double lastTime = 0;
  int loop = 0;
  int framesThisPass = 0;
  int framesTotal = 0;

  void Fail(const std::string& why) {
    std::lock_guard lock(mutex);
    state = State::Failed;
    error = why;
    changed.notify_all();
  }

  // Publishes the picture size together with State::Decoding, so a caller that sees that state
  // also finds the size. When a step fails, what was already opened is left for ~Impl.
  bool Open() {
    std::string why;
    if (OpenLocal(&format, path, why) < 0) return Fail(why), false;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) return Fail("no video stream in " + path), false;
    AVStream* video = format->streams[stream];
    decoder = OpenDecoder(video, why);
    if (!decoder) return Fail(why), false;
    if (decoder->width <= 0 || decoder->height <= 0) return Fail("the video has no picture size"), false;
    timeBase = av_q2d(video->time_base);
    if (video->avg_frame_rate.num > 0 && video->avg_frame_rate.den > 0)
      frameStep = 1.0 / av_q2d(video->avg_frame_rate);
    // Fit inside the limits, keeping the aspect; even sizes keep the scaler on its fast paths.
    const double scale = std::min(
        {1.0, double(settings.maxWidth) / decoder->width, double(settings.maxHeight) / decoder->height});
    // The 1.0 above prevents enlarging. A 1920 by 1080 video with limits of 1280 by 720 is scaled
    // by 2/3 to 1280 by 720, and an odd width of 853 is lowered to 852.
    const int w = std::max(2, int(std::lround(decoder->width * scale)) & ~1);
    const int h = std::max(2, int(std::lround(decoder->height * scale)) & ~1);
    std::lock_guard lock(mutex);
    width = w;
    height = h;
    state = State::Decoding;
    changed.notify_all();
    return true;
  }

  // Waits for room in the queue; false when asked to stop.
  bool WaitForRoom() {
    std::unique_lock lock(mutex);
    // Only the worker adds pictures, so room seen here is still there when it delivers the next
    // one.
    changed.wait(lock, [&] { return stop || int(ready.size()) < settings.framesAhead; });
    return !stop;
  }

  bool Deliver(AVFrame* frame) {
    if (!scaler || frame->width != decoder->width || frame->height != decoder->height) {
      sws_freeContext(scaler);
      scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), width, height,
                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!scaler) return Fail("cannot convert the video's pictures"), false;
    }
    const int64_t stamp = frame->best_effort_timestamp;
    // Without stamps and with a step of 1/30, the first picture gets 1/30, which becomes firstTime
    // and leaves 0. The second also comes out as 0, and the check below moves it to 1/30.
    double at = stamp == AV_NOPTS_VALUE ? lastTime + frameStep : double(stamp) * timeBase;
    if (!firstTime) firstTime = at;
    at -= *firstTime;
    // The first picture of a pass is exempt: lastTime is 0 again by then, and a picture at 0 would
    // be pushed on by a step.
    if (framesThisPass > 0 && at <= lastTime) at = lastTime + frameStep;  // broken stamps still advance
    lastTime = at;
    VideoFrame out;
    {
      // The lock covers only the fetching of a buffer. The slow conversion below runs without it,
      // so the player is not held up.
      std::lock_guard lock(mutex);
      if (!spare.empty()) {
        out.rgba = std::move(spare.back());
        spare.pop_back();
      }
    }
    out.rgba.resize(size_t(width) * size_t(height) * 4);
    uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    out.width = width;
    out.height = height;
    out.loop = loop;
    // Time runs on across loops: with a duration of 2 s, a picture 0.5 s into the third pass (loop
    // 2) gets 4.5.
    out.time = at + loop * duration;
    ++framesThisPass;
    ++framesTotal;
    std::lock_guard lock(mutex);
    ready.push_back(std::move(out));
    changed.notify_all();
    return true;
  }

  // Waits for room after each delivered picture, so a packet that yields several cannot push the
  // queue past framesAhead. False means a failed delivery or a request to stop.
  bool Drain(AVFrame* frame) {
    while (true) {
      const int got = avcodec_receive_frame(decoder, frame);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return true;  // a damaged picture is skipped; the next key frame recovers
      const bool ok = Deliver(frame);
      av_frame_unref(frame);
      if (!ok || !WaitForRoom()) return false;
    }
  }

  // The end of a pass: start again (looping) or stop. False when decoding is over.
  bool EndOfPass() {
    // This also keeps a looping file that yields no pictures from being read over and over without
    // end.
    if (framesThisPass == 0)
      return Fail(framesTotal == 0 ? "no picture could be decoded from " + path
                                   : "the video cannot be played again"),
             false;
    if (loop == 0) {
      std::lock_guard lock(mutex);
      // The last picture lasts one step too: 60 pictures at 30 fps end at 59/30 + 1/30 = 2 s. Set
      // on the first pass only, so the offset between loops stays fixed.
      duration = lastTime + frameStep;
    }
    if (!settings.loop) {
      std::lock_guard lock(mutex);
      // Pictures may still wait in the queue at this point, which is why Finished also checks that
      // it is empty.
      state = State::Ended;
      changed.notify_all();
      return false;
    }
    if (av_seek_frame(
            format, stream,
            format->streams[stream]->start_time == AV_NOPTS_VALUE ? 0 : format->streams[stream]->start_time,
            AVSEEK_FLAG_BACKWARD) < 0)
      return Fail("cannot start the video again"), false;
    // The null packet sent at the end of the file put the decoder into its end state, and it takes
    // no new packets until it is flushed.
    avcodec_flush_buffers(decoder);
    ++loop;
    framesThisPass = 0;
    lastTime = 0;
    return true;
  }

  void Run() {
    if (!Open()) return;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int badPackets = 0;
    bool soundDone = !settings.decodeSound;
    while (WaitForRoom()) {
      const int read = av_read_frame(format, packet);
      if (read < 0) {
        // The end of the file, or a file cut short: what could be read is played.
        avcodec_send_packet(decoder, nullptr);
        if (!Drain(frame) || !EndOfPass()) break;
        continue;
      }
      if (packet->stream_index == stream) {
        const int sent = avcodec_send_packet(decoder, packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
          // Counts refused packets in a row. The 101st fails the video, but only while no picture
          // has been made; after that, refused packets are skipped.
          if (++badPackets > 100 && framesTotal == 0) {
            Fail("the video's data cannot be decoded: " + AvError(sent));
            av_packet_unref(packet);
            break;
          }
        } else {
          badPackets = 0;
        }
        av_packet_unref(packet);
        if (!Drain(frame)) break;
      } else {
        av_packet_unref(packet);
      }
      // The sound is read once the first pictures wait in the queue, so it never delays them.
      if (!soundDone && framesTotal > 0) {
        soundDone = true;
        // Runs without the lock, as it can take long; the lock is held only to hand the result
        // over.
        std::optional<VideoSound> decoded = DecodeSound(path, settings.maxSoundSeconds);
        std::lock_guard lock(mutex);
        sound = std::move(decoded);
      }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
  }

  // The worker has been joined by now, so its state can be released from the owner's thread.
  ~Impl() {
    sws_freeContext(scaler);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder(std::string path, Settings settings) : impl_(std::make_unique<Impl>()) {
  QuietLibraries();
  impl_->path = std::move(path);
  impl_->settings = settings;
  impl_->settings.framesAhead = std::max(2, settings.framesAhead);  // one due frame and the one after it
  Impl* impl = impl_.get();
  // Started last, when everything Run reads is in place. The raw pointer stays valid because the
  // destructor joins the thread before impl_ goes.
  impl_->worker = std::thread([impl] { impl->Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    // Setting stop under the lock means the worker cannot miss it between testing its condition
    // and going to sleep.
    std::lock_guard lock(impl_->mutex);
    impl_->stop = true;
  }
  impl_->changed.notify_all();
  impl_->worker.join();
}

// Each getter locks on its own, so two calls in a row may describe different moments.
VideoDecoder::State VideoDecoder::state() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->state;
}

std::string VideoDecoder::error() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->error;
}

int VideoDecoder::width() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->width;
}

int VideoDecoder::height() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->height;
}

double VideoDecoder::duration() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->duration;
}

// Takes the newest picture due at time and skips older ones. With 0.00, 0.033 and 0.067 queued and
// time 0.05, out becomes 0.033, the buffer of 0.00 goes to spare and 0.067 stays. When nothing is
// due, out is left as it was and the result is false.
bool VideoDecoder::TakeDue(double time, VideoFrame& out) {
  std::lock_guard lock(impl_->mutex);
  auto& ready = impl_->ready;
  bool took = false;
  while (!ready.empty() && ready.front().time <= time + 1e-9) {
    if (!out.rgba.empty()) impl_->spare.push_back(std::move(out.rgba));
    out = std::move(ready.front());
    ready.pop_front();
    took = true;
  }
  if (took) impl_->changed.notify_all();
  return took;
}

// Blocks until a picture later than time is queued, which shows that the newest due one has been
// decoded as well. It also returns when decoding has ended or failed, or at the deadline, which is
// fixed once so that wake-ups do not extend it.
void VideoDecoder::WaitPast(double time, double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  std::unique_lock lock(impl_->mutex);
  auto& ready = impl_->ready;
  while (impl_->state != State::Failed && impl_->state != State::Ended &&
         (ready.empty() || ready.back().time <= time + 1e-9)) {
    // Frames older than the newest due one will never be shown: make room for the decoder.
    while (ready.size() > 1 && ready[1].time <= time + 1e-9) {
      // At time 1.0 with a full queue of 0.90 and 0.93, dropping 0.90 opens a slot. Otherwise the
      // worker would wait for room and the caller for a picture until the timeout.
      impl_->spare.push_back(std::move(ready.front().rgba));
      ready.pop_front();
    }
    impl_->changed.notify_all();
    if (impl_->changed.wait_until(lock, deadline) == std::cv_status::timeout) return;
  }
}

bool VideoDecoder::Finished() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->state == State::Ended && impl_->ready.empty();
}

std::optional<VideoSound> VideoDecoder::TakeSound() {
  std::lock_guard lock(impl_->mutex);
  // Hands the track over once; later calls get nullopt.
  return std::exchange(impl_->sound, std::nullopt);
}

}  // namespace engine
