// The game's synthesised effects: seeded, normalised, mono, ending clean, and shaped as each should
// sound (a decaying crash, a rising whoosh, a low thud, a high click, a hum that loops without a seam).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "audio/SoundPresets.h"
#include "engine/audio/SoundSynth.h"

namespace game {
namespace {

using engine::AudioClip;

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
    {"crash", [](uint64_t s) { return SoundPresets::CrashBurst(s); }, 0.7f, true},
    {"whoosh", [](uint64_t s) { return SoundPresets::JumpWhoosh(s); }, 0.45f, true},
    {"thud", [](uint64_t s) { return SoundPresets::Thud(s); }, 0.3f, true},
    {"engine", [](uint64_t s) { return SoundPresets::EngineLoop(s); }, 1.0f, false},
    {"click", [](uint64_t s) { return SoundPresets::UiClick(s); }, 0.03f, true},
};

TEST(SoundPresets, EveryClipIsSeededNormalisedMonoAndEndsClean) {
  for (const Maker& maker : kMakers) {
    SCOPED_TRACE(maker.name);
    const auto clip = maker.make(11);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), engine::SoundSynth::kSampleRate);
    EXPECT_NEAR(clip->length(), maker.seconds, 1e-4);
    float peak = 0;
    for (float s : clip->pcmFloat()) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, SoundPresets::kPeak, 1e-5);
    if (maker.fadesOut) {
      EXPECT_EQ(clip->pcmFloat().back(), 0.0f);
    }

    EXPECT_EQ(maker.make(11)->pcmFloat(), clip->pcmFloat());
    EXPECT_NE(maker.make(12)->pcmFloat(), clip->pcmFloat());
  }
}

TEST(SoundPresets, CrashAndThudDecay) {
  for (const auto& clip : {SoundPresets::CrashBurst(1), SoundPresets::Thud(1)}) {
    SCOPED_TRACE(clip->name());
    EXPECT_GT(Rms(*clip, 0, 0.25), 4 * Rms(*clip, 0.75, 1));
  }
}

TEST(SoundPresets, WhooshSweepsUpAndSwells) {
  const auto clip = SoundPresets::JumpWhoosh(5);
  EXPECT_GT(CrossingRate(*clip, 0.7, 0.9), 2.5 * CrossingRate(*clip, 0.1, 0.3));
  EXPECT_GT(Rms(*clip, 0.4, 0.6), 2 * Rms(*clip, 0, 0.1));
}

TEST(SoundPresets, ThudIsLowAndClickIsHigh) {
  EXPECT_LT(CrossingRate(*SoundPresets::Thud(2), 0.2, 1), 300);
  EXPECT_GT(CrossingRate(*SoundPresets::UiClick(2), 0, 0.5), 3000);
}

TEST(SoundPresets, EngineLoopHasNoSeam) {
  for (float hz : {90.0f, 55.5f, 140.0f}) {
    const auto clip = SoundPresets::EngineLoop(9, hz, 0.8f);
    const auto& s = clip->pcmFloat();
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // Wrapping from the last sample to the first is a step like any other.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << hz;
    EXPECT_GT(largestStep, 0.0f);
  }
}

}  // namespace
}  // namespace game
