// thrustercup_testvideo: writes a generated test video (moving colour bars with frame numbers and a
// tone) as MP4, for the publisher server's creatives and for looking at the player by hand.
//
//   thrustercup_testvideo OUT.mp4 [--size WxH] [--fps N] [--seconds S] [--hue H] [--silent]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/video/TestVideo.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]).rfind("--", 0) == 0) {
    std::fputs(
        "usage: thrustercup_testvideo OUT.mp4 [--size WxH] [--fps N] [--seconds S] [--hue 0..1] [--silent]\n",
        stderr);
    return 2;
  }
  engine::TestVideoShape shape;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (option == "--silent") {
      shape.sound = false;
    } else if (option == "--size" && value && std::sscanf(value, "%dx%d", &shape.width, &shape.height) == 2) {
      ++i;
    } else if (option == "--fps" && value) {
      shape.fps = std::atoi(argv[++i]);
    } else if (option == "--seconds" && value) {
      shape.seconds = std::atof(argv[++i]);
    } else if (option == "--hue" && value) {
      shape.hue = float(std::atof(argv[++i]));
    } else {
      std::fprintf(stderr, "thrustercup_testvideo: unknown or incomplete option %s\n", option.c_str());
      return 2;
    }
  }
  std::string error;
  if (!engine::TestVideo::Write(argv[1], shape, &error)) {
    std::fprintf(stderr, "thrustercup_testvideo: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
