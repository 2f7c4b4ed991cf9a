// The engine's synthesis: seeded noise, the band pass, the finish every made clip gets; and clip data.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

// Feeds the sound helpers fixed seeds, computed tones and constant samples, with no engine
// running, and compares the numbers or clips that come back. Each test builds its own input, so
// none relies on another having run.
TEST(SoundSynth, NoiseIsTheSameForTheSameSeedAndStaysInRange) {
  SoundSynth::Noise a(5), b(5), c(6);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.Signed();
    EXPECT_EQ(x, b.Signed());
    EXPECT_LE(std::abs(x), 1.0);
    differs |= x != c.Signed();
    const double unit = a.Unit();
    // b and c draw here too, so all three generators have made the same calls when the next pass
    // compares them.
    b.Unit();
    c.Unit();
    EXPECT_GE(unit, 0.0);
    EXPECT_LE(unit, 1.0);
  }
  EXPECT_TRUE(differs);
}

// A tone at the centre comes through whole; one three octaves away hardly at all.
TEST(SoundSynth, TheBandPassPassesItsCentre) {
  auto gain = [](double hz) {
    SoundSynth::BandPass band;
    double peak = 0;
    for (int i = 0; i < SoundSynth::kSampleRate / 4; ++i) {
      const double out =
          band.Step(std::sin(2 * std::numbers::pi * hz * i / SoundSynth::kSampleRate), 1000, 2);
      // Only the second half of the quarter second counts, which keeps the filter's settling at
      // the start out of the peak.
      if (i > SoundSynth::kSampleRate / 8) peak = std::max(peak, std::abs(out));
    }
    return peak;
  };
  EXPECT_NEAR(gain(1000), 1, 0.02);
  EXPECT_LT(gain(8000), 0.1);
}

TEST(SoundSynth, FinishScalesToThePeakAndFadesTheEndUnlessTheClipLoops) {
  EXPECT_EQ(SoundSynth::FrameCount(0.5f), 24000u);
  EXPECT_EQ(SoundSynth::FrameCount(0), 1u);
  // The peak is a magnitude: -2.0 scaled to 0.5 gives -0.5, with the sign kept.
  const std::vector<double> samples(4800, -2.0);
  const auto faded = SoundSynth::Finish("faded", samples, 0.5f, true);
  EXPECT_EQ(faded->name(), "faded");
  EXPECT_EQ(faded->channels(), 1);
  EXPECT_EQ(faded->frequency(), SoundSynth::kSampleRate);
  EXPECT_FLOAT_EQ(faded->pcmFloat().front(), -0.5f);
  EXPECT_EQ(faded->pcmFloat().back(), 0.0f);
  const auto looped = SoundSynth::Finish("looped", samples, 0.5f, false);
  EXPECT_FLOAT_EQ(looped->pcmFloat().back(), -0.5f);
  // Silence has no peak to scale by, so it must come back as zeros.
  EXPECT_EQ(SoundSynth::Finish("silent", std::vector<double>(10, 0.0), 0.5f, true)->pcmFloat(),
            std::vector<float>(10, 0));
}

TEST(AudioClipData, FormatsAndBadArguments) {
  const auto pcm = AudioClip::FromPcm16("pcm", {0, 16384, -32768, 100}, 2, 8000);
  // Counted per channel: four interleaved values in two channels make 2.
  EXPECT_EQ(pcm->samples(), 2);
  EXPECT_FLOAT_EQ(pcm->length(), 2.0f / 8000);
  EXPECT_FLOAT_EQ(pcm->SampleAt(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(pcm->SampleAt(1, 0), -1.0f);
  EXPECT_FLOAT_EQ(pcm->SampleAt(2, 0), 0.0f);  // past the end reads as silence
  EXPECT_NE(pcm->serial(), AudioClip::FromPcm16("pcm", {}, 1, 8000)->serial());

  // Three values do not divide into two channels.
  EXPECT_THROW(AudioClip::FromFloat("x", {0, 0, 0}, 2, 48000), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromFloat("x", {0}, 3, 48000), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromPcm16("x", {0}, 1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace engine
