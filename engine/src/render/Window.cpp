#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "RenderContext.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/FrameCost.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

class WindowContext final : public RenderContext {
 public:
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  // GL objects can only be deleted while their context is current, so the pipeline goes first,
  // then the context, then the window. Either handle is null after a failed start.
  ~WindowContext() override {
    if (context) {
      SDL_GL_MakeCurrent(window, context);
      Detach();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
  }

  ViewSize BeginFrame() override {
    // Framebuffer 0 is the window's own; offscreen drawing may have left another one bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return DrawableSize();
  }
  void Present() override { SDL_GL_SwapWindow(window); }

  ViewSize DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
  }
  // Drawable pixels per window unit (what SDL reports the mouse in); above 1 on high-DPI screens.
  float PixelsPerPoint() const {
    // A window 800 units wide with 1600 drawable pixels gives 2; a width of 0 gives 1 instead of a
    // division by zero.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    return ww > 0 ? float(DrawableSize().width) / float(ww) : 1.0f;
  }
  void UpdateScreen() const {
    const ViewSize d = DrawableSize();
    Screen::SetSize(d.width, d.height, PixelsPerPoint());
  }
  void Open() { Attach(); }
};

// SDL's video with a display to show a window on; false, logged, without one.
bool StartVideo() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError("window: SDL could not start: ", SDL_GetError(),
             " (no display? try --headless or --screenshot)");
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a window nobody can see or close
  // would run for ever. Asking for such a driver by name (SDL_VIDEODRIVER) is still allowed.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!chosen && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    LogError("window: no display to open a window on (video driver \"", driver,
             "\"); try --headless or --screenshot FILE.png");
    SDL_Quit();
    return false;
  }
  return true;
}

// The window with a current GL 3.3 core context, attached for drawing; false, logged, on failure.
bool OpenWindow(WindowContext& view, const WindowOptions& options) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  view.window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                       options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (view.window) view.context = SDL_GL_CreateContext(view.window);
  if (!view.window || !view.context) {
    LogError("window: no window with a GL 3.3 core context: ", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(view.window, view.context);
  // Adaptive vsync where the driver has it. The pacer keeps the game's speed either way: vsync
  // only saves drawing frames nobody sees.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  view.UpdateScreen();
  view.Open();
  LogInfo("window: ", options.width, "x", options.height, " on ",
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

// One window event into the engine; false when it closes the window.
bool HandleEvent(const SDL_Event& event, WindowContext& view) {
  if (event.type == SDL_QUIT) return false;
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && Application::escapeQuits())
    return false;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
    view.UpdateScreen();
  // A window behind others, minimised, or an app sent to the background: the game suspends.
  if (event.type == SDL_WINDOWEVENT &&
      (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED))
    Application::SetFocused(false);
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
    Application::SetFocused(true);
  if (event.type == SDL_APP_WILLENTERBACKGROUND) Application::SetFocused(false);
  if (event.type == SDL_APP_DIDENTERFOREGROUND) Application::SetFocused(true);
  // Touch arrives as SDL's synthesised mouse events, so one feed serves mouse and finger.
  FeedSdlEvent(event, view.PixelsPerPoint());
  return true;
}

bool HandleEvents(WindowContext& view) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) open = HandleEvent(event, view) && open;
  return open;
}

// Sleeps until the next game frame is nearly due, so a fast display does not spin the CPU.
void WaitForNextFrame(const FramePacer& pacer) {
  const double ms = pacer.SecondsUntilNextFrame() * 1000.0;
  if (ms >= 1.0) SDL_Delay(Uint32(ms));
}

// Game frames at 60 a second of wall time, whatever the display's rate; see FramePacer.
void RunPaced(Engine& engine, const WindowOptions& options, WindowContext& view) {
  FramePacer pacer;
  const double frequency = double(SDL_GetPerformanceFrequency());
  Uint64 lastDraw = SDL_GetPerformanceCounter();
  Uint64 last = lastDraw;
  bool first = true;
  while (!engine.quitRequested()) {
    if (!HandleEvents(view)) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = first ? pacer.settings().frameSeconds : double(now - last) / frequency;
    first = false;
    last = now;
    const long long limit = options.maxFrames > 0 ? options.maxFrames - pacer.frames() : FramePacer::kNoLimit;
    const int ran = pacer.RunDueFrames(engine, elapsed, limit);
    const Uint64 drawn = SDL_GetPerformanceCounter();
    if (ran == 0) {
      WaitForNextFrame(pacer);
      continue;
    }
    const double workMs = double(drawn - now) / frequency * 1000.0;
    WindowFrameCosts::Get().Report(workMs);
    if (options.onDraw)
      options.onDraw({.frames = pacer.frames(),
                      .framesRun = ran,
                      .ms = double(drawn - lastDraw) / frequency * 1000.0,
                      .workMs = workMs,
                      .droppedSeconds = pacer.droppedSeconds()});
    lastDraw = drawn;
    if (options.maxFrames > 0 && pacer.frames() >= options.maxFrames) break;
  }
}

}  // namespace

int RunWindowed(Engine& engine, const WindowOptions& options) {
  if (!StartVideo()) return 1;
  int status = 0;
  {
    WindowContext view;
    if (OpenWindow(view, options))
      RunPaced(engine, options, view);
    else
      status = 1;
  }
  SDL_Quit();
  return status;
}

}  // namespace engine
