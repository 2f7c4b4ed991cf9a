/*
 * Checks the synthesised clips by their samples alone: each is made by name, compared with its
 * stated level and format, and then set against the others by spectrum. Samples copies a clip into
 * plain floats, which feed the peak and Rms checks directly and BandShares for the comparison.
 * BandShares cuts the samples into windowed blocks, runs Fft on each and sums the energy per pitch
 * band. The order of kClipNames matters, because the list test compares it with the order of
 * ClipSynth::All().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "audio/ClipSynth.h"
#include "engine/audio/AudioClip.h"

namespace game {
namespace {

const std::vector<std::string> kClipNames = {"engine_loop", "crash",  "body_hit",       "jump",
                                             "boost",       "pickup", "countdown_beep", "countdown_go",
                                             "click",       "win",    "lose",           "confetti"};

std::vector<float> Samples(const engine::AudioClip& clip) {
  std::vector<float> samples(size_t(clip.samples()));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = clip.SampleAt(int64_t(i));
  return samples;
}

// Transforms in place, first reordering the values and then combining them in growing runs. The
// length must be a power of two, since both loops work by halving and doubling it.
void Fft(std::vector<std::complex<double>>& values) {
  const size_t n = values.size();
  // Counts j upward with its bits reversed, so that value i trades places with its mirror. With 8
  // values, 1 swaps with 4 and 3 with 6; the test i < j keeps a pair from being swapped back.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(values[i], values[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / double(length));
    for (size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k, w *= step) {
        const auto even = values[start + k], odd = values[start + k + length / 2] * w;
        values[start + k] = even + odd;
        values[start + k + length / 2] = even - odd;
      }
    }
  }
}

// Where a clip's energy sits: the share of it in each of 24 bands spaced evenly in pitch from
// 40 Hz to 16 kHz, over Hann-windowed blocks of the whole clip.
std::vector<double> BandShares(const std::vector<float>& samples, int rate) {
  constexpr size_t kBlock = 2048;
  constexpr int kBands = 24;
  std::vector<double> bands(kBands, 0.0);
  // Blocks overlap by half, so a sound faded by the window at the edge of one block is near the
  // middle of its neighbour. The last blocks run past the end and stay zero there.
  for (size_t start = 0; start < samples.size(); start += kBlock / 2) {
    std::vector<std::complex<double>> block(kBlock);
    for (size_t i = 0; i < kBlock && start + i < samples.size(); ++i)
      block[i] = samples[start + i] * 0.5 * (1 - std::cos(2 * std::numbers::pi * double(i) / kBlock));
    Fft(block);
    // Bin 0 is the constant offset and has no logarithm; the bins from kBlock / 2 up mirror the
    // lower ones for real input.
    for (size_t bin = 1; bin < kBlock / 2; ++bin) {
      const double hz = double(bin) * rate / kBlock;
      // At 48000 Hz bin 1 is 23.4 Hz and gives band -3, which is skipped, while 400 Hz gives 9.2
      // and so band 9. Without floor, pitches just under 40 Hz would round toward zero into band
      // 0.
      const int band = int(std::floor(kBands * std::log(hz / 40) / std::log(16000.0 / 40)));
      if (band >= 0 && band < kBands) bands[size_t(band)] += std::norm(block[bin]);
    }
  }
  double total = 0;
  for (double energy : bands) total += energy;
  // Dividing by the total takes loudness out of the comparison; silence gives zeros instead of a
  // division by zero.
  for (double& energy : bands) energy = total > 0 ? energy / total : 0;
  return bands;
}

double Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

class EveryClip : public testing::TestWithParam<std::string> {};

TEST_P(EveryClip, IsMadeByNameBelowFullScaleAtItsLevel) {
  const auto clip = ClipSynth::Make(GetParam());
  // Stops here on null, since the lines below dereference the clip.
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), GetParam());
  EXPECT_EQ(clip->channels(), 1);  // positional playback needs mono
  EXPECT_EQ(clip->frequency(), 48000);
  EXPECT_GT(clip->length(), 0.02f);
  EXPECT_LT(clip->length(), 2.0f);
  const auto samples = Samples(*clip);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  EXPECT_LT(peak, 1.0f);
  EXPECT_NEAR(peak, ClipSynth::PeakOf(GetParam()), 1e-4);
  EXPECT_GT(Rms(samples), 0.01);
  // The same clip on every run.
  EXPECT_EQ(Samples(*ClipSynth::Make(GetParam())), samples);
}

INSTANTIATE_TEST_SUITE_P(Clips, EveryClip, testing::ValuesIn(kClipNames),
                         [](const auto& clipName) { return clipName.param; });

TEST(ClipSynthTest, TheListIsEveryClipAndNothingElse) {
  std::vector<std::string> names;
  for (const auto& clip : ClipSynth::All()) names.push_back(clip->name());
  EXPECT_EQ(names, kClipNames);
  EXPECT_EQ(ClipSynth::Make("no_such_clip"), nullptr);
}

// Each pair of clips must be told apart by ear, by where their energy sits in pitch alone: half the
// summed difference of their band shares (0 = the same spectrum, 1 = no band in common).
TEST(ClipSynthTest, EveryPairOfClipsSoundsDifferent) {
  struct Print {
    std::string name;
    std::vector<double> bands;
  };
  std::vector<Print> prints;
  for (const auto& clip : ClipSynth::All())
    prints.push_back({clip->name(), BandShares(Samples(*clip), clip->frequency())});
  // Starting b after a takes each pair once and skips comparing a clip with itself.
  for (size_t a = 0; a < prints.size(); ++a) {
    for (size_t b = a + 1; b < prints.size(); ++b) {
      double difference = 0;
      for (size_t band = 0; band < prints[a].bands.size(); ++band)
        difference += std::abs(prints[a].bands[band] - prints[b].bands[band]) / 2;
      EXPECT_GT(difference, 0.25) << prints[a].name << " and " << prints[b].name;
    }
  }
}

}  // namespace
}  // namespace game
