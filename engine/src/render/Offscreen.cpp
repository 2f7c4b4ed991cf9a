/*
 * Renders frames without a window into an EGL context with colour and depth renderbuffers, and
 * saves them as PNG. Create builds the target, attaches it as a render context and sets the screen
 * size; the engine's frame hooks then draw into its framebuffer, and ReadPixels copies the picture
 * out. RenderFramesToPng runs that whole path and returns 0 or 1. Targets share the EGL display,
 * while context, surface and buffers belong to one target and go with it.
 */
#include "engine/render/Offscreen.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "RenderContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// One EGL display for the process: initialising and terminating it per target costs more than
// keeping it, and a terminated Mesa display can not always be brought back in the same process.
struct EglDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string error;
};

bool HasClientExtension(const char* name) { return epoxy_has_egl_extension(EGL_NO_DISPLAY, name); }

// The lambda runs once, on the first call, so a failure is remembered too and later calls give the
// same error. Candidates are tried in order: Mesa's surfaceless platform, up to four EGL devices,
// then the default display. The first that initialises wins.
EglDisplay& TheDisplay() {
  static EglDisplay made = [] {
    EglDisplay d;
    std::vector<EGLDisplay> candidates;
    if (HasClientExtension("EGL_EXT_platform_base")) {
      if (HasClientExtension("EGL_MESA_platform_surfaceless"))
        candidates.push_back(
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
      if (HasClientExtension("EGL_EXT_platform_device") && HasClientExtension("EGL_EXT_device_enumeration")) {
        EGLDeviceEXT devices[4];
        EGLint count = 0;
        if (eglQueryDevicesEXT(4, devices, &count))
          for (EGLint i = 0; i < count; ++i)
            candidates.push_back(eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr));
      }
    }
    candidates.push_back(eglGetDisplay(EGL_DEFAULT_DISPLAY));
    for (EGLDisplay candidate : candidates) {
      if (candidate == EGL_NO_DISPLAY) continue;
      EGLint major = 0, minor = 0;
      if (eglInitialize(candidate, &major, &minor)) {
        d.display = candidate;
        return d;
      }
    }
    d.error = "no EGL display could be initialised";
    return d;
  }();
  return made;
}

}  // namespace

struct OffscreenTarget::Impl final : RenderContext {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;  // a tiny pbuffer only where surfaceless contexts are missing
  GLuint framebuffer = 0, color = 0, depth = 0;
  int width = 0, height = 0;

  // The context is made current first because GL deletes act on whichever context is bound. It is
  // released before it is destroyed, since EGL puts off destroying a context that is still
  // current. The display stays open for the next target.
  ~Impl() override {
    if (context != EGL_NO_CONTEXT) {
      eglMakeCurrent(display, surface, surface, context);
      Detach();
      glDeleteFramebuffers(1, &framebuffer);
      glDeleteRenderbuffers(1, &color);
      glDeleteRenderbuffers(1, &depth);
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, context);
    }
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  }

  // Needs width and height set beforehand, as they size the renderbuffers. On false, error holds
  // the reason.
  bool Make(std::string& error) {
    EglDisplay& shared = TheDisplay();
    if (shared.display == EGL_NO_DISPLAY) {
      error = shared.error;
      return false;
    }
    display = shared.display;
    const bool configless = epoxy_has_egl_extension(display, "EGL_KHR_no_config_context") ||
                            epoxy_has_egl_extension(display, "EGL_MESA_configless_context");
    const bool surfaceless = epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context");
    // Desktop GL 3.3 core first; GLES 3.0 runs the same shader bodies where that is all there is.
    struct Attempt {
      EGLenum api;
      EGLint renderable;
      std::vector<EGLint> attributes;
    };
    const Attempt attempts[] = {
        {EGL_OPENGL_API,
         EGL_OPENGL_BIT,
         {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
          EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE}},
        {EGL_OPENGL_ES_API, EGL_OPENGL_ES3_BIT, {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE}},
    };
    for (const Attempt& attempt : attempts) {
      // eglCreateContext makes a context for the API bound here, so the bind comes first in each
      // round.
      if (!eglBindAPI(attempt.api)) continue;
      EGLConfig config = EGL_NO_CONFIG_KHR;
      // A config can be left out only if the display takes contexts without one and also needs no
      // surface, because the pbuffer has to be created from a config.
      if (!configless || !surfaceless) {
        const EGLint wanted[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 attempt.renderable,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, wanted, &config, 1, &count) || count == 0) continue;
      }
      context = eglCreateContext(display, config, EGL_NO_CONTEXT, attempt.attributes.data());
      if (context == EGL_NO_CONTEXT) continue;
      if (!surfaceless) {
        const EGLint size[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, size);
      }
      // With surfaceless contexts, surface is still EGL_NO_SURFACE here, which EGL then allows. On
      // failure the context and pbuffer are dropped and reset, so the next attempt starts empty
      // and the check after the loop can tell that none worked.
      if (eglMakeCurrent(display, surface, surface, context)) break;
      eglDestroyContext(display, context);
      context = EGL_NO_CONTEXT;
      if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
      surface = EGL_NO_SURFACE;
    }
    if (context == EGL_NO_CONTEXT) {
      error = "no GL 3.3 core or GLES 3.0 context could be made on EGL";
      return false;
    }
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      error = "the offscreen framebuffer is incomplete";
      return false;
    }
    // New renderbuffer storage has undefined contents, so a read before the first frame would
    // return garbage without this clear.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Attach();
    return true;
  }

  ViewSize BeginFrame() override {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return {width, height};
  }
  void Present() override { glFlush(); }
};

OffscreenTarget::OffscreenTarget(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OffscreenTarget::~OffscreenTarget() = default;

// Takes 1 to 8192 pixels on each side. On failure it returns null and puts the reason in error,
// unless error is null. Screen gets the size only after Make has succeeded, so a failed call
// leaves it as it was.
std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, std::string* error) {
  std::string why;
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    why = "offscreen size out of range";
  } else if (RenderContext::Active()) {
    why = "another graphics target is active";
  } else {
    auto impl = std::make_unique<Impl>();
    impl->width = width;
    impl->height = height;
    if (impl->Make(why)) {
      Screen::SetSize(width, height, 1.0f);
      return std::unique_ptr<OffscreenTarget>(new OffscreenTarget(std::move(impl)));
    }
  }
  if (error) *error = why;
  return nullptr;
}

bool OffscreenTarget::IsAvailable() { return TheDisplay().display != EGL_NO_DISPLAY; }

int OffscreenTarget::width() const { return impl_->width; }
int OffscreenTarget::height() const { return impl_->height; }

std::string OffscreenTarget::rendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

// Reads through the current context, which must be this target's, as nothing here binds it.
std::vector<uint8_t> OffscreenTarget::ReadPixels() const {
  const int w = impl_->width, h = impl_->height;
  std::vector<uint8_t> flipped(size_t(w) * size_t(h) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // GL rows start at the bottom; pictures start at the top.
  std::vector<uint8_t> pixels(flipped.size());
  const size_t row = size_t(w) * 4;
  // With h = 3, picture row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < h; ++y)
    std::copy_n(flipped.begin() + ptrdiff_t(size_t(h - 1 - y) * row), row,
                pixels.begin() + ptrdiff_t(size_t(y) * row));
  return pixels;
}

bool OffscreenTarget::WritePng(const std::string& path) const {
  std::vector<uint8_t> pixels = ReadPixels();
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the shown frame is opaque
  return engine::WritePng(path, impl_->width, impl_->height, pixels);
}

void OffscreenTarget::Finish() const { glFinish(); }

// Rows must be packed without gaps at four bytes a pixel, so 2 x 2 needs 16 bytes. A shorter
// buffer is refused before the encoder can read past its end; the tail of a longer one is ignored.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (rgba.size() < size_t(width) * size_t(height) * 4) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

int RenderFramesToPng(Engine& engine, int frames, const std::string& path, int width, int height) {
  std::string error;
  auto target = OffscreenTarget::Create(width, height, &error);
  if (!target) {
    LogError("screenshot: ", error);
    return 1;
  }
  // RenderSystem adds its render and present hooks in its constructor, so it has to exist before
  // the frames run.
  engine.Service<RenderSystem>();
  LogInfo("screenshot: ", width, "x", height, " on ", target->rendererName());
  // A count of 0 or less still runs one frame, so there is a picture to write.
  engine.RunFrames(std::max(frames, 1));
  if (!target->WritePng(path)) {
    LogError("screenshot: could not write ", path);
    return 1;
  }
  LogInfo("screenshot: wrote ", path, " after ", std::max(frames, 1), " frames");
  return 0;
}

}  // namespace engine
