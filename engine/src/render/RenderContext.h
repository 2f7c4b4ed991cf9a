// The GL context a frame draws into (the window's or an offscreen target's) and its draw pipeline.
#pragma once

#include <memory>

#include "engine/render/RenderPasses.h"

namespace engine {

class ForwardPipeline;

/// At most one is active: the renderer's frame hooks draw into it. Subclasses make their context
/// current, then Attach; and Detach before they destroy the context, so GL objects die with it.
class RenderContext {
 public:
  RenderContext();
  virtual ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;
  static RenderContext* Active();

  /// Binds the frame's framebuffer and returns its size in pixels.
  virtual ViewSize BeginFrame() = 0;
  /// Shows the finished frame (swap) or keeps it for reading.
  virtual void Present() = 0;

  ForwardPipeline& pipeline() { return *pipeline_; }

 protected:
  void Attach();
  void Detach();

 private:
  std::unique_ptr<ForwardPipeline> pipeline_;
};

}  // namespace engine
