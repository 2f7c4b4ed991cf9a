#include "engine/render/RenderSystem.h"

#include "ForwardPipeline.h"
#include "RenderContext.h"
#include "engine/core/Overlay.h"
#include "engine/render/RenderPasses.h"

namespace engine {

namespace {
RenderView currentView;
RenderStats lastStats;
ViewSize frameSize;
bool frameOpen = false;
}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
  renderHook_ = engine_.AddHook(FramePhase::Render, [] {
    RenderContext* context = RenderContext::Active();
    if (!context) return;
    frameSize = context->BeginFrame();
    context->pipeline().DrawScene(frameSize, currentView, lastStats);
    RenderPasses::RunAll(frameSize);
    frameOpen = true;
  });
  presentHook_ = engine_.AddHook(FramePhase::Present, [] {
    RenderContext* context = RenderContext::Active();
    if (!context || !frameOpen) return;
    frameOpen = false;
    context->pipeline().DrawOverlay(frameSize, Overlay::Rects());
    context->Present();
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
