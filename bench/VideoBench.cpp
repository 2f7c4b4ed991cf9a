// What a playing 720p creative costs the main thread per frame: taking the decoded picture from the
// worker and uploading it into the promotion box, against the same frame with a still box.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTexture.h"
#include "engine/video/TestVideo.h"
#include "engine/video/VideoDecoder.h"

namespace {

// One 720p video for every run of the suite, generated on first use.
const std::string& Video720p() {
  static const std::string path = [] {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("thrustercup_bench_720p_" + std::to_string(::getpid()) + ".mp4"))
                                 .string();
    engine::TestVideoShape shape;
    shape.width = 1280;
    shape.height = 720;
    shape.seconds = 2;
    shape.sound = false;
    engine::TestVideo::Write(file, shape);
    return file;
  }();
  return path;
}

// A 540×960 view with the box's picture over most of its width.
engine::RawImage& BuildBox(engine::Engine& engine) {
  engine.scenes().Register("Box", [](engine::Scene&) {});
  engine.scenes().Load("Box");
  engine.scenes().ApplyPendingLoad();
  engine::GameObject& canvas = engine.scene().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& box = engine.scene().CreateObject("Video", &canvas.transform());
  box.AddComponent<engine::RectTransform>([](engine::RectTransform& rt) { rt.sizeDelta = {860, 484}; });
  return box.AddComponent<engine::RawImage>();
}

// Arg 1: a new decoded frame every frame (the main thread takes it and uploads it); 0: the same
// scene with the picture standing still.
void BM_VideoFrameIntoBox720p(benchmark::State& state) {
  const bool playing = state.range(0) == 1;
  engine::Engine engine;
  auto target = engine::OffscreenTarget::Create(540, 960);
  if (!target) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  engine::RawImage& image = BuildBox(engine);
  image.texture = std::make_shared<engine::UiTexture>();
  engine::VideoDecoder::Settings settings;
  engine::VideoDecoder decoder(Video720p(), settings);
  engine::VideoFrame frame;
  double clock = 0;
  decoder.WaitPast(clock, 10);
  decoder.TakeDue(clock, frame);
  image.texture->Swap(frame.width, frame.height, frame.rgba);
  for (auto _ : state) {
    if (playing) {
      // Decoding is the worker's; waiting for it is not the main thread's cost.
      state.PauseTiming();
      clock += 1.0 / 30;
      decoder.WaitPast(clock, 10);
      state.ResumeTiming();
      decoder.TakeDue(clock, frame);
      image.texture->Swap(frame.width, frame.height, frame.rgba);
    }
    engine.Tick(1.0 / 60);
  }
  state.counters["width"] = frame.width;
}
BENCHMARK(BM_VideoFrameIntoBox720p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
