#include "engine/render/RenderSystem.h"

#include <time.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "ForwardPipeline.h"
#include "RenderContext.h"
#include "engine/core/Log.h"
#include "engine/core/Overlay.h"
#include "engine/render/Gl.h"
#include "engine/render/GraphicsTier.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/Window.h"

namespace engine {

namespace {
RenderView currentView;
RenderStats lastStats;
ViewSize frameSize;
bool frameOpen = false;
bool firstPresentNoted = false;
double firstPresentSeconds = -1;

// Seconds since this process started, from the kernel's start time (10 ms resolution), so the
// figure includes loading and static initialisation before main.
double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Field 22 (start time) counted from field 3 (state), which follows the command name.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started;
}

void NoteFirstPresent() {
  // Once only, also where the process start is unknown (a browser has no /proc: the page times it).
  if (firstPresentNoted) return;
  firstPresentNoted = true;
  glFinish();  // count the frame as shown only once the GPU has drawn it
  firstPresentSeconds = SecondsSinceProcessStart();
  if (firstPresentSeconds >= 0)
    LogInfo("render: first frame presented ", firstPresentSeconds, " s after process start");
}
}  // namespace

double SecondsToFirstPresent() { return firstPresentSeconds; }

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
  renderHook_ = engine_.AddHook(FramePhase::Render, [] {
    RenderContext* context = RenderContext::Active();
    if (!context) return;
    frameSize = context->BeginFrame();
    ForwardPipeline& pipeline = context->pipeline();
    const ViewSize sceneSize = pipeline.BeginScene(frameSize, GraphicsTiers::Settings().renderScale);
    pipeline.DrawScene(sceneSize, currentView, lastStats);
    // Hand the 3D part of the frame to the GL now: the driver starts drawing it while we build
    // and submit the interface. On the software rasteriser this overlaps the two and takes about a
    // third off the frame; on a GPU it only submits the work a little earlier.
    glFlush();
    RenderPasses::RunRange(sceneSize, INT_MIN, kRenderUi);
    pipeline.EndScene(frameSize);
    RenderPasses::RunRange(frameSize, kRenderUi, INT_MAX);
    frameOpen = true;
  });
  presentHook_ = engine_.AddHook(FramePhase::Present, [] {
    RenderContext* context = RenderContext::Active();
    if (!context || !frameOpen) return;
    frameOpen = false;
    context->pipeline().DrawOverlay(frameSize, Overlay::Rects());
    context->Present();
    NoteFirstPresent();
  });
}

RenderSystem::~RenderSystem() {
  engine_.RemoveHook(renderHook_);
  engine_.RemoveHook(presentHook_);
  frameOpen = false;
}

const RenderView& RenderSystem::CurrentView() { return currentView; }
const RenderStats& RenderSystem::LastStats() { return lastStats; }

}  // namespace engine
