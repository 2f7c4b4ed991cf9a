// A running engine on the loopback mixer, with helpers to make sources and measure what is heard.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Options.h"

namespace engine::test {

inline std::shared_ptr<AudioClip> Sine(double hz, double seconds, float amplitude = 0.5f) {
  std::vector<float> samples(size_t(seconds * AudioSystem::kLoopbackRate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i) / AudioSystem::kLoopbackRate));
  return AudioClip::FromFloat("sine", std::move(samples), 1, AudioSystem::kLoopbackRate);
}

/// Energy per channel and the left channel's rising zero crossings over some frames.
struct Heard {
  double left = 0;
  double right = 0;
  int crossings = 0;
  float peak = 0;
  double total() const { return left + right; }
};

class AudioScene : public ::testing::Test {
 protected:
  /// The output the fixture asks for; "loopback" unless a suite says otherwise.
  virtual const char* OutputChoice() const { return "loopback"; }

  void SetUp() override {
    Options::Clear();
    Options::Set("audio", OutputChoice());
    engine_ = std::make_unique<Engine>();
    audio();  // the game makes it at start-up, so the mix runs from the first frame
  }
  void TearDown() override {
    engine_.reset();
    Options::Clear();
  }

  AudioSystem& audio() { return engine_->Service<AudioSystem>(); }

  AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, glm::vec3 position = {0, 0, 0},
                          bool spatial = false) {
    GameObject& object = CreateObject("source");
    sources_.emplace_back(object);
    object.transform().SetPosition(position);
    return object.AddComponent<AudioSource>([&](AudioSource& source) {
      source.clip = std::move(clip);
      source.spatial = spatial;
      source.playOnAwake = false;
    });
  }

  /// Destroys every source MakeSource made; they are gone before the next frame's mix.
  void DestroySources() {
    for (Ref<GameObject>& source : sources_)
      if (source) Destroy(*source);
    sources_.clear();
  }

  Heard Listen(int frames) {
    Heard heard;
    float previous = 0;
    for (int f = 0; f < frames; ++f) {
      engine_->RunFrames(1);
      const std::vector<float>& block = audio().lastBlock();
      for (size_t i = 0; i + 1 < block.size(); i += 2) {
        heard.left += double(block[i]) * block[i];
        heard.right += double(block[i + 1]) * block[i + 1];
        heard.peak = std::max({heard.peak, std::abs(block[i]), std::abs(block[i + 1])});
        if (previous <= 0 && block[i] > 0) ++heard.crossings;
        previous = block[i];
      }
    }
    return heard;
  }

  std::unique_ptr<Engine> engine_;
  std::vector<Ref<GameObject>> sources_;
};

}  // namespace engine::test
