/*
 * Gives tests a GL context without a window and a framebuffer whose pixels they can inspect. The
 * constructor works in stages, from display to context to framebuffer, and stops at the first
 * failure with a message in error_; ok_ is set only once all of them succeed. The destructor
 * undoes just the stages that were reached. At reads the copy made by the last ReadBack, so call
 * ReadBack after drawing and before At.
 */
#include "OffscreenGl.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace engine::testing {

namespace {

EGLDisplay SurfacelessDisplay() {
  // Platform support is a client extension, so it is queried with no display, before one exists.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
  return eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// Tries desktop GL 3.3 core, then GLES 3. eglBindAPI selects which API eglCreateContext builds
// for, so it must precede each attempt. No config is chosen because no EGL surface is ever
// created.
EGLContext MakeContext(EGLDisplay display) {
  if (eglBindAPI(EGL_OPENGL_API)) {
    const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    if (EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, core)) return context;
  }
  if (eglBindAPI(EGL_OPENGL_ES_API)) {
    const EGLint es[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    if (EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es)) return context;
  }
  return EGL_NO_CONTEXT;
}

}  // namespace

OffscreenGl::OffscreenGl(int width, int height) : width_(width), height_(height) {
  EGLDisplay display = SurfacelessDisplay();
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
    error_ = "no EGL surfaceless display";
    return;
  }
  // Stored only after eglInitialize succeeds, so the destructor never terminates a display that
  // was not initialised.
  display_ = display;
  EGLContext context = MakeContext(display);
  if (context == EGL_NO_CONTEXT) {
    error_ = "no GL 3.3 core or GLES 3.0 context";
    return;
  }
  context_ = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    error_ = "cannot make the context current without a surface";
    return;
  }
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error_ = "offscreen framebuffer incomplete";
    return;
  }
  // Set explicitly because a context made current without a surface has no window size to take its
  // viewport from.
  glViewport(0, 0, width, height);
  ok_ = true;
}

OffscreenGl::~OffscreenGl() {
  if (!display_) return;
  if (context_) {
    // GL objects go first, while their context still exists; the context is then released before
    // being destroyed.
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  eglTerminate(display_);
}

std::string OffscreenGl::renderer() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString returns null on error, and a std::string must not be built from null.
  return name ? name : "";
}

void OffscreenGl::Clear(const glm::vec4& color) {
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void OffscreenGl::ReadBack() {
  pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}

// Takes y counted from the top. In a 10×4 image At(2, 0) reads stored row 3, so i is (3 * 10 + 2)
// * 4 = 128.
glm::ivec4 OffscreenGl::At(int x, int y) const {
  // GL rows start at the bottom.
  const size_t i = (size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

}  // namespace engine::testing
