// The video player on the virtual clock: which frame is on the texture when, loops, the end, the
// sound track, and files that cannot be played. The videos are generated here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTexture.h"
#include "engine/video/TestVideo.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Plays short generated videos through a VideoPlayer wired to an image and a sound source, and
// reads the frame number back out of the texture's pixels to tell which frame is showing. The
// files are written once per test suite into a shared static folder, which goes when the suite
// ends, while the engine, scene and counters are new for each test. Tests set the url through
// Play, advance time only with RunFrames, then check the picture, the sound and the counts kept by
// the player's callbacks. The last test drives VideoDecoder directly, with no engine.
class VideoPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<tests::TempFolder>("video");
    TestVideoShape oneSecond;
    oneSecond.width = 160;
    oneSecond.height = 96;
    oneSecond.seconds = 1;
    std::string error;
    ASSERT_TRUE(TestVideo::Write(Path("one.mp4"), oneSecond, &error)) << error;
    TestVideoShape silent = oneSecond;
    silent.sound = false;
    ASSERT_TRUE(TestVideo::Write(Path("silent.mp4"), silent, &error)) << error;
    // Damaged files: bytes that are no video, and a real file cut in half.
    std::ofstream(Path("garbage.mp4")) << std::string(4096, 'x');
    std::ifstream whole(Path("one.mp4"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    std::ofstream(Path("cut.mp4"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  static void TearDownTestSuite() { folder_.reset(); }
  static std::string Path(const std::string& name) { return (*folder_ / name).string(); }

  void SetUp() override {
    VideoPlayer::SetClock(VideoPlayer::Clock::Virtual);
    engine_.scenes().Register("Video", [](Scene&) {});
    engine_.scenes().Load("Video");
    // Load only queues the scene; it has to be applied here so that the object below is created in
    // it.
    engine_.scenes().ApplyPendingLoad();
    GameObject& object = engine_.scene().CreateObject("Screen");
    image_ = &object.AddComponent<RawImage>();
    // With playOnAwake off, a playing source in the sound test can only have been started by the
    // player.
    sound_ = &object.AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
    player_ = &object.AddComponent<VideoPlayer>([&](VideoPlayer& p) {
      p.targetImage = image_;
      p.audioOutput = sound_;
    });
    player_->prepareCompleted.AddListener(*player_, [this] { ++prepared_; });
    player_->loopPointReached.AddListener(*player_, [this] { ++loops_; });
    player_->errorReceived.push_back([this](const std::string& message) { errors_.push_back(message); });
  }

  // Dereferences the image's texture, so a frame must already have been shown.
  int FrameOnScreen() const {
    const UiTexture& t = *image_->texture;
    return TestVideo::ReadFrameNumber(t.pixels().data(), t.width(), t.height());
  }
  void Play(const std::string& name, bool loop = true) {
    player_->url = Path(name);
    player_->isLooping = loop;
    player_->Play();
  }

  static std::unique_ptr<tests::TempFolder> folder_;
  Engine engine_;
  RawImage* image_ = nullptr;
  AudioSource* sound_ = nullptr;
  VideoPlayer* player_ = nullptr;
  int prepared_ = 0;
  int loops_ = 0;
  std::vector<std::string> errors_;
};

std::unique_ptr<tests::TempFolder> VideoPlayerTest::folder_;

TEST_F(VideoPlayerTest, FramesFollowTheClockFromTheFirstFrameEvenWithGameTimeStopped) {
  Play("one.mp4");
  EXPECT_FALSE(player_->isPrepared());
  engine_.RunFrames(1);
  ASSERT_TRUE(player_->isPrepared());
  EXPECT_EQ(prepared_, 1);
  ASSERT_EQ(image_->texture, player_->texture());
  EXPECT_EQ(image_->texture->width(), 160);
  EXPECT_EQ(image_->texture->height(), 96);
  EXPECT_EQ(FrameOnScreen(), 0);
  Time::SetTimeScale(0);
  // The first RunFrames put frame 0 up, so time counts from there: 30 engine frames at 60 a second
  // are 0.5 s, and 0.5 * 30 = frame 15.
  engine_.RunFrames(30);  // half a second of a 30 fps video
  EXPECT_EQ(FrameOnScreen(), 15);
  // 30 + 13 = 43 engine frames since frame 0, and 43 / 60 * 30 = 21.5, which rounds down to 21.
  engine_.RunFrames(13);
  EXPECT_EQ(FrameOnScreen(), 21);  // 0.7166 s: frame 21 is due, 22 is not
  EXPECT_TRUE(errors_.empty());
}

TEST_F(VideoPlayerTest, LoopingStartsAgainAndReportsEveryLoop) {
  Play("one.mp4");
  // The extra frame prepares the video and shows frame 0. The 2.5 s after it pass the end of the
  // one-second file twice and leave 0.5 s, which is frame 15 again.
  engine_.RunFrames(1 + 150);  // 2.5 s
  EXPECT_EQ(player_->loopCount(), 2);
  EXPECT_EQ(loops_, 2);
  EXPECT_EQ(FrameOnScreen(), 15);
  EXPECT_TRUE(player_->isPlaying());
}

TEST_F(VideoPlayerTest, WithoutLoopingItStopsOnTheLastFrame) {
  Play("one.mp4", false);
  // 1.5 s runs well past the end, so a second report of the end or a restart would show. The file
  // has 30 frames, numbered 0 to 29.
  engine_.RunFrames(1 + 90);
  EXPECT_FALSE(player_->isPlaying());
  EXPECT_EQ(loops_, 1);
  EXPECT_EQ(FrameOnScreen(), 29);
}

TEST_F(VideoPlayerTest, SoundTrackPlaysMutedUntilUnmuted) {
  Play("one.mp4");
  engine_.RunFrames(5);
  ASSERT_NE(sound_->clip, nullptr);
  EXPECT_NEAR(sound_->clip->length(), 1.0, 0.1);
  EXPECT_TRUE(sound_->isPlaying());
  EXPECT_TRUE(sound_->mute);
  player_->SetMuted(false);
  EXPECT_FALSE(sound_->mute);
  // A silent file plays its picture and leaves the source alone.
  sound_->clip = nullptr;
  Play("silent.mp4");
  engine_.RunFrames(5);
  EXPECT_TRUE(player_->isPrepared());
  EXPECT_EQ(sound_->clip, nullptr);
}

TEST_F(VideoPlayerTest, StopKeepsTheLastFrameAndPlayStartsOver) {
  Play("one.mp4");
  // One frame to prepare, then 20 / 60 s * 30 = frame 10. The ten frames run after Stop must not
  // move it.
  engine_.RunFrames(21);
  player_->Stop();
  engine_.RunFrames(10);
  EXPECT_EQ(FrameOnScreen(), 10);
  Play("one.mp4");
  engine_.RunFrames(1);
  EXPECT_EQ(FrameOnScreen(), 0);
  // Playing after Stop prepares the file anew, hence the second event.
  EXPECT_EQ(prepared_, 2);
}

struct BadFile {
  const char* name;
  const char* file;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class UnplayableTest : public VideoPlayerTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnplayableTest, ReportsOneErrorAndNeverPrepares) {
  // An empty file name is passed on as an empty url; through Path it would become the folder
  // itself.
  player_->url = *GetParam().file ? Path(GetParam().file) : "";
  player_->Play();
  // Runs on long enough for an error repeated every frame to break the exact count of one.
  engine_.RunFrames(30);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(prepared_, 0);
  EXPECT_FALSE(player_->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableTest,
                         ::testing::Values(BadFile{"Missing", "nowhere.mp4"},
                                           BadFile{"Garbage", "garbage.mp4"}, BadFile{"CutInHalf", "cut.mp4"},
                                           BadFile{"NoUrl", ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(VideoDecoderTest, LargePicturesAreScaledDownToFitKeepingTheirAspect) {
  const tests::TempFolder folder("scale");
  const std::string path = (folder / "large.mp4").string();
  TestVideoShape shape;
  shape.seconds = 0.2;
  shape.sound = false;
  ASSERT_TRUE(TestVideo::Write(path, shape));
  VideoDecoder::Settings settings;
  settings.maxWidth = 160;
  settings.maxHeight = 160;
  VideoDecoder decoder(path, settings);
  // TakeDue is tried just once below, so the wait for the decoder comes first.
  decoder.WaitPast(0, 5);
  VideoFrame frame;
  ASSERT_TRUE(decoder.TakeDue(0, frame));
  EXPECT_EQ(frame.width, 160);
  // Width reaches its limit of 160 first, and height follows the 16:9 picture: 160 * 9 / 16 = 90,
  // not the 160 allowed.
  EXPECT_EQ(frame.height, 90);
  EXPECT_EQ(TestVideo::ReadFrameNumber(frame.rgba.data(), frame.width, frame.height), 0);
}

}  // namespace
}  // namespace engine
