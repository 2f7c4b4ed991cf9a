// Screenshot mode: frames drawn offscreen on the virtual clock, the last one written as a PNG.
#pragma once

namespace engine {
class Engine;
}

namespace app {

/// "--screenshot FILE.png --frames N [--window WxH]": needs no display and no GPU (software GL on
/// EGL). Returns the process exit code.
int RunScreenshot(engine::Engine& engine);

}  // namespace app
