/*
 * Runs the engine headless for counted frames and checks what the audio system rendered, kept
 * playing, logged or wrote to a WAV file. At 48 kHz a frame of 1/60 s is 800 stereo frames, and
 * most expected counts are multiples of that. Clips are synthesised in memory, and captures are
 * read back through a small WAV parser. Options is state shared by the whole process, so the tests
 * that set it clear it first and fill it in before constructing an Engine, which reads it as it
 * starts. A capture file is complete only after StopCapture or after the engine is destroyed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "AudioTestScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOptions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace engine::test {
namespace {

// Test sounds from the synthesis's blocks: a noise burst that decays, and a tone that loops.
std::shared_ptr<AudioClip> Burst(uint64_t seed, float seconds = 0.7f) {
  SoundSynth::Noise noise(seed);
  std::vector<double> samples(SoundSynth::FrameCount(seconds));
  // The level falls by a factor of e every 4800 samples, 0.1 s at 48 kHz. By 0.7 s it is e^-7,
  // about 0.0009 of the start, which the near-silent tail check in the capture test relies on.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = noise.Signed() * std::exp(-double(i) / 4800.0);
  return SoundSynth::Finish("burst", std::move(samples), 0.8f, true);
}
std::shared_ptr<AudioClip> Hum(double hz) {
  std::vector<double> samples(SoundSynth::FrameCount(1));
  // One second of a whole-number frequency holds whole cycles, so the end meets the start without
  // a jump when the clip loops.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = std::sin(2 * 3.14159265358979 * hz * double(i) / 48000.0);
  return SoundSynth::Finish("hum", std::move(samples), 0.8f, false);
}

struct WavFile {
  std::string riff, wave, fmt, dataTag;
  uint32_t riffSize = 0, fmtSize = 0, dataSize = 0, sampleRate = 0, byteRate = 0;
  uint16_t formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
  std::vector<int16_t> samples;
  uintmax_t fileSize = 0;
};

// Reads fields at the fixed offsets of a plain 44-byte header and does not search for chunks, so
// an extra chunk before the data would show up as a wrong tag. A missing or shorter file returns
// with only fileSize set; the zero and empty defaults then fail the caller's checks, and nothing
// is read past the end.
WavFile ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  WavFile wav;
  wav.fileSize = bytes.size();
  if (bytes.size() < 44) return wav;
  auto u32 = [&](size_t at) {
    // WAV numbers are little-endian: bytes 80 BB 00 00 give 0x80 + (0xBB << 8) = 48000 on a host
    // of either byte order.
    return uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
  };
  auto u16 = [&](size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };
  auto tag = [&](size_t at) { return std::string(reinterpret_cast<const char*>(&bytes[at]), 4); };
  wav.riff = tag(0);
  wav.riffSize = u32(4);
  wav.wave = tag(8);
  wav.fmt = tag(12);
  wav.fmtSize = u32(16);
  wav.formatTag = u16(20);
  wav.channels = u16(22);
  wav.sampleRate = u32(24);
  wav.byteRate = u32(28);
  wav.blockAlign = u16(32);
  wav.bits = u16(34);
  wav.dataTag = tag(36);
  wav.dataSize = u32(40);
  // Reads to the end of the file and not to dataSize, so the header's claim and the real sample
  // count can be checked separately. An odd last byte is dropped.
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) wav.samples.push_back(int16_t(u16(at)));
  return wav;
}

// In a folder of this process, so suites running side by side (other checkouts, parallel ctest)
// never share a file.
std::string TempPath(const char* name) {
  // Created on the first call and kept until the process ends, so tests asking for the same name
  // get the same path and must remove what they leave there.
  static const tests::TempFolder folder("audio");
  return (folder / name).string();
}

class AudioCapture : public AudioScene {
 protected:
  const char* OutputChoice() const override { return "auto"; }
  // Replaces the base SetUp without calling it, because "audio-out" has to be set before the
  // Engine is constructed.
  void SetUp() override {
    path = TempPath("capture.wav");
    // A file left from an earlier test could otherwise pass for this run's capture.
    std::filesystem::remove(path);
    Options::Clear();
    Options::Set("headless", "1");
    Options::Set("audio-out", path);
    engine_ = std::make_unique<Engine>();
  }
  void TearDown() override {
    AudioScene::TearDown();
    std::filesystem::remove(path);
  }
  std::string path;
};

TEST_F(AudioCapture, HeadlessRunWritesWhatTheFramesRendered) {
  ASSERT_EQ(audio().output(), AudioSystem::Output::Loopback);
  EXPECT_TRUE(audio().capturing());
  AudioSource& source = MakeSource(Burst(7));
  source.Play();
  constexpr int kFrames = 45;
  engine_->RunFrames(kFrames);
  EXPECT_EQ(audio().renderedFrames(), kFrames * 800);
  engine_.reset();  // closing the engine completes the file

  const WavFile wav = ReadWav(path);
  EXPECT_EQ(wav.riff, "RIFF");
  EXPECT_EQ(wav.wave, "WAVE");
  EXPECT_EQ(wav.fmt, "fmt ");
  EXPECT_EQ(wav.fmtSize, 16u);
  EXPECT_EQ(wav.formatTag, 1);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.sampleRate, 48000u);
  EXPECT_EQ(wav.bits, 16);
  EXPECT_EQ(wav.blockAlign, 4);
  EXPECT_EQ(wav.byteRate, 48000u * 4);
  EXPECT_EQ(wav.dataTag, "data");
  // Exactly the frames' time: 45 frames of 1/60 s at 48 kHz, stereo 16-bit.
  EXPECT_EQ(wav.dataSize, uint32_t(kFrames * 800 * 4));
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
  // data.
  EXPECT_EQ(wav.riffSize, 36 + wav.dataSize);
  EXPECT_EQ(wav.fileSize, 44 + wav.dataSize);
  ASSERT_EQ(wav.samples.size(), size_t(kFrames * 800 * 2));
  int16_t peak = 0;
  for (int16_t s : wav.samples) peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
  EXPECT_GT(peak, 3000);
  // The burst has decayed by the end of the 0.7 s clip, so the last frames are near silent.
  int16_t tailPeak = 0;
  // The last 800 values are 400 stereo frames, about 8 ms. The run lasts 0.75 s, so they lie
  // wholly after the end of the 0.7 s clip.
  for (size_t i = wav.samples.size() - 800; i < wav.samples.size(); ++i)
    tailPeak = std::max<int16_t>(tailPeak, int16_t(std::abs(wav.samples[i])));
  EXPECT_LT(tailPeak, peak / 10);
}

TEST_F(AudioCapture, StopCaptureCompletesTheFileEarly) {
  MakeSource(Hum(90)).Play();
  engine_->RunFrames(6);
  audio().StopCapture();
  EXPECT_FALSE(audio().capturing());
  engine_->RunFrames(6);
  // The engine is still alive here, so the sizes must already be right in the header, and the six
  // frames run after the stop must have added nothing.
  const WavFile wav = ReadWav(path);
  EXPECT_EQ(wav.dataSize, 6u * 800 * 4);
  EXPECT_EQ(wav.fileSize, 44 + wav.dataSize);
}

TEST(AudioCaptureFile, UnwritablePathIsLoggedAndTheGameGoesOn) {
  Options::Clear();
  Options::Set("headless", "1");
  Options::Set("audio-out", "/nonexistent-folder/out.wav");
  // Capturing starts before the Engine exists because the failed open is logged while it starts
  // up.
  BeginLogCapture();
  {
    Engine engine;
    AudioSystem& audio = engine.Service<AudioSystem>();
    EXPECT_FALSE(audio.capturing());
    engine.RunFrames(3);
    EXPECT_EQ(audio.renderedFrames(), 3 * 800);
  }
  EXPECT_NE(EndLogCapture().find("/nonexistent-folder/out.wav"), std::string::npos);
  Options::Clear();
}

using AudioFrameClock = AudioScene;

TEST_F(AudioFrameClock, AFullDiskEndsTheCaptureWithOneLineAndTheGameGoesOn) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ASSERT_TRUE(audio().StartCapture("/dev/full"));  // opens fine; every write fails
  MakeSource(Sine(440, 1)).Play();
  BeginLogCapture();
  engine_->RunFrames(30);
  const std::string log = EndLogCapture();
  EXPECT_FALSE(audio().capturing());
  EXPECT_EQ(audio().renderedFrames(), 30 * 800);
  // One newline for 30 frames shows that the first failure ends the capture, instead of each frame
  // logging its own.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("/dev/full"), std::string::npos);
}

TEST_F(AudioFrameClock, RendersExactlyTheFramesTimeCarryingTheRemainder) {
  struct Case {
    double frameSeconds;
    int frames;
    int64_t expected;
  };
  // The engine is not restarted between cases, so the expected count accumulates.
  int64_t total = 0;
  // A tick of 1/90 s is 533.33 frames, so three make 1600 only if the thirds are carried over;
  // 1/144 s (333.33) and 1/7 s (6857.14) test the same. Each case ends on a whole number, leaving
  // no remainder for the next, and a tick of zero length must render nothing.
  for (const Case c : {Case{1.0 / 60, 60, 48000}, Case{1.0 / 90, 3, 1600}, Case{1.0 / 144, 144, 48000},
                       Case{1.0 / 7, 7, 48000}, Case{0.0, 5, 0}}) {
    for (int i = 0; i < c.frames; ++i) engine_->Tick(c.frameSeconds);
    total += c.expected;
    EXPECT_EQ(audio().renderedFrames(), total) << c.frameSeconds;
  }
  engine_->Tick(1.0 / 90);
  EXPECT_EQ(audio().lastBlock().size(), 533u * 2);
}

TEST_F(AudioFrameClock, TimeScaleDoesNotSlowTheMix) {
  // Scale 0 freezes game time, yet the mix must still advance by 800 frames per engine frame.
  Time::SetTimeScale(0);
  engine_->RunFrames(30);
  EXPECT_EQ(audio().renderedFrames(), 30 * 800);
}

// The same scene played twice gives the same samples, bit for bit.
TEST(AudioDeterminism, SameRunSameSamples) {
  // Each call builds its own Engine and clips, so nothing carries over from the first run.
  // Position, pitch and an overlapping one-shot all change along the way, to bring panning,
  // resampling and mixing into the comparison.
  auto run = [] {
    Options::Clear();
    Options::Set("headless", "1");
    Engine engine;
    GameObject& camera = CreateObject("camera");
    camera.AddComponent<AudioListener>();
    GameObject& racer = CreateObject("racer");
    AudioSource& hum = racer.AddComponent<AudioSource>([](AudioSource& s) {
      s.clip = Hum(84);
      s.loop = true;
    });
    std::vector<float> heard;
    for (int frame = 0; frame < 40; ++frame) {
      racer.transform().SetPosition({std::sin(frame * 0.2f) * 5, 0, 3});
      hum.pitch = 1 + frame * 0.02f;
      if (frame == 10) hum.PlayOneShot(Burst(4, 0.45f));
      engine.RunFrames(1);
      const auto& block = engine.Service<AudioSystem>().lastBlock();
      // Copied out each frame, since lastBlock holds only the latest tick's samples.
      heard.insert(heard.end(), block.begin(), block.end());
    }
    Options::Clear();
    return heard;
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  ASSERT_EQ(first.size(), 40u * 800 * 2);
  // Compared exactly, with no tolerance; EXPECT_TRUE also keeps a failure from printing the 64,000
  // floats.
  EXPECT_TRUE(first == second);
}

class AudioWithoutOutput : public AudioScene {
 protected:
  const char* OutputChoice() const override { return "none"; }
};

TEST_F(AudioWithoutOutput, EverythingWorksSilentlyAndTimesPlayback) {
  EXPECT_EQ(audio().output(), AudioSystem::Output::None);
  EXPECT_EQ(audio().sampleRate(), 0);
  EXPECT_FALSE(audio().StartCapture(TempPath("never.wav")));
  EXPECT_FALSE(std::filesystem::exists(TempPath("never.wav")));

  CreateObject("camera").AddComponent<AudioListener>();
  auto mixer = std::make_shared<AudioMixer>();
  auto group = mixer->AddGroup("Player");
  AudioSource& source = MakeSource(Sine(440, 0.5), {1, 2, 3}, true);
  source.outputAudioMixerGroup = group;
  source.Play();
  source.PlayOneShot(Sine(300, 0.1));
  EXPECT_TRUE(source.isPlaying());
  // 29 frames are 0.483 s of the 0.5 s clip, still playing; the 30th reaches 0.5 s and ends it.
  engine_->RunFrames(29);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 29.0 / 60, 1e-4);
  engine_->RunFrames(1);
  EXPECT_FALSE(source.isPlaying());

  group->pitch = 2;  // pitch shortens timed playback too
  source.Play();
  // At double pitch the 0.5 s clip lasts 0.25 s, which is 15 frames.
  engine_->RunFrames(15);
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.Play();
  // The group's pitch is still 2, so 100 frames pass the clip's end six times; only looping keeps
  // it playing.
  engine_->RunFrames(100);
  EXPECT_TRUE(source.isPlaying());
  Destroy(source.gameObject());
  engine_->RunFrames(1);
  EXPECT_TRUE(audio().lastBlock().empty());
}

TEST(AudioOutputChoice, NoDeviceNeverStopsTheGameAndLogsOneLine) {
  // "device" on a machine without a sound card, and a value nobody knows: the game still runs.
  for (const char* choice : {"device", "none", "bogus"}) {
    Options::Clear();
    Options::Set("audio", choice);
    BeginLogCapture();
    {
      Engine engine;
      GameObject& object = CreateObject("sound");
      AudioSource& source = object.AddComponent<AudioSource>([](AudioSource& s) { s.clip = Sine(440, 0.2); });
      EXPECT_NO_THROW(engine.RunFrames(20));
      // A machine with a sound card plays on it, in real time; only the others are checked here.
      const AudioSystem::Output output = engine.Service<AudioSystem>().output();
      if (output != AudioSystem::Output::Device) {
        EXPECT_FALSE(source.isPlaying()) << choice;  // the 0.2 s clip ended on the frame clock
        // Only "device" has its fallback pinned to None; for "bogus" the test leaves open which
        // output is chosen.
        if (std::string(choice) == "device") {
          EXPECT_EQ(output, AudioSystem::Output::None);
        }
      }
    }
    const std::string log = EndLogCapture();
    const auto lines = std::count(log.begin(), log.end(), '\n');
    // An unknown value may log one line more than the others. These are upper limits, so a silent
    // start passes too.
    EXPECT_LE(lines, std::string(choice) == "bogus" ? 2 : 1) << log;
  }
  Options::Clear();
}

AudioOptions Start(bool headless, std::string wavPath = "",
                   AudioOutputChoice output = AudioOutputChoice::Auto) {
  AudioOptions options;
  options.headless = headless;
  options.wavPath = std::move(wavPath);
  options.output = output;
  return options;
}

TEST(AudioStart, OptionsChooseTheOutput) {
  const std::string wav = TempPath("start.wav");
  struct Case {
    AudioOptions options;
    AudioSystem::Output expected;
    bool capturing;
  };
  const Case cases[] = {
      {Start(true), AudioSystem::Output::Loopback, false},
      {Start(true, "", AudioOutputChoice::Device), AudioSystem::Output::Loopback, false},
      {Start(false, wav), AudioSystem::Output::Loopback, true},  // a capture never goes to a card
      {Start(false, "", AudioOutputChoice::Loopback), AudioSystem::Output::Loopback, false},
      {Start(true, wav, AudioOutputChoice::None), AudioSystem::Output::None, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(wav);
    Options::Clear();
    // If this value won over the explicit options, the Loopback cases would come out as None.
    Options::Set("audio", "none");  // explicit options win over the command line
    {
      Engine engine;
      AudioSystem& audio = StartAudio(c.options);
      EXPECT_EQ(audio.output(), c.expected) << c.options.wavPath << int(c.options.output);
      EXPECT_EQ(audio.capturing(), c.capturing);
      engine.RunFrames(2);
      // Two frames render 2 × 800 = 1600 on Loopback, while None mixes nothing and stays at 0.
      EXPECT_EQ(audio.renderedFrames(), c.expected == AudioSystem::Output::Loopback ? 1600 : 0);
    }
    // Checked after the engine has closed. The last case names a path but has no output, so it
    // must not leave a file.
    EXPECT_EQ(std::filesystem::exists(wav), c.capturing);
  }
  std::filesystem::remove(wav);
  Options::Clear();
}

TEST(AudioStart, ReopeningStopsWhatPlayedAndStartsTheClockAgain) {
  Options::Clear();
  Engine engine;
  AudioSystem& audio = StartAudio(Start(true), engine);
  AudioSource& source = CreateObject("sound").AddComponent<AudioSource>([](AudioSource& s) {
    s.clip = Sine(440, 1);
    s.spatial = false;
  });
  engine.RunFrames(3);
  ASSERT_TRUE(source.isPlaying());
  // Reopening returns the same AudioSystem, so references held by callers stay valid.
  EXPECT_EQ(&StartAudio(Start(true), engine), &audio);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.renderedFrames(), 0);
  // The source survives the reopening but was stopped by it, so it has to be started again.
  source.Play();
  engine.RunFrames(1);
  EXPECT_TRUE(source.isPlaying());
  float peak = 0;
  for (float sample : audio.lastBlock()) peak = std::max(peak, std::abs(sample));
  // isPlaying alone could be true in silence; the peak proves that sound reaches the reopened
  // output.
  EXPECT_GT(peak, 0.1f);
}

}  // namespace
}  // namespace engine::test
