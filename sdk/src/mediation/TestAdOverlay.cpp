/*
 * Draws a test network's advertisements as interface widgets and runs their countdowns from times
 * the caller passes in. The first Show call builds all three screens, inactive, under one root
 * object; later calls reuse them and replace only the stored state and callbacks. Update has to be
 * called regularly with the same clock: it places the banner, reveals the close buttons and writes
 * the countdown texts. The full-screen buttons do no more than run the stored callbacks, so hiding
 * a screen and declaring the reward earned are left to the caller.
 */
#include "mediation/TestAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace sdk {

namespace {

using engine::GameObject;
using engine::LabelStyle;
using engine::Place;
using engine::TextAnchor;

// The banner is laid out at two canvas units a point, then scaled to its size on screen.
constexpr float kBannerUnitsPerPoint = 2;

const glm::vec4 kInk{0.1f, 0.11f, 0.16f, 1};
const glm::vec4 kTag{1, 0.8f, 0.22f, 1};
const glm::vec4 kAction{0.2f, 0.55f, 1, 1};
const glm::vec4 kWhite{1, 1, 1, 1};

// The anchor is a fraction of the parent, with y pointing up, and the position is an offset from
// it: {1, 1} with {-40, -40} lies 40 units in from the top-right corner.
Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return Place{.anchor = anchor, .position = position, .size = size};
}

// The yellow "Ad" mark every test advertisement carries in its top-left corner.
void AdTag(GameObject& parent, glm::vec2 position, glm::vec2 size, float fontSize) {
  GameObject& tag = engine::Panel(parent, "AdTag", At({0, 1}, position, size), kTag, "pill");
  // The mark's picture is decoration and should not catch presses meant for what lies under it.
  tag.GetComponent<engine::Image>()->raycastTarget = false;
  engine::Label(tag, "Label", Place::Fill(), "Ad", {.fontSize = fontSize, .color = kInk});
}

// A soft round glow behind a screen's content.
void Glow(GameObject& parent, glm::vec2 anchor, float size, glm::vec4 color) {
  engine::ImageWidget(parent, "Glow", At(anchor, {0, 0}, {size, size}), "circle", color);
}

// The round close button of a full-screen advertisement, top right.
GameObject& CloseButton(GameObject& parent, const std::function<void()>& onClose) {
  engine::Button& button = engine::ButtonWidget(parent, "Close", At({1, 1}, {-40, -40}, {120, 120}), "",
                                                {.sprite = "circle", .color = {0, 0, 0, 0.55f}});
  engine::ImageWidget(button.gameObject(), "Cross", Place::Fill(34), "cross", kWhite);
  button.onClick.AddListener(button.gameObject(), onClose);
  return button.gameObject();
}

// The interstitial's card: a hero picture, a title, a line of text and its action button.
engine::Button& InterstitialCard(GameObject& interstitial) {
  GameObject& card = engine::Panel(interstitial, "Card", At({0.5f, 0.5f}, {0, 20}, {880, 1180}),
                                   {0.98f, 0.97f, 1, 1}, "panel");
  GameObject& hero =
      engine::Panel(card, "Hero", At({0.5f, 1}, {0, -40}, {800, 560}), {1, 0.55f, 0.18f, 1}, "panel");
  // With the pivot on the top edge, the offset of -40 puts that edge 40 units below the card's
  // top, and the picture hangs down from there.
  hero.GetComponent<engine::RectTransform>()->pivot = {0.5f, 1};
  engine::ImageWidget(hero, "Ring", At({0.5f, 0.5f}, {0, 0}, {250, 250}), "circle", {1, 1, 1, 0.92f});
  engine::ImageWidget(hero, "Play", At({0.5f, 0.5f}, {12, 0}, {110, 110}), "play", {1, 0.55f, 0.18f, 1});
  engine::Label(card, "Title", At({0.5f, 0.5f}, {0, -110}, {800, 90}), "Test interstitial",
                {.fontSize = 72, .color = kInk});
  engine::Label(card, "Body", At({0.5f, 0.5f}, {0, -240}, {760, 150}),
                "An advertisement of the built-in test network. Close it with the button in the corner.",
                {.fontSize = 40, .color = {0.35f, 0.37f, 0.45f, 1}});
  engine::Button& learn =
      engine::ButtonWidget(card, "LearnMore", At({0.5f, 0}, {0, 120}, {600, 130}), "Learn more",
                           {.color = kAction, .label = {.fontSize = 56, .color = kWhite}});
  // Returned without a listener; BuildInterstitial connects it, since the callback belongs to the
  // overlay.
  return learn;
}

// The rewarded "video": a star on a halo with a caption; the star is what breathes.
GameObject& RewardedVideo(GameObject& rewarded) {
  GameObject& video = engine::Panel(rewarded, "Video", At({0.5f, 0.5f}, {0, 300}, {960, 560}),
                                    {0.08f, 0.17f, 0.25f, 1}, "panel");
  engine::ImageWidget(video, "Halo", At({0.5f, 0.5f}, {0, 40}, {330, 330}), "circle",
                      {1, 0.8f, 0.22f, 0.18f});
  GameObject& star =
      engine::ImageWidget(video, "Star", At({0.5f, 0.5f}, {0, 40}, {220, 220}), "star", kTag).gameObject();
  engine::Label(video, "Caption", At({0.5f, 0}, {0, 70}, {900, 70}), "Rewarded test video",
                {.fontSize = 52, .color = kWhite});
  // Update needs the star to scale it, so it is handed back in place of the panel around it.
  return star;
}

}  // namespace

TestAdOverlay::~TestAdOverlay() {
  // The objects may outlive the network that made them (a platform replaced mid-run): take them
  // away, and their buttons call nothing meanwhile (Guarded).
  *alive_ = false;
  // The root is destroyed only while the engine that made it is still the current one; after a
  // change of engine the objects are not this overlay's to touch.
  if (GameObject* root = root_.Get(); root && engine_ && engine::Engine::Current() == engine_)
    engine::Destroy(*root);
}

// Wraps a button's action so that it does nothing once the overlay is going or gone. The actions
// capture a bare `this`, and the buttons can outlast it. The flag covers the time from the start
// of the destructor until the shared pointer is released; from then on the failed lock does.
std::function<void()> TestAdOverlay::Guarded(std::function<void()> action) const {
  return [alive = std::weak_ptr<bool>(alive_), action = std::move(action)] {
    if (auto live = alive.lock(); live && *live) action();
  };
}

void TestAdOverlay::Build() {
  // Makes every Show call free to ask for the build. If the root no longer exists, the whole set
  // is made again and the references below are replaced.
  if (root_.Get()) return;
  // Remembered for the destructor, which compares it with the engine current at that time.
  engine_ = engine::Engine::Current();
  GameObject& root = engine::CreateObject("[TestAds]");
  root.DontDestroyOnLoad();
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>([](engine::Canvas& canvas) { canvas.sortingOrder = kSortingOrder; });
  root_ = &root;
  BuildBanner(root);
  BuildInterstitial(root);
  BuildRewarded(root);
}

// A strip laid out at 320 x 50 points: icon, title, subtitle, an action and the "Ad" mark.
void TestAdOverlay::BuildBanner(GameObject& root) {
  // 320 x 50 points at two units a point make a strip of 640 x 100 units. PlaceBanner scales the
  // strip as a whole, so the sizes and offsets below stay fixed.
  const glm::vec2 bannerSize = glm::vec2(kBannerWidthPoints, 50) * kBannerUnitsPerPoint;
  GameObject& banner =
      engine::Panel(root, "TestBanner", At({0.5f, 0}, {0, 0}, bannerSize), {0.97f, 0.97f, 0.99f, 1});
  GameObject& icon =
      engine::Panel(banner, "Icon", At({0, 0.5f}, {54, 0}, {76, 76}), {1, 0.55f, 0.18f, 1}, "panel");
  // Centred on its position, the 76-unit icon spans x from 16 to 92 and stays clear of the texts
  // placed at 112.
  icon.GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
  engine::ImageWidget(icon, "Play", Place::Fill(20), "play", kWhite);
  engine::Label(banner, "Title", At({0, 0.5f}, {112, 16}, {350, 44}), "Test banner",
                {.fontSize = 34, .alignment = TextAnchor::MiddleLeft, .color = kInk, .wrap = false});
  engine::Label(banner, "Subtitle", At({0, 0.5f}, {112, -20}, {350, 34}), "Built-in test network",
                {.fontSize = 24,
                 .alignment = TextAnchor::MiddleLeft,
                 .color = {0.35f, 0.37f, 0.45f, 1},
                 .wrap = false});
  engine::ButtonWidget(banner, "Open", At({1, 0.5f}, {-20, 0}, {136, 60}), "Open",
                       {.color = kAction, .label = {.fontSize = 28, .color = kWhite}});
  AdTag(banner, {6, -6}, {46, 28}, 20);
  // Screens are built switched off; the matching Show call activates them.
  banner.SetActive(false);
  banner_ = &banner;
}

// A card with a hero picture and a "Learn more" action; a countdown ring waits where the close
// button appears.
void TestAdOverlay::BuildInterstitial(GameObject& root) {
  GameObject& interstitial = engine::Panel(root, "TestInterstitial", Place::Fill(), {0.07f, 0.06f, 0.16f, 1});
  Glow(interstitial, {0.15f, 0.85f}, 1100, {0.55f, 0.3f, 0.95f, 0.28f});
  Glow(interstitial, {0.9f, 0.1f}, 1000, {0.2f, 0.6f, 1, 0.22f});
  engine::Button& learn = InterstitialCard(interstitial);
  // The listener is added once, but it looks up onClick_ at the time of the press, so each
  // ShowInterstitial can bring its own callback. A press with no callback or no shown
  // advertisement does nothing.
  learn.onClick.AddListener(root, Guarded([this] {
                              if (interstitial_.shown && onClick_) onClick_();
                            }));
  AdTag(interstitial, {40, -40}, {120, 64}, 38);
  // The countdown takes the same place and size as the close button; Update shows exactly one of
  // the two.
  GameObject& wait = engine::Element(interstitial, "Wait", At({1, 1}, {-40, -40}, {120, 120}));
  engine::ImageWidget(wait, "Ring", Place::Fill(), "ring", {1, 1, 1, 0.55f});
  interstitialWaitText_ =
      &engine::Label(wait, "Seconds", Place::Fill(), "", {.fontSize = 48, .color = kWhite});
  interstitialWait_ = &wait;
  interstitialClose_ = &CloseButton(interstitial, Guarded([this] {
                                      if (interstitial_.shown && interstitial_.onClose)
                                        interstitial_.onClose();
                                    }));
  engine::Label(interstitial, "Footer", At({0.5f, 0}, {0, 70}, {1000, 50}), "Thruster Cup test network",
                {.fontSize = 32, .color = {1, 1, 1, 0.45f}});
  interstitial.SetActive(false);
  interstitialScreen_ = &interstitial;
}

// A "video" (a breathing star), its progress bar, the countdown's status and a hint.
void TestAdOverlay::BuildRewarded(GameObject& root) {
  GameObject& rewarded = engine::Panel(root, "TestRewarded", Place::Fill(), {0.03f, 0.08f, 0.13f, 1});
  Glow(rewarded, {0.5f, 0.7f}, 1300, {0.1f, 0.75f, 0.7f, 0.14f});
  rewardedStar_ = &RewardedVideo(rewarded);
  GameObject& track =
      engine::Panel(rewarded, "Progress", At({0.5f, 0.5f}, {0, -40}, {900, 36}), {1, 1, 1, 0.15f}, "pill");
  track.GetComponent<engine::Image>()->raycastTarget = false;
  // The bar grows by its right anchor, so its rounded ends keep their shape.
  GameObject& fill = engine::Panel(track, "Fill", Place::Fill(), kTag, "pill");
  fill.GetComponent<engine::Image>()->raycastTarget = false;
  // Kept as the rectangle, because SetProgress moves its right anchor and leaves the picture
  // alone.
  rewardedProgress_ = fill.GetComponent<engine::RectTransform>();
  rewardedStatus_ = &engine::Label(rewarded, "Status", At({0.5f, 0.5f}, {0, -150}, {960, 90}), "",
                                   {.fontSize = 64, .color = kWhite});
  rewardedHint_ = &engine::Label(rewarded, "Hint", At({0.5f, 0.5f}, {0, -240}, {960, 60}), "",
                                 {.fontSize = 38, .color = {1, 1, 1, 0.6f}});
  AdTag(rewarded, {40, -40}, {120, 64}, 38);
  // Works like the interstitial's button but reads rewarded_, so closing one advertisement leaves
  // the other's state alone when both are on screen.
  rewardedClose_ = &CloseButton(rewarded, Guarded([this] {
                                  if (rewarded_.shown && rewarded_.onClose) rewarded_.onClose();
                                }));
  rewarded.SetActive(false);
  rewardedScreen_ = &rewarded;
}

void TestAdOverlay::ShowBanner(float heightPoints) {
  Build();
  bannerShown_ = true;
  // Both fields must be set before PlaceBanner, which does nothing while the banner counts as
  // hidden and takes its height from here.
  bannerHeightPoints_ = heightPoints;
  if (GameObject* banner = banner_.Get()) banner->SetActive(true);
  PlaceBanner();
}

void TestAdOverlay::HideBanner() {
  bannerShown_ = false;
  if (GameObject* banner = banner_.Get()) banner->SetActive(false);
}

// A phone's banner is so many points tall; the canvas scales with the window, so the strip is
// scaled to come out at its size in pixels.
void TestAdOverlay::PlaceBanner() {
  GameObject* banner = banner_.Get();
  GameObject* root = root_.Get();
  if (!banner || !root || !bannerShown_) return;
  const auto* canvas = root->GetComponent<engine::Canvas>();
  // The factor is asked for anew on each call, since it depends on the current window size.
  const float canvasScale =
      canvas ? canvas->ScaleFactor(engine::Screen::width(), engine::Screen::height()) : 1.0f;
  const float pixels = bannerHeightPoints_ * engine::Screen::dpiScale();
  const float nominal = 50 * kBannerUnitsPerPoint;
  // Converts pixels to canvas units, then to a multiple of the laid-out height. For 50 points at a
  // density of 2, the strip needs 100 pixels; at a canvas scale of 0.5 that is 200 units, and over
  // the nominal 100 the scale is 2. The same factor is used for the width, which keeps the
  // proportions.
  const float scale = canvasScale > 0 ? pixels / canvasScale / nominal : 1.0f;
  banner->transform().SetLocalScale(glm::vec3(scale, scale, 1));
  // A pivot at the bottom centre makes the strip grow upwards and to both sides, so its lower edge
  // stays on the bottom of the screen at any scale.
  banner->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
}

void TestAdOverlay::ShowInterstitial(double now, double closeDelay, std::function<void()> onClose,
                                     std::function<void()> onClick) {
  Build();
  // closeAt is an absolute time, so Update can compare it with its own `now` without adding up
  // frame times.
  interstitial_ = {true, now, now + closeDelay, std::move(onClose)};
  onClick_ = std::move(onClick);
  if (GameObject* screen = interstitialScreen_.Get()) screen->SetActive(true);
  // Run at once because the widgets still show the state of the last showing: the close button may
  // be visible and the seconds out of date.
  Update(now);
}

void TestAdOverlay::ShowRewarded(double now, double seconds, double closeDelay,
                                 std::function<void()> onClose) {
  Build();
  rewarded_ = {true, now, now + closeDelay, std::move(onClose)};
  rewardSeconds_ = seconds;
  // Has to be cleared before the Update below, which would otherwise return early and leave the
  // last video's "Reward earned" on screen.
  rewardEarned_ = false;
  if (GameObject* screen = rewardedScreen_.Get()) screen->SetActive(true);
  Update(now);
}

void TestAdOverlay::RewardEarned() {
  // The flag stops Update from writing the countdown over these texts. Update never sets it: when
  // the time runs out the status stays at "Reward in 1 s" until this is called.
  rewardEarned_ = true;
  SetProgress(1);
  if (engine::Text* status = rewardedStatus_.Get()) status->text = "Reward earned";
  if (engine::Text* hint = rewardedHint_.Get()) hint->text = "Close the video to collect it";
}

void TestAdOverlay::HideInterstitial() {
  // Resetting the state drops the stored close callback and clears `shown`, so Update and the
  // button's listener both ignore this screen from here on.
  interstitial_ = {};
  onClick_ = nullptr;
  if (GameObject* screen = interstitialScreen_.Get()) screen->SetActive(false);
}

void TestAdOverlay::HideRewarded() {
  rewarded_ = {};
  if (GameObject* screen = rewardedScreen_.Get()) screen->SetActive(false);
}

void TestAdOverlay::SetProgress(float done) {
  // The right anchor is a fraction of the track's width: 0.4 fills two fifths of it. Values
  // outside 0 to 1 are clamped so the bar stays inside its track.
  if (engine::RectTransform* fill = rewardedProgress_.Get()) fill->anchorMax.x = std::clamp(done, 0.0f, 1.0f);
}

// The close buttons appear once their delay has passed; a person cannot press what is not there.
void TestAdOverlay::Update(double now) {
  // Repeated on every update because the window size or density may have changed; it returns at
  // once when no banner is shown.
  PlaceBanner();
  if (interstitial_.shown) {
    // The small tolerance lets a time that falls short of closeAt by a rounding error count as
    // reached.
    const bool closable = now + 1e-9 >= interstitial_.closeAt;
    if (GameObject* close = interstitialClose_.Get(); close && close->activeSelf() != closable)
      close->SetActive(closable);
    if (GameObject* wait = interstitialWait_.Get(); wait && wait->activeSelf() == closable)
      wait->SetActive(!closable);
    // Rounds up, so 2.7 seconds left reads "3". Taking off the tolerance keeps a hair over 3 from
    // reading "4", and the lower bound of 1 means "0" is never shown.
    if (engine::Text* seconds = interstitialWaitText_.Get())
      seconds->text = std::to_string(std::max(1, int(std::ceil(interstitial_.closeAt - now - 1e-9))));
  }
  if (rewarded_.shown) {
    const bool closable = now + 1e-9 >= rewarded_.closeAt;
    if (GameObject* close = rewardedClose_.Get(); close && close->activeSelf() != closable)
      close->SetActive(closable);
    // Comes after the close button on purpose: a reward earned before the close delay has passed
    // must still get its button. What follows belongs to the running countdown only.
    if (rewardEarned_) return;
    // For a video of 10 seconds started at 100, a `now` of 104 leaves 6: the bar stands at 0.4 and
    // the status reads "Reward in 6 s". A length of zero counts as finished, which avoids dividing
    // by it.
    const double left = std::max(0.0, rewardSeconds_ - (now - rewarded_.startedAt));
    SetProgress(rewardSeconds_ > 0 ? float(1 - left / rewardSeconds_) : 1.0f);
    if (engine::Text* status = rewardedStatus_.Get())
      status->text = "Reward in " + std::to_string(std::max(1, int(std::ceil(left - 1e-9)))) + " s";
    if (engine::Text* hint = rewardedHint_.Get()) hint->text = "Closing the video early gives no reward";
    // The star breathes while the video plays.
    if (GameObject* star = rewardedStar_.Get()) {
      // The size swings by 6 percent either way, one breath taking about 1.6 seconds (2 pi / 4).
      // Measuring from startedAt makes each video begin at the normal size.
      const float pulse = 1 + 0.06f * float(std::sin((now - rewarded_.startedAt) * 4));
      star->transform().SetLocalScale(glm::vec3(pulse, pulse, 1));
    }
  }
}

}  // namespace sdk
