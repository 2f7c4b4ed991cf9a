/*
 * Keeps track of the one active render context: attaching gives it a draw pipeline and makes it
 * active, detaching undoes both.
 */
#include "RenderContext.h"

#include "ForwardPipeline.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
RenderContext* active = nullptr;
}

RenderContext::RenderContext() = default;

RenderContext::~RenderContext() {
  if (active == this) active = nullptr;
}

RenderContext* RenderContext::Active() { return active; }

void RenderContext::Attach() {
  pipeline_ = std::make_unique<ForwardPipeline>();
  active = this;
  RenderPasses::SetHasGraphics(true);
  if (Engine* engine = Engine::Current()) engine->Service<RenderSystem>();
}

void RenderContext::Detach() {
  pipeline_.reset();
  // Another context may have attached since; its active state and graphics flag must then stay.
  if (active == this) {
    active = nullptr;
    RenderPasses::SetHasGraphics(false);
  }
}

}  // namespace engine
