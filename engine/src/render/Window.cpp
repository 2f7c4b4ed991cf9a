#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "RenderContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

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
  for (int i = 3; i <= 22 && fields >> field; ++i) {}
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - started;
}

std::optional<Key> MapKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_f: return Key::F;
    case SDLK_g: return Key::G;
    case SDLK_s: return Key::S;
    case SDLK_w: return Key::W;
    case SDLK_x: return Key::X;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN: return Key::Return;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return std::nullopt;
  }
}

class WindowContext final : public RenderContext {
 public:
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;

  ~WindowContext() override {
    if (context) {
      SDL_GL_MakeCurrent(window, context);
      Detach();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
  }

  ViewSize BeginFrame() override {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return DrawableSize();
  }
  void Present() override {
    SDL_GL_SwapWindow(window);
    if (firstPresentSeconds < 0) {
      firstPresentSeconds = SecondsSinceProcessStart();
      LogInfo("window: first frame presented ", firstPresentSeconds, " s after process start");
    }
  }

  ViewSize DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
  }
  // Window coordinates (what SDL reports for the mouse) to drawable pixels.
  glm::vec2 ToPixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const ViewSize d = DrawableSize();
    return {ww > 0 ? x * float(d.width) / float(ww) : x, wh > 0 ? y * float(d.height) / float(wh) : y};
  }
  void UpdateScreen() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const ViewSize d = DrawableSize();
    Screen::SetSize(d.width, d.height, ww > 0 ? float(d.width) / float(ww) : 1.0f);
  }
  void Open() { Attach(); }
};

}  // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

double SecondsToFirstPresent() { return firstPresentSeconds; }

int RunWindowed(Engine& engine, const WindowOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError("window: SDL could not start: ", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touch is handled as touch, not twice
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  int status = 0;
  {
    WindowContext view;
    view.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (view.window) view.context = SDL_GL_CreateContext(view.window);
    if (!view.window || !view.context) {
      LogError("window: no window with a GL 3.3 core context: ", SDL_GetError());
      status = 1;
    } else {
      SDL_GL_MakeCurrent(view.window, view.context);
      if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
      if (!options.vsync) SDL_GL_SetSwapInterval(0);
      view.UpdateScreen();
      view.Open();
      engine.Service<RenderSystem>();
      LogInfo("window: ", options.width, "x", options.height, " on ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

      SDL_FingerID finger = 0;
      bool fingerDown = false;
      Uint64 last = SDL_GetPerformanceCounter();
      const double frequency = double(SDL_GetPerformanceFrequency());
      bool first = true;
      bool running = true;
      while (running && !engine.quitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
          switch (event.type) {
            case SDL_QUIT: running = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
              if (event.key.repeat) break;
              if (auto key = MapKey(event.key.keysym.sym)) {
                if (event.type == SDL_KEYDOWN) Input::PushKeyDown(*key);
                else Input::PushKeyUp(*key);
              }
              if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) running = false;
              break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
              if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
              if (event.type == SDL_MOUSEBUTTONDOWN) Input::PushPointerDown(view.ToPixels(float(event.button.x), float(event.button.y)));
              else Input::PushPointerUp(view.ToPixels(float(event.button.x), float(event.button.y)));
              break;
            case SDL_MOUSEMOTION:
              if (event.motion.which == SDL_TOUCH_MOUSEID) break;
              Input::PushPointerMove(view.ToPixels(float(event.motion.x), float(event.motion.y)));
              break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
              // The first finger down is the pointer until it lifts; others are ignored.
              const ViewSize d = view.DrawableSize();
              const glm::vec2 p(event.tfinger.x * float(d.width), event.tfinger.y * float(d.height));
              if (event.type == SDL_FINGERDOWN && !fingerDown) {
                fingerDown = true;
                finger = event.tfinger.fingerId;
                Input::PushPointerDown(p);
              } else if (fingerDown && event.tfinger.fingerId == finger) {
                if (event.type == SDL_FINGERMOTION) {
                  Input::PushPointerMove(p);
                } else if (event.type == SDL_FINGERUP) {
                  fingerDown = false;
                  Input::PushPointerUp(p);
                }
              }
              break;
            }
            case SDL_WINDOWEVENT:
              if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) view.UpdateScreen();
              break;
            default: break;
          }
        }
        if (!running) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds = first ? 1.0 / 60.0 : double(now - last) / frequency;
        last = now;
        first = false;
        engine.Tick(seconds);
      }
    }
  }
  SDL_Quit();
  return status;
}

}  // namespace engine
