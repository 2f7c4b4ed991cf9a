// The GL entry points the renderer draws with: libepoxy's loader on the desktop, the browser's
// WebGL2 (OpenGL ES 3.0, every entry point linked directly) in the WebAssembly build.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

/// True when the current context speaks desktop GL (3.3 core), false for OpenGL ES 3.0 / WebGL2.
inline bool GlIsDesktop() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

}  // namespace engine
