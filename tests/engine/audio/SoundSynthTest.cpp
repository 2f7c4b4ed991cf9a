/*
 * Tests the generated sound effects by measuring their samples, then the clip class's own rules
 * for formats and bad arguments. Two helpers reduce a stretch of a clip, given as fractions of its
 * length, to a loudness or a rate of sign changes. The tests compare those figures with each other
 * or with wide limits, so no recorded audio is needed. A constant table pairs each generator with
 * the length and ending expected of it, and one test walks through it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

// The stretch is half open: 0.75 to 1 of an 8000-sample clip sums samples 6000 to 7999. An empty
// stretch gives 0, because the divisor is held at 1 or more.
double Rms(const AudioClip& clip, double from, double to) {
  const auto begin = int64_t(from * double(clip.samples())), end = int64_t(to * double(clip.samples()));
  double sum = 0;
  for (int64_t i = begin; i < end; ++i) sum += double(clip.SampleAt(i)) * clip.SampleAt(i);
  return std::sqrt(sum / double(std::max<int64_t>(1, end - begin)));
}

// Sign changes per second over a stretch of the clip: a rough measure of where its energy sits.
double CrossingRate(const AudioClip& clip, double from, double to) {
  const auto begin = int64_t(from * double(clip.samples())), end = int64_t(to * double(clip.samples()));
  int crossings = 0;
  // Starts one past the beginning because each step looks back one sample. Zero counts as
  // positive, so touching zero from above is no crossing.
  for (int64_t i = begin + 1; i < end; ++i) crossings += (clip.SampleAt(i - 1) < 0) != (clip.SampleAt(i) < 0);
  return crossings / (double(end - begin) / clip.frequency());
}

struct Maker {
  const char* name;
  std::function<std::shared_ptr<AudioClip>(uint64_t)> make;
  float seconds;
  bool fadesOut;
};

const Maker kMakers[] = {
    {"crash", [](uint64_t s) { return SoundSynth::CrashBurst(s); }, 0.7f, true},
    {"whoosh", [](uint64_t s) { return SoundSynth::JumpWhoosh(s); }, 0.45f, true},
    {"thud", [](uint64_t s) { return SoundSynth::Thud(s); }, 0.3f, true},
    {"engine", [](uint64_t s) { return SoundSynth::EngineLoop(s); }, 1.0f, false},
    {"click", [](uint64_t s) { return SoundSynth::UiClick(s); }, 0.03f, true},
};

TEST(SoundSynth, EveryClipIsSeededNormalisedMonoAndEndsClean) {
  for (const Maker& maker : kMakers) {
    SCOPED_TRACE(maker.name);
    const auto clip = maker.make(11);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), SoundSynth::kSampleRate);
    EXPECT_NEAR(clip->length(), maker.seconds, 1e-4);
    float peak = 0;
    for (float s : clip->pcmFloat()) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, SoundSynth::kPeak, 1e-5);
    // The loop is exempt: it runs on into its own start instead of stopping.
    if (maker.fadesOut) {
      EXPECT_EQ(clip->pcmFloat().back(), 0.0f);
    }

    // Vector equality compares every float exactly, so one seed must reproduce a clip bit for bit.
    EXPECT_EQ(maker.make(11)->pcmFloat(), clip->pcmFloat());
    EXPECT_NE(maker.make(12)->pcmFloat(), clip->pcmFloat());
  }
}

TEST(SoundSynth, CrashAndThudDecay) {
  for (const auto& clip : {SoundSynth::CrashBurst(1), SoundSynth::Thud(1)}) {
    SCOPED_TRACE(clip->name());
    EXPECT_GT(Rms(*clip, 0, 0.25), 4 * Rms(*clip, 0.75, 1));
  }
}

TEST(SoundSynth, WhooshSweepsUpAndSwells) {
  const auto clip = SoundSynth::JumpWhoosh(5);
  EXPECT_GT(CrossingRate(*clip, 0.7, 0.9), 2.5 * CrossingRate(*clip, 0.1, 0.3));
  EXPECT_GT(Rms(*clip, 0.4, 0.6), 2 * Rms(*clip, 0, 0.1));
}

TEST(SoundSynth, ThudIsLowAndClickIsHigh) {
  // A pure tone changes sign twice per cycle, so 300 changes a second match about 150 Hz, and 3000
  // match 1500 Hz.
  EXPECT_LT(CrossingRate(*SoundSynth::Thud(2), 0.2, 1), 300);
  EXPECT_GT(CrossingRate(*SoundSynth::UiClick(2), 0, 0.5), 3000);
}

TEST(SoundSynth, EngineLoopHasNoSeam) {
  for (float hz : {90.0f, 55.5f, 140.0f}) {
    const auto clip = SoundSynth::EngineLoop(9, hz, 0.8f);
    const auto& s = clip->pcmFloat();
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // Wrapping from the last sample to the first is a step like any other.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << hz;
    // Without this a constant clip would pass the seam check with 0 <= 0.
    EXPECT_GT(largestStep, 0.0f);
  }
}

TEST(AudioClipData, FormatsAndBadArguments) {
  const auto pcm = AudioClip::FromPcm16("pcm", {0, 16384, -32768, 100}, 2, 8000);
  EXPECT_EQ(pcm->samples(), 2);
  EXPECT_FLOAT_EQ(pcm->length(), 2.0f / 8000);
  // Samples are interleaved, so the four values make two stereo frames: (0, 16384) and (-32768,
  // 100). Frame 0, channel 1 is 16384 / 32768 = 0.5.
  EXPECT_FLOAT_EQ(pcm->SampleAt(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(pcm->SampleAt(1, 0), -1.0f);
  EXPECT_FLOAT_EQ(pcm->SampleAt(2, 0), 0.0f);  // past the end reads as silence
  EXPECT_NE(pcm->serial(), AudioClip::FromPcm16("pcm", {}, 1, 8000)->serial());

  // Three values cannot be split into stereo pairs.
  EXPECT_THROW(AudioClip::FromFloat("x", {0, 0, 0}, 2, 48000), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromFloat("x", {0}, 3, 48000), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromPcm16("x", {0}, 1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace engine
