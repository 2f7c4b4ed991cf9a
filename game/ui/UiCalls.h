// The interface's calls out, each in one place: click listeners bound to the component that adds
// them, the menu trace, and advertisement requests with their trace.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Button;
class Component;
class GameObject;
}  // namespace engine

namespace game {

/// Adds `listener` to the button's clicks. It runs only while `owner` is alive, and a click the
/// game acts on plays the interface's click sound first.
void OnClick(engine::Button& button, const engine::Component& owner, std::function<void()> listener);
/// The same for the Button on `object`; nothing when it has none.
void OnClick(engine::GameObject* object, const engine::Component& owner, std::function<void()> listener);

/// Traces "menu" {"name", "shown"}: a screen of the interface came up or went.
void TraceMenu(const std::string& name, bool shown);

/// Asks the publisher SDK for an interstitial at `placement` and traces "ad_request" {"kind":
/// "interstitial", "placement", "shown"}. The flow never waits for it; returns what the SDK said.
bool RequestInterstitial(const std::string& placement);

/// Asks the publisher SDK whether a rewarded advertisement is available at `placement`, traces
/// "ad_request" {"kind": "rewarded", "placement", "shown"}, and when it is, shows it. `onClosed`
/// runs at most once, and only while `owner` is alive: a late or repeated callback from the SDK
/// (after the scene changed, or twice) is dropped. Returns whether the advertisement was shown.
bool RequestRewarded(const std::string& placement, const engine::Component& owner,
                     std::function<void(bool rewarded)> onClosed);

/// The advertising the interface asks for. By default the publisher SDK; a test puts a stand-in in
/// its place to decide what is available and when (and how often) the rewarded callback arrives.
struct InterfaceAds {
  std::function<bool(const std::string& placement)> showInterstitial;
  std::function<bool(const std::string& placement)> isRewardedAvailable;
  std::function<void(const std::string& placement, std::function<void(bool rewarded)> onClosed)> showRewarded;
};
/// Replaces the advertising until the next call; an empty one goes back to the publisher SDK.
void UseInterfaceAds(InterfaceAds ads);

}  // namespace game
