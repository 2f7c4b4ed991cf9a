// What the built-in test network puts on screen: a banner strip along the bottom, and full-screen
// interstitial and rewarded advertisements with their close button. One root canvas drawn over
// everything, kept across scene loads, made with the interface kit the first time it is needed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Engine;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace sdk {

/// Main thread only. Times are seconds of the network's clock (application time: they run while
/// the game's time stands still). The callbacks run inside the interface's pointer dispatch.
class TestAdOverlay {
 public:
  /// Sorting order of the overlay's canvas: over the game's interface and the SDK's own panels.
  static constexpr int kSortingOrder = 1000;
  /// The banner's size in points (scaled by the screen's density like a phone's banner).
  static constexpr float kBannerWidthPoints = 320;

  TestAdOverlay() = default;
  ~TestAdOverlay();
  TestAdOverlay(const TestAdOverlay&) = delete;
  TestAdOverlay& operator=(const TestAdOverlay&) = delete;

  /// The strip at the bottom centre, `heightPoints` tall.
  void ShowBanner(float heightPoints);
  void HideBanner();

  /// Covers the screen; the close button appears `closeDelay` seconds after `now`.
  void ShowInterstitial(double now, double closeDelay, std::function<void()> onClose,
                        std::function<void()> onClick);
  /// Covers the screen with a video and its countdown of `seconds`; the close button (which ends
  /// the video early, before the countdown is over) appears after `closeDelay`.
  void ShowRewarded(double now, double seconds, double closeDelay, std::function<void()> onClose);
  /// The countdown is over: the reward is in.
  void RewardEarned();
  /// Take the full-screen advertisements away. Both may be on screen at once (a rewarded video
  /// asked for over an interstitial lies on top of it).
  void HideInterstitial();
  void HideRewarded();

  /// Counts down and reveals the close button; follows the window's size.
  void Update(double now);

  /// The overlay's root object, once made (tests press its buttons).
  engine::GameObject* root() const { return root_.Get(); }

 private:
  struct FullScreen {
    bool shown = false;
    double startedAt = 0;
    double closeAt = 0;
    std::function<void()> onClose;
  };
  void Build();
  void BuildBanner(engine::GameObject& root);
  void BuildInterstitial(engine::GameObject& root);
  void BuildRewarded(engine::GameObject& root);
  /// `action`, run only while this overlay exists.
  std::function<void()> Guarded(std::function<void()> action) const;
  void PlaceBanner();
  void SetProgress(float done);

  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::GameObject> banner_;
  engine::Ref<engine::GameObject> interstitialScreen_;
  engine::Ref<engine::GameObject> interstitialWait_;
  engine::Ref<engine::Text> interstitialWaitText_;
  engine::Ref<engine::GameObject> interstitialClose_;
  engine::Ref<engine::GameObject> rewardedScreen_;
  engine::Ref<engine::GameObject> rewardedClose_;
  engine::Ref<engine::RectTransform> rewardedProgress_;
  engine::Ref<engine::Text> rewardedStatus_;
  engine::Ref<engine::Text> rewardedHint_;
  engine::Ref<engine::GameObject> rewardedStar_;

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  engine::Engine* engine_ = nullptr;  // whose scene holds the objects
  bool bannerShown_ = false;
  float bannerHeightPoints_ = 50;
  FullScreen interstitial_;
  std::function<void()> onClick_;
  FullScreen rewarded_;
  double rewardSeconds_ = 0;
  bool rewardEarned_ = false;
};

}  // namespace sdk
