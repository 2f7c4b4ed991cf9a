// Runs the demo scene the way a player or a QA script would: a press on the boost button in a
// headless run, and a screenshot read back pixel by pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameRun.h"
#include "support/TempFolder.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

class DemoRun : public ::testing::Test {
 protected:
  // The render demo, headless unless the options ask for a screenshot.
  tests::GameRun Run(const std::string& arguments, bool headless = true) {
    return tests::Launch({.arguments = tests::Words("--scene RenderDemo " + arguments),
                          .folder = dir_.path(),
                          .headless = headless,
                          .dataDir = dir_ / "data",
                          .trace = headless ? dir_ / "trace.jsonl" : fs::path()});
  }
  fs::path WriteScript(const std::string& text) {
    const fs::path path = dir_ / "input.jsonl";
    std::ofstream(path) << text;
    return path;
  }

  tests::TempFolder dir_{"demo"};
};

// The boost button sits at the bottom centre: 270, 810..885 in a 540×960 view.
constexpr const char* kTwoPressesAndOneOnTheRoad =
    "{\"frame\":30,\"pointer\":\"down\",\"x\":270,\"y\":848}\n"
    "{\"frame\":32,\"pointer\":\"up\",\"x\":270,\"y\":848}\n"
    "{\"frame\":50,\"pointer\":\"down\",\"x\":270,\"y\":400}\n"
    "{\"frame\":51,\"pointer\":\"up\",\"x\":270,\"y\":400}\n"
    "{\"frame\":70,\"pointer\":\"down\",\"x\":200,\"y\":830}\n"
    "{\"frame\":71,\"pointer\":\"up\",\"x\":200,\"y\":830}\n";

TEST_F(DemoRun, EachPressOnTheBoostButtonIsTracedAndAPressOnTheRoadIsNot) {
  const fs::path script = WriteScript(kTwoPressesAndOneOnTheRoad);
  const tests::GameRun run = Run("--frames 90 --input-script " + script.string());
  ASSERT_EQ(run.exitCode, 0);
  const std::string& trace = run.rawTrace;
  EXPECT_NE(trace.find("\"ev\":\"demo_boost\",\"presses\":1"), std::string::npos) << trace;
  EXPECT_NE(trace.find("\"ev\":\"demo_boost\",\"presses\":2"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("\"presses\":3"), std::string::npos);
}

TEST_F(DemoRun, TheRocketRidesThroughTheGateOnceALap) {
  const tests::GameRun run = Run("--frames 1500");
  ASSERT_EQ(run.exitCode, 0);
  const std::string& trace = run.rawTrace;
  const std::string pass = "\"ev\":\"trigger_enter\",\"trigger\":\"Gate\",\"other\":\"Rocket\"";
  size_t passes = 0;
  for (size_t at = trace.find(pass); at != std::string::npos; at = trace.find(pass, at + 1)) ++passes;
  EXPECT_EQ(passes, 2u) << "a lap takes 12 s at cruise speed; 25 s of demo";
}

struct Rgb {
  int r, g, b;
};

TEST_F(DemoRun, ScreenshotShowsSkyButtonAndName) {
  const fs::path png = dir_ / "shot.png";
  const tests::GameRun run = Run("--screenshot " + png.string() + " --frames 30", false);
  ASSERT_EQ(run.exitCode, 0) << run.log;
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(width, 540);
  ASSERT_EQ(height, 960);
  auto at = [&](int x, int y) {
    const stbi_uc* p = pixels + (y * width + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  const Rgb sky = at(270, 200);
  EXPECT_GT(sky.b, sky.r + 40) << "blue sky under the panel";
  const Rgb button = at(160, 830);
  EXPECT_GT(button.r, 200);
  EXPECT_GT(button.r, button.b + 100) << "orange boost button";
  // The racer's name is white text on the dark panel: some bright pixels along its line.
  int bright = 0;
  for (int x = 55; x < 340; ++x) {
    const Rgb p = at(x, 67);
    bright += p.r > 200 && p.g > 200 && p.b > 200;
  }
  EXPECT_GT(bright, 20);
  stbi_image_free(pixels);
}

}  // namespace
