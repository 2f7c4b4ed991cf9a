// The window of the web build: the page's canvas with a WebGL2 context (SDL2's emscripten back
// end), driven by the browser's animation frames. The game still advances in frames of exactly
// 1/60 s: the same FramePacer as the desktop window turns the time between animation frames into
// game frames, so a 120 Hz display draws every other callback and a 50 Hz one catches up.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/FrameCost.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "render/RenderContext.h"

// clang-format off
EM_JS(int, thrustercup_has_webgl2, (), {
  try {
    return document.createElement("canvas").getContext("webgl2") ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// The page shows the message over the canvas (index.html); without it, the console has it.
EM_JS(void, thrustercup_page_message, (const char* text), {
  const message = UTF8ToString(text);
  if (typeof Module.showMessage === "function") Module.showMessage(message);
  else console.warn(message);
});

EM_JS(int, thrustercup_page_hidden, (), { return document.visibilityState === "hidden" ? 1 : 0; });

EM_JS(void, thrustercup_page_message_hide, (), {
  if (typeof Module.hideMessage === "function") Module.hideMessage();
});

// Milliseconds from the page's navigation to its first drawn frame, for the page and its tests.
EM_JS(void, thrustercup_first_frame_drawn, (), {
  window.thrusterFirstFrameMs = performance.now();
  if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
});

// The page's safe area in CSS pixels: a probe element padded with env(safe-area-inset-*).
EM_JS(double, thrustercup_safe_inset, (int bottom), {
  let probe = document.getElementById("thrustercup-safe-area");
  if (!probe) {
    probe = document.createElement("div");
    probe.id = "thrustercup-safe-area";
    probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
      "padding-top:env(safe-area-inset-top);padding-bottom:env(safe-area-inset-bottom)";
    document.body.appendChild(probe);
  }
  const style = getComputedStyle(probe);
  return parseFloat(bottom ? style.paddingBottom : style.paddingTop) || 0;
});
// clang-format on

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
// Phones report device pixel ratios of 3 and more; drawing at 2 keeps the frame time in bounds and
// still looks sharp at arm's length.
constexpr double kMaxPixelRatio = 2.0;
// A browser that takes the context away to reset the GPU gives it back within a second or so; one
// that has not after this long may never, and the player should hear why the picture stopped.
constexpr double kRestoreWaitMs = 3000.0;

class CanvasContext final : public RenderContext {
 public:
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int cssWidth = 0, cssHeight = 0;
  int pixelWidth = 0, pixelHeight = 0;
  float pixelRatio = 1;

  ~CanvasContext() override {
    if (context) {
      Detach();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
  }

  ViewSize BeginFrame() override {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return {pixelWidth, pixelHeight};
  }
  // The browser shows the canvas when the animation frame returns.
  void Present() override {}

  void Open() { Attach(); }
  // Every GL object went with the context: the pipelines go too (their deletes do nothing on a lost
  // context), and until the context is back the passes see no graphics.
  void Lose() { Detach(); }
  // The context is back, empty: new pipelines, and the passes make their objects again from what
  // they keep on the CPU (they see a new RenderPasses::ContextSerial). False if it is lost again.
  bool Restore() {
    if (emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context())) return false;
    Attach();
    return true;
  }

  // The canvas follows its CSS box (the whole viewport), drawn at the device's pixel ratio up to 2.
  // SDL's window keeps the CSS size, so pointer positions arrive in CSS pixels.
  void FitToPage() {
    double width = 0, height = 0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    const float ratio = float(std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio));
    const int w = std::max(1, int(std::lround(width))), h = std::max(1, int(std::lround(height)));
    const int pw = std::max(1, int(std::lround(width * ratio))),
              ph = std::max(1, int(std::lround(height * ratio)));
    if (w == cssWidth && h == cssHeight && pw == pixelWidth && ph == pixelHeight) return;
    cssWidth = w;
    cssHeight = h;
    pixelWidth = pw;
    pixelHeight = ph;
    pixelRatio = float(pw) / float(w);
    SDL_SetWindowSize(window, w, h);
    emscripten_set_canvas_element_size(kCanvas, pw, ph);
    Screen::SetSize(pw, ph, pixelRatio);
    Screen::SetSafeInsets(float(thrustercup_safe_inset(0)), float(thrustercup_safe_inset(1)));
  }
};

struct Driver {
  Engine& engine;
  WindowOptions options;
  std::unique_ptr<CanvasContext> view;
  FramePacer pacer;
  double lastMs = 0;
  double lostAtMs = 0;
  bool lost = false;
  bool lostShown = false;  // the page says the graphics stopped
  bool drawn = false;
};

void Stop(Driver& driver) {
  emscripten_cancel_main_loop();
  driver.view.reset();
  SDL_Quit();
}

void OnAnimationFrame(void* arg) {
  Driver& driver = *static_cast<Driver*>(arg);
  const double nowMs = emscripten_get_now();
  const double wallMs = nowMs - driver.lastMs;
  driver.lastMs = nowMs;
  SDL_Event event;
  while (SDL_PollEvent(&event)) FeedSdlEvent(event, driver.view->pixelRatio);
  // A tab in the background gets no animation frames; when it comes back the pacer drops the time
  // it was away, and while it is hidden the game holds as for a window that lost the focus.
  const bool hidden = thrustercup_page_hidden() != 0;
  if (hidden == Application::focused()) Application::SetFocused(!hidden);
  // Without its context the game holds, as in a background tab, until the browser gives it back.
  if (driver.lost) {
    if (!driver.lostShown && nowMs - driver.lostAtMs > kRestoreWaitMs) {
      driver.lostShown = true;
      LogError("window: the browser has not given the WebGL context back");
      thrustercup_page_message(
          "The browser stopped the game's graphics. Reload the page to play on; your progress is kept.");
    }
    return;
  }
  driver.view->FitToPage();
  const long long left = driver.options.maxFrames > 0
                             ? std::max(0LL, driver.options.maxFrames - driver.pacer.frames())
                             : FramePacer::kNoLimit;
  const double workStart = emscripten_get_now();
  const int ran = driver.pacer.RunDueFrames(driver.engine, wallMs / 1000.0, left);
  if (ran > 0 && driver.options.finishEachDraw) glFinish();
  if (ran > 0 && !driver.drawn) {
    driver.drawn = true;
    thrustercup_first_frame_drawn();
  }
  // The automatic graphics tier reads what a drawn frame cost, as from the desktop window. Without
  // frame-finish that is the page's own work: the browser draws the frame's GL calls after it.
  if (ran > 0) WindowFrameCosts::Get().Report(emscripten_get_now() - workStart);
  if (ran > 0 && driver.options.onDraw) {
    WindowDraw draw;
    draw.frames = driver.pacer.frames();
    draw.framesRun = ran;
    draw.ms = wallMs;
    draw.workMs = emscripten_get_now() - workStart;
    draw.droppedSeconds = driver.pacer.droppedSeconds();
    driver.options.onDraw(draw);
  }
  if (driver.engine.quitRequested() ||
      (driver.options.maxFrames > 0 && driver.pacer.frames() >= driver.options.maxFrames))
    Stop(driver);
}

// The browser may take the GPU away (a driver reset, too many pages with WebGL); the game's GL
// objects die with the context. The game holds until the browser gives a new one back, then makes
// them again; only a context that does not come back is the page's to report.
EM_BOOL OnContextLost(int, const void*, void* arg) {
  Driver& driver = *static_cast<Driver*>(arg);
  if (driver.lost) return EM_TRUE;
  driver.lost = true;
  driver.lostAtMs = emscripten_get_now();
  driver.view->Lose();
  LogWarning("window: the browser took the WebGL context away; waiting for it to come back");
  return EM_TRUE;  // prevents the default: only then does the browser offer the context back
}

EM_BOOL OnContextRestored(int, const void*, void* arg) {
  Driver& driver = *static_cast<Driver*>(arg);
  if (!driver.lost || !driver.view->Restore()) return EM_TRUE;
  driver.lost = false;
  if (driver.lostShown) thrustercup_page_message_hide();
  driver.lostShown = false;
  LogInfo("window: the WebGL context is back after ", std::lround(emscripten_get_now() - driver.lostAtMs),
          " ms; the game's GL objects are made again");
  return EM_TRUE;
}

}  // namespace

int RunWindowed(Engine& engine, const WindowOptions& options) {
  if (!thrustercup_has_webgl2()) {
    LogError("window: this browser has no WebGL2");
    thrustercup_page_message(
        "This browser cannot show the game: it needs WebGL2 (any current browser has it).");
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError("window: SDL could not start: ", SDL_GetError());
    thrustercup_page_message("The game could not start its window.");
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  auto* driver = new Driver{engine, options, std::make_unique<CanvasContext>(), FramePacer{}};
  CanvasContext& view = *driver->view;
  view.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 options.width, options.height, SDL_WINDOW_OPENGL);
  if (view.window) view.context = SDL_GL_CreateContext(view.window);
  if (!view.window || !view.context) {
    LogError("window: no WebGL2 context: ", SDL_GetError());
    thrustercup_page_message("This browser cannot show the game: its WebGL2 context could not be made.");
    delete driver;
    SDL_Quit();
    return 1;
  }
  SDL_GL_MakeCurrent(view.window, view.context);
  view.FitToPage();
  view.Open();
  engine.Service<RenderSystem>();
  LogInfo("window: canvas ", view.cssWidth, "x", view.cssHeight, " CSS pixels at ", view.pixelRatio,
          " pixels each on ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  emscripten_set_webglcontextlost_callback(kCanvas, driver, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, driver, EM_FALSE, OnContextRestored);
  driver->lastMs = emscripten_get_now() - 1000.0 / 60.0;  // the first callback runs one frame
  // Returns at once: the browser calls OnAnimationFrame before every repaint from now on.
  emscripten_set_main_loop_arg(OnAnimationFrame, driver, 0, 0);
  return 0;
}

}  // namespace engine
