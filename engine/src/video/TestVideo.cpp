/*
 * Generates an MP4 of scrolling colour bars with an optional sine tone, and reads frame numbers
 * back from decoded pictures. Write hands the work to a Writer, which opens the encoders, writes
 * the header, then alternates one picture with the sound due by its end, flushes both encoders and
 * writes the trailer. DrawFrame paints each picture's number as black and white cells along the
 * bottom, and ReadFrameNumber samples those cells, so both must agree on the strip's place, the
 * cell count and the bit order.
 */
#include "engine/video/TestVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

constexpr int kBits = 10;  // frame number marks along the bottom edge
constexpr int kBars = 8;
constexpr int kSampleRate = 48000;
constexpr double kPi = 3.14159265358979323846;

// The marks: a strip along the bottom eighth of the picture, split into kBits cells, white for a
// one bit, black for a zero, most significant first. Big cells survive compression and scaling.
void DrawFrame(std::vector<uint8_t>& rgb, int width, int height, int index, const TestVideoShape& shape) {
  const int stripTop = height - height / 8;
  const float shift = float(index) / float(shape.fps) * 0.25f;  // the bars scroll a quarter screen a second
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      if (y >= stripTop) {
        // In a picture 320 wide each cell is 32 pixels, so x = 100 falls in cell 3. Since x is
        // below width, the cell stays below kBits.
        const int bit = x * kBits / width;
        // Frame 5 is 0000000101 in ten bits, so cells 7 and 9 are white.
        const bool one = (index >> (kBits - 1 - bit)) & 1;
        p[0] = p[1] = p[2] = one ? 255 : 0;
        continue;
      }
      float u = float(x) / float(width) + shift;
      // Keeps the fraction only, so bars leaving one side come back on the other.
      u -= std::floor(u);
      // Snaps u to one of kBars steps to make flat bars. With shape.hue at 0, u = 0.3 gives bar 2
      // and hue 0.25; then h6 is 1.5 and f is 0.5, which picks case 1: red 0.5, green 1, blue 0.
      const float hue = std::fmod(float(int(u * kBars)) / kBars + shape.hue, 1.0f);
      // A saturated colour of the hue, darker towards the top.
      const float h6 = hue * 6;
      const float f = h6 - std::floor(h6);
      float r = 0, g = 0, b = 0;
      switch (int(h6) % 6) {
        case 0:
          r = 1, g = f;
          break;
        case 1:
          r = 1 - f, g = 1;
          break;
        case 2:
          g = 1, b = f;
          break;
        case 3:
          g = 1 - f, b = 1;
          break;
        case 4:
          r = f, b = 1;
          break;
        default:
          r = 1, b = 1 - f;
          break;
      }
      const float light = 0.55f + 0.45f * float(y) / float(stripTop);
      p[0] = uint8_t(r * light * 255), p[1] = uint8_t(g * light * 255), p[2] = uint8_t(b * light * 255);
    }
  }
}

// Our own messages say what went wrong with which file; the libraries' notes would only repeat it.
void QuietLibraries() {
  // The log level is global to libavutil, so setting it once serves the whole process.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// Owns the FFmpeg objects of one file; the two streams belong to format and are freed with it. A
// failed step may return at once, because the destructor copes with whatever has been made so far.
struct Writer {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  std::string error;

  ~Writer() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) {
      // The output handle is closed first, since freeing the format context does not close it.
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  bool Fail(const std::string& why) {
    error = why;
    return false;
  }

  // Sends one frame (or nullptr to flush) and writes every packet that comes out.
  bool Encode(AVCodecContext* codec, AVStream* stream, AVFrame* input) {
    if (avcodec_send_frame(codec, input) < 0) return Fail("the encoder refused a frame");
    while (true) {
      const int got = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants more input before it gives another packet; EOF means a
      // flush has drained it. Both are normal ends.
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return Fail("encoding failed");
      // The encoder counts in its own time base, the file in the stream's, which writing the
      // header may change. At 30 fps, frame 30 becomes 15360 in a stream counting 1/15360 seconds.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) return Fail("cannot write the file");
    }
  }

  AVCodecContext* OpenEncoder(AVCodecID id, const std::function<void(AVCodecContext*)>& setUp,
                              AVStream*& stream) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) return Fail(std::string("no encoder for ") + avcodec_get_name(id)), nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    setUp(context);
    // Has to be set before the encoder opens: MP4 keeps the codec's setup data in the file header
    // rather than in the packets.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0) {
      avcodec_free_context(&context);
      return Fail(std::string("cannot open the ") + avcodec_get_name(id) + " encoder"), nullptr;
    }
    stream = avformat_new_stream(format, nullptr);
    stream->time_base = context->time_base;
    // Copied after opening, because the setup data exists only then. The caller stores the
    // returned context in video or audio, where the destructor frees it.
    avcodec_parameters_from_context(stream->codecpar, context);
    return context;
  }

  bool Write(const std::string& path, const TestVideoShape& shape) {
    // YUV420P stores colour at half width and half height, hence the even sizes. A height of 16 or
    // more leaves at least two rows for the number strip.
    if (shape.width < 16 || shape.height < 16 || shape.width % 2 || shape.height % 2 || shape.fps < 1 ||
        shape.seconds <= 0)
      return Fail("unusable test video size, rate or length");
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0 || !format)
      return Fail("cannot make an MP4 file");
    video = OpenEncoder(
        AV_CODEC_ID_MPEG4,
        [&](AVCodecContext* c) {
          c->width = shape.width;
          c->height = shape.height;
          c->time_base = AVRational{1, shape.fps};
          c->framerate = AVRational{shape.fps, 1};
          c->pix_fmt = AV_PIX_FMT_YUV420P;
          // A keyframe at least once a second bounds how far a seek has to decode.
          c->gop_size = shape.fps;
          // A quarter of a bit per pixel: 320 by 240 at 30 fps gives 576000 bits a second.
          // Widening first keeps the product out of int range trouble.
          c->bit_rate = int64_t(shape.width) * shape.height * shape.fps / 4;
        },
        videoStream);
    if (!video) return false;
    if (shape.sound) {
      audio = OpenEncoder(
          AV_CODEC_ID_AAC,
          [&](AVCodecContext* c) {
            c->sample_fmt = AV_SAMPLE_FMT_FLTP;
            c->sample_rate = kSampleRate;
            c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
            c->bit_rate = 96000;
            c->time_base = AVRational{1, kSampleRate};
          },
          audioStream);
      if (!audio) return false;
    }
    // The streams are already added, as the header describes them, and no packet may be written
    // before the header.
    if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return Fail("cannot create " + path);
    if (avformat_write_header(format, nullptr) < 0) return Fail("cannot write the MP4 header");
    frame = av_frame_alloc();
    packet = av_packet_alloc();

    scaler = sws_getContext(shape.width, shape.height, AV_PIX_FMT_RGB24, shape.width, shape.height,
                            AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<uint8_t> rgb(size_t(shape.width) * size_t(shape.height) * 3);
    // A length that rounds to no frames still yields one: 0.01 seconds at 30 fps is 0.3, which
    // rounds to 0.
    const int frames = std::max(1, int(std::lround(shape.seconds * shape.fps)));
    const int samplesTotal = int(std::lround(shape.seconds * kSampleRate));
    int samplesDone = 0;
    // The hue sets the pitch too, so clips of different hue also sound different: 0 gives 330 Hz
    // and 0.5 gives 495 Hz.
    const double tone = 330.0 * (1.0 + shape.hue);
    for (int i = 0; i < frames; ++i) {
      // The number wraps so that it fits the marks, while the timestamp below keeps the unwrapped
      // i.
      DrawFrame(rgb, shape.width, shape.height, i % TestVideo::kFrameNumberModulo, shape);
      // One AVFrame serves pictures and sound in turn. Unref drops the old fields and buffer, and
      // a fresh buffer is needed because the encoder may still hold a reference to the last one.
      av_frame_unref(frame);
      frame->format = AV_PIX_FMT_YUV420P;
      frame->width = shape.width;
      frame->height = shape.height;
      if (av_frame_get_buffer(frame, 0) < 0) return Fail("out of memory");
      const uint8_t* source[1] = {rgb.data()};
      const int stride[1] = {shape.width * 3};
      sws_scale(scaler, source, stride, 0, shape.height, frame->data, frame->linesize);
      frame->pts = i;
      if (!Encode(video, videoStream, frame)) return false;
      // Sound up to the end of this picture, in the encoder's frame size.
      const int soundUntil = std::min(samplesTotal, int(int64_t(i + 1) * kSampleRate / shape.fps));
      while (audio && samplesDone + audio->frame_size <= soundUntil) {
        av_frame_unref(frame);
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->nb_samples = audio->frame_size;
        frame->sample_rate = kSampleRate;
        av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout);
        if (av_frame_get_buffer(frame, 0) < 0) return Fail("out of memory");
        for (int s = 0; s < audio->frame_size; ++s) {
          // Time comes from the running sample count, so the sine goes on without a click from one
          // frame to the next.
          const double t = double(samplesDone + s) / kSampleRate;
          const float value = float(0.2 * std::sin(2 * kPi * tone * t));
          // The format is planar: data[0] and data[1] are the two channels, filled with the same
          // tone.
          reinterpret_cast<float*>(frame->data[0])[s] = value;
          reinterpret_cast<float*>(frame->data[1])[s] = value;
        }
        // The audio time base is one sample, so the sample count is the timestamp.
        frame->pts = samplesDone;
        samplesDone += audio->frame_size;
        if (!Encode(audio, audioStream, frame)) return false;
      }
    }
    // Encoders may hold frames back; a null frame makes them release the rest, which must reach
    // the file before the trailer.
    if (!Encode(video, videoStream, nullptr)) return false;
    if (audio && !Encode(audio, audioStream, nullptr)) return false;
    if (av_write_trailer(format) < 0) return Fail("cannot finish the MP4 file");
    return true;
  }
};

}  // namespace

bool TestVideo::Write(const std::string& path, const TestVideoShape& shape, std::string* error) {
  QuietLibraries();
  Writer writer;
  const bool ok = writer.Write(path, shape);
  // The message is copied only on failure, and error may be null when the caller doesn't want it.
  if (!ok && error) *error = writer.error;
  if (!ok) std::remove(path.c_str());
  return ok;
}

int TestVideo::ReadFrameNumber(const unsigned char* rgba, int width, int height) {
  if (!rgba || width < kBits || height < 8) return -1;
  const int y = height - height / 16;  // the middle of the strip
  int number = 0;
  for (int bit = 0; bit < kBits; ++bit) {
    // The middle of the cell, away from edges blurred by compression: at width 320, cell 0 is read
    // at x = 16 and cell 9 at x = 304.
    const int x = (2 * bit + 1) * width / (2 * kBits);
    const unsigned char* p = rgba + (size_t(y) * size_t(width) + size_t(x)) * 4;
    const int light = (p[0] + p[1] + p[2]) / 3;
    if (light > 96 && light < 160) return -1;  // neither black nor white: not a test video
    // The first cell ends up as the highest bit, matching DrawFrame: white in cells 7 and 9 alone
    // reads as 5.
    number = number << 1 | (light >= 160 ? 1 : 0);
  }
  return number;
}

}  // namespace engine
