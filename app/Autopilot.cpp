#include "Autopilot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "camera/CameraFollow.h"
#include "core/GameSuspension.h"
#include "core/MainController.h"
#include "core/Var.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Options.h"
#include "engine/platform/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelGenerator.h"
#include "racer/BodyMover.h"
#include "racer/FloatingJoystick.h"
#include "racer/KeySteering.h"
#include "racer/LevelPaths.h"
#include "racer/PlayerControls.h"
#include "sdk/ZarvekUI.h"
#include "ui/RestartButton.h"
#include "ui/UIController.h"

namespace app {

namespace {

// The autopilot's own numbered stream of the run's seed: its choices never shift the game's.
constexpr uint64_t kRandomStream = 0xA070;
constexpr int64_t kSettleFrames = 30;         // after a stage is built, before the start tap
constexpr int64_t kStartFallbackFrames = 60;  // a tap that started nothing by then
// Patience is counted in seconds of the game's real clock, so a window's frame rate cannot cut it
// short (the finish menu comes 2 s after the finish, in real time).
constexpr double kMenuPatience = 6;    // stage over and still no button to press
constexpr double kFieldPatience = 60;  // ... and the bots still out on the track
constexpr double kButtonRetap = 1.5;
constexpr double kRewardPatience = 4;  // waiting for a reward with no advertisement on screen
constexpr int kMostRetryTaps = 3;      // shows that keep failing: the offer is declined
constexpr float kKeyDeadBand = 0.5f;   // degrees of heading error the keys leave alone
// Frames from a key event to the physics step it turns: the event is collected next frame, the
// keys feed the joystick in that frame's update, and the step after reads it.
constexpr int kKeyLatencyFrames = 2;
constexpr double kFramesPerSecond = 60;
constexpr double kMaxStartWait = 600;  // seconds; a longer wait is a typo
// World units ahead of the racer the autopilot aims at: close for a sure hand, which keeps to a
// corridor beside a hazard; further for a slow one, whose late corrections would otherwise swing
// it from wall to wall.
constexpr float kLookAhead = 3;
constexpr float kLookAheadAtSkill0 = 5;
// World units a wander may go beyond the outermost lane: a little for a middling hand, and past
// the walls for the clumsiest, whose crashes the tests and the playtest want to see.
constexpr float kLaneSlack = 0.5f;
constexpr float kClumsySlack = 8;      // per unit of skill below one half
constexpr float kYawGain = 0.2f;       // share of the heading error closed per physics step
constexpr float kMaxDrift = 3.5f;      // world units off the line at skill 0
constexpr float kDriftSpeed = 2.0f;    // world units per second the drift moves
constexpr float kMaxDelayFrames = 24;  // reaction delay at skill 0, falling with the square of the skill gap
constexpr float kInputStep = 0.005f;   // smaller changes of the input are not worth a drag
// The pointer is lifted and put down again at the centre before it wanders off the screen.
constexpr float kEdgeShare = 0.15f;

// Lane `lane` of a guide file: {"lanes": [[[x, y, z], ...], ...]}.
bool ReadGuide(const std::string& file, int lane, std::vector<glm::vec3>& guide) {
  try {
    const engine::Json lanes = engine::content::ParseFile(file).at("lanes");
    if (lane < 0 || lane >= int(lanes.size())) {
      engine::LogError("--autopilot-lane: ", file, " has ", lanes.size(), " lane(s), no lane ", lane);
      return false;
    }
    for (const engine::Json& p : lanes.at(size_t(lane)))
      guide.emplace_back(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>());
  } catch (const std::exception& error) {
    engine::LogError("--autopilot-guide: ", file, ": ", error.what());
    return false;
  }
  if (guide.size() >= 2) return true;
  engine::LogError("--autopilot-guide: ", file, ": lane ", lane, " has fewer than 2 points");
  return false;
}

engine::GameObject* PlayerRacer() {
  const game::LevelGenerator* generator = game::LevelGenerator::levelGenerator();
  return generator ? generator->playerObject.Get() : nullptr;
}

// A button a person could press now: shown, grown from its pop-in, interactable and on top.
bool Pressable(engine::GameObject* object, glm::vec2& centre) {
  if (!object || !object->activeInHierarchy()) return false;
  auto* button = object->GetComponent<engine::Button>();
  auto* rect = object->GetComponent<engine::RectTransform>();
  if (!button || !rect || !button->IsInteractable()) return false;
  const engine::UiRect screen = rect->ScreenRect();
  if (screen.size.x < 2 || screen.size.y < 2) return false;
  centre = screen.center();
  if (centre.x < 0 || centre.y < 0 || centre.x >= float(engine::Screen::width()) ||
      centre.y >= float(engine::Screen::height()))
    return false;
  engine::GameObject* hit = engine::EventSystem::Get().Raycast(centre);
  return hit && engine::EventSystem::SelectableFor(*hit) == button;
}

}  // namespace

bool Autopilot::Create(engine::Engine& engine, std::unique_ptr<Autopilot>& made) {
  using engine::Options;
  if (!Options::Has("autopilot")) {
    if (Options::Has("autopilot-skill") || Options::Has("autopilot-retry") ||
        Options::Has("autopilot-wait") || Options::Has("autopilot-stages") ||
        Options::Has("autopilot-guide") || Options::Has("autopilot-input")) {
      engine::LogError(
          "--autopilot-skill, --autopilot-retry, --autopilot-wait, --autopilot-stages, --autopilot-guide and "
          "--autopilot-input need --autopilot");
      return false;
    }
    return true;
  }
  Settings settings;
  settings.skill = float(Options::GetDouble("autopilot-skill", 1));
  if (!(settings.skill >= 0 && settings.skill <= 1)) {
    engine::LogError("--autopilot-skill wants a number from 0 to 1, e.g. 0.6");
    return false;
  }
  const std::string retry = Options::Get("autopilot-retry", "watch");
  if (retry == "watch") {
    settings.retry = Retry::Watch;
  } else if (retry == "decline") {
    settings.retry = Retry::Decline;
  } else {
    engine::LogError("--autopilot-retry wants watch or decline, not \"", retry, "\"");
    return false;
  }
  const std::string steering = Options::Get("autopilot-input", "drag");
  if (steering == "drag") {
    settings.steering = Steering::Drag;
  } else if (steering == "keys") {
    settings.steering = Steering::Keys;
  } else {
    engine::LogError("--autopilot-input wants drag or keys, not \"", steering, "\"");
    return false;
  }
  // A value that does not read as a number falls back to -1 and is refused.
  settings.startWait = Options::GetDouble("autopilot-wait", Options::Has("autopilot-wait") ? -1 : 0);
  if (!(settings.startWait >= 0 && settings.startWait <= kMaxStartWait)) {
    engine::LogError("--autopilot-wait wants seconds from 0 to ", kMaxStartWait, ", e.g. 2.5");
    return false;
  }
  const long long stages = Options::GetInt("autopilot-stages", Options::Has("autopilot-stages") ? -1 : 0);
  if (stages < 0 || stages > 1000000) {
    engine::LogError("--autopilot-stages wants a count of stages, 0 for no end");
    return false;
  }
  settings.stages = int(stages);
  if (Options::Has("autopilot-guide") &&
      !ReadGuide(Options::Get("autopilot-guide"), int(Options::GetInt("autopilot-lane", 0)), settings.guide))
    return false;
  settings.seed = engine::Random::seed();
  made = std::make_unique<Autopilot>(engine, settings);
  engine::LogInfo("autopilot: on (skill ", settings.skill, ", steering by ", steering,
                  ", retry offers: ", retry, ", start wait ", settings.startWait, " s)");
  return true;
}

Autopilot::Autopilot(engine::Engine& engine, Settings settings)
    : engine_(engine), settings_(settings), random_(settings.seed, kRandomStream) {
  // After the frame's destroys and scene loads: the next frame's input sees what is there now.
  hook_ = engine_.AddHook(engine::FramePhase::EndOfFrame, [this] { Step(); });
}

Autopilot::~Autopilot() { engine_.RemoveHook(hook_); }

void Autopilot::BeginStage() {
  phase_ = Phase::Waiting;
  stageFrames_ = 0;
  tapFrame_ = -1;
  readyFrame_ = -1;
  pressed_ = false;
  releaseIn_ = -1;
  sentInput_ = 0;
  pending_.clear();
  path_.clear();
  overSince_ = engine_.time().unscaledTime;
  lastButtonTap_ = -1e9;
  retryTaps_ = 0;
  waitingSince_ = -1;
  HoldKey(0);
  sawMenu_ = false;
}

double Autopilot::SecondsSince(double since) const { return engine_.time().unscaledTime - since; }

void Autopilot::Step() {
  using engine::Input;
  if (releaseIn_ >= 0 && releaseIn_-- == 0) {
    Input::PushPointerUp(pointer_);
    pressed_ = false;
  }
  // An advertisement covers everything: a person watches it and closes it first.
  if (WatchAdvertisement()) return;
  game::MainController* controller = game::MainController::mainController();
  if (!controller || !game::LevelGenerator::levelGenerator()) {
    AnswerConsent();
    return;
  }
  if (controller->Id() != stage_) {
    stage_ = controller->Id();
    BeginStage();
  }
  ++stageFrames_;
  engine::GameObject* racer = PlayerRacer();
  const game::BodyMover* mover = racer ? racer->GetComponent<game::BodyMover>() : nullptr;
  if (!mover) return;
  switch (phase_) {
    case Phase::Waiting:
      if (mover->finished) {  // the stage ended before it started (a field of no bots)
        phase_ = Phase::Over;
        overSince_ = engine_.time().unscaledTime;
        ++stagesOver_;
      } else if (mover->moving) {
        phase_ = Phase::Racing;
        PickPath(*racer);
      } else {
        TapToStart();
      }
      break;
    case Phase::Racing:
      if (mover->finished) {
        if (pressed_ && releaseIn_ < 0) releaseIn_ = 0;
        HoldKey(0);
        phase_ = Phase::Over;
        overSince_ = engine_.time().unscaledTime;
        ++stagesOver_;
        if (!settings_.guide.empty()) {
          // The drive along the guide is done: the recorder holds it.
          engine::trace::Write("autopilot_end", {{"reason", "guide driven"}});
          engine_.RequestQuit();
        }
        break;
      }
      Steer(*racer);
      break;
    case Phase::Over:
      if (settings_.stages > 0 && stagesOver_ >= settings_.stages)
        EndWhenFieldIsIn();
      else
        PressResultButton();
      break;
  }
}

bool Autopilot::FindPlayPoint(glm::vec2& point) const {
  const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
  // Lower middle first: where a thumb rests on a phone held upright.
  const glm::vec2 candidates[] = {{0.5f, 0.72f}, {0.5f, 0.85f}, {0.3f, 0.62f}, {0.7f, 0.62f}, {0.5f, 0.5f}};
  for (const glm::vec2& share : candidates) {
    const glm::vec2 at(share.x * w, share.y * h);
    engine::GameObject* hit = engine::EventSystem::Get().Raycast(at);
    engine::GameObject* target = hit ? engine::EventSystem::EventTargetFor(*hit) : nullptr;
    if (!target || target->GetComponent<game::FloatingJoystick>()) {
      point = at;
      return true;
    }
  }
  return false;
}

void Autopilot::TapToStart() {
  game::MainController* controller = game::MainController::mainController();
  if (game::Var::IsChangingScene() || stageFrames_ < kSettleFrames) return;
  if (controller->currentGameState != game::GameStates::ReadyToPlay) return;  // the countdown runs
  // The wait counts from the first frame a tap could start play, so it shifts the start by
  // exactly its length.
  if (readyFrame_ < 0) readyFrame_ = stageFrames_;
  if (stageFrames_ - readyFrame_ < std::llround(settings_.startWait * kFramesPerSecond)) return;
  if (tapFrame_ < 0) {
    glm::vec2 point;
    if (pressed_ || !FindPlayPoint(point)) return;
    pointer_ = point;
    engine::Input::PushPointerDown(pointer_);
    pressed_ = true;
    releaseIn_ = 1;
    tapFrame_ = stageFrames_;
    return;
  }
  if (stageFrames_ - tapFrame_ < kStartFallbackFrames) return;
  // The tap reached the joystick but nothing took the start over: the menus that run the
  // countdown are not there. Start the race as the countdown's end would.
  if (!fallbackLogged_) {
    engine::LogInfo(
        "autopilot: the tap did not start play (no menu to run the countdown); starting the race directly");
    fallbackLogged_ = true;
  }
  controller->currentGameState = game::GameStates::Playing;
  if (game::CameraFollow* camera = game::CameraFollow::Main()) camera->DecreaseFieldOfView();
  controller->StartRace();
}

void Autopilot::PickPath(const engine::GameObject& racer) {
  path_.clear();
  lastZ_ = racer.transform().position().z;
  if (!settings_.guide.empty()) {
    path_ = settings_.guide;
    return;
  }
  const game::LevelGenerator* generator = game::LevelGenerator::levelGenerator();
  const engine::GameObject* track = generator ? generator->currentLevel() : nullptr;
  const auto* paths = track ? track->GetComponent<game::LevelPaths>() : nullptr;
  if (!paths || paths->levelPaths.empty()) paths = racer.GetComponent<game::LevelPaths>();
  if (paths && !paths->levelPaths.empty()) {
    path_ = paths->levelPaths[size_t(random_.Range(0, int(paths->levelPaths.size())))].path;
    lanes_.clear();
    for (const auto& lane : paths->levelPaths) lanes_.push_back(lane.path);
  } else if (const auto* controls = racer.GetComponent<game::PlayerControls>()) {
    path_ = controls->defaultPath;
  }
  lastZ_ = racer.transform().position().z;
}

float Autopilot::WantedHeading(const engine::GameObject& racer) {
  const glm::vec3 position = racer.transform().position();
  // Drift: a slow wander off the recorded line, the worse the skill the wider.
  const double amplitude = (1 - settings_.skill) * kMaxDrift;
  if (amplitude > 0) {
    if (stageFrames_ % 60 == 0) driftGoal_ = random_.Range(-1.0f, 1.0f) * amplitude;
    drift_ += std::clamp(driftGoal_ - drift_, -double(kDriftSpeed) / 60, double(kDriftSpeed) / 60);
  } else {
    drift_ = 0;
  }
  const float lookAhead = kLookAhead + (1 - settings_.skill) * (kLookAheadAtSkill0 - kLookAhead);
  const auto ahead = std::find_if(path_.begin(), path_.end(),
                                  [&](const glm::vec3& p) { return p.z > position.z + lookAhead; });
  if (ahead == path_.end()) return 0;  // past the end of the path: straight down the track
  // A careless player wanders over the road, not into its walls: the drift stays within the
  // lanes the track's paths take there.
  const float x = KeepToTheLanes(ahead->z, ahead->x + float(drift_));
  const float dx = x - position.x, dz = ahead->z - position.z;
  return glm::degrees(std::atan2(dx, dz));
}

float Autopilot::KeepToTheLanes(float z, float x) const {
  float low = x, high = x;
  bool any = false;
  for (const auto& lane : lanes_) {
    const auto at =
        std::lower_bound(lane.begin(), lane.end(), z, [](const glm::vec3& p, float v) { return p.z < v; });
    if (at == lane.end()) continue;
    low = any ? std::min(low, at->x) : at->x;
    high = any ? std::max(high, at->x) : at->x;
    any = true;
  }
  const float slack = kLaneSlack + std::max(0.0f, 0.5f - settings_.skill) * kClumsySlack;
  return any ? std::clamp(x, low - slack, high + slack) : x;
}

float Autopilot::Delayed(float decided) {
  // Late reactions: what is decided now is applied some frames later.
  const float gap = 1 - settings_.skill;
  const size_t delay = size_t(std::lround(gap * gap * kMaxDelayFrames));
  pending_.push_back(decided);
  while (pending_.size() > delay + 1) pending_.pop_front();
  return pending_.front();
}

void Autopilot::Steer(engine::GameObject& racer) {
  const float z = racer.transform().position().z;
  if (z < lastZ_ - 3) PickPath(racer);  // back at the start after a respawn: a new line
  lastZ_ = z;
  const float yaw = game::PlayerControls::GetNotAbsoluteRotation(racer.transform().eulerAngles().y);
  const float wanted = WantedHeading(racer);
  if (settings_.steering == Steering::Keys) {
    // Hold the key of the side to turn to, judged by where the heading will be once a change of
    // keys takes effect; let go near the heading wanted, and it eases back as the thumb springs.
    const float error = engine::DeltaAngle(HeadingSoon(racer, yaw), wanted);
    SteerByKeys(Delayed(error > kKeyDeadBand ? 1.0f : error < -kKeyDeadBand ? -1.0f : 0.0f));
    return;
  }
  const float error = engine::DeltaAngle(yaw, wanted);
  const auto* controls = racer.GetComponent<game::PlayerControls>();
  const float m = controls && controls->sideMoveMultiplier > 0 ? controls->sideMoveMultiplier : 1;
  SteerByDrag(racer, Delayed(std::clamp(error * kYawGain / m, -1.0f, 1.0f)));
}

float Autopilot::HeadingSoon(const engine::GameObject& racer, float yaw) const {
  const auto* keys = racer.GetComponent<game::KeySteering>();
  if (!keys) return yaw;
  // The keys held now keep turning the heading for the frames a change needs to arrive.
  const float perFrame = (heldKey_ != 0 ? keys->turnRate : keys->returnRate) / float(kFramesPerSecond);
  const float goal = heldKey_ * keys->keyHeading;
  const float ahead = perFrame * kKeyLatencyFrames;
  return yaw + std::clamp(engine::DeltaAngle(yaw, goal), -ahead, ahead);
}

void Autopilot::SteerByKeys(float key) {
  HoldKey(key);
  sentInput_ = key;
}

void Autopilot::HoldKey(float key) {
  using engine::Input;
  using engine::Key;
  if (key == heldKey_) return;
  if (heldKey_ < 0) Input::PushKeyUp(Key::Left);
  if (heldKey_ > 0) Input::PushKeyUp(Key::Right);
  if (key < 0) Input::PushKeyDown(Key::Left);
  if (key > 0) Input::PushKeyDown(Key::Right);
  heldKey_ = key;
}

void Autopilot::SteerByDrag(engine::GameObject& racer, float input) {
  using engine::Input;
  if (releaseIn_ >= 0) return;  // a tap is still being released
  const float width = float(engine::Screen::width());
  if (!pressed_) {
    glm::vec2 point;
    if (!FindPlayPoint(point)) return;
    pointer_ = point;
    Input::PushPointerDown(pointer_);
    pressed_ = true;
    sentInput_ = 0;
    return;
  }
  if (pointer_.x < kEdgeShare * width || pointer_.x > (1 - kEdgeShare) * width) {
    // Lift the finger; it goes down again at the centre next frame.
    Input::PushPointerUp(pointer_);
    pressed_ = false;
    sentInput_ = 0;
    return;
  }
  if (std::fabs(input - sentInput_) <= kInputStep) return;
  const auto* controls = racer.GetComponent<game::PlayerControls>();
  const game::FloatingJoystick* joystick = controls ? controls->joystick.Get() : nullptr;
  const float half = joystick && joystick->HalfWidthPixels() > 0 ? joystick->HalfWidthPixels() : 1;
  // The input is the drag since the last one in half-widths: a drag of input × half gives it. A
  // drag must move the pointer, so "no steering" is a drag too small to matter.
  float dx = input * half;
  if (std::fabs(dx) < 0.01f) dx = pointer_.x > width / 2 ? -0.01f : 0.01f;
  pointer_.x += dx;
  Input::PushPointerMove(pointer_);
  sentInput_ = input;
}

bool Autopilot::Tap(engine::GameObject& target) {
  glm::vec2 centre;
  if (!Pressable(&target, centre) || releaseIn_ >= 0) return false;
  if (pressed_) {
    engine::Input::PushPointerUp(pointer_);
    pressed_ = false;
    return false;  // pressed on the next look
  }
  pointer_ = centre;
  engine::Input::PushPointerDown(pointer_);
  pressed_ = true;
  releaseIn_ = 1;
  lastButtonTap_ = engine_.time().unscaledTime;
  engine::trace::Write("autopilot_tap", {{"button", target.name}});
  return true;
}

void Autopilot::AnswerConsent() {
  sdk::ZarvekUI* popup = sdk::ZarvekUI::instance();
  if (!popup || !popup->gameObject().activeInHierarchy() || SecondsSince(lastButtonTap_) < kButtonRetap)
    return;
  // Tick the box, then confirm, as a person who agrees does.
  engine::Button* next = popup->wasAccepted ? popup->buttonOk.Get() : popup->buttonAccept.Get();
  if (next) Tap(next->gameObject());
}

bool Autopilot::WatchAdvertisement() {
  if (!game::GameSuspension::IsHeld(game::GameSuspension::Reason::Advertisement)) {
    adSince_ = -1;
    return false;
  }
  if (adSince_ < 0) adSince_ = engine_.time().unscaledTime;
  // Watched to the end of a rewarded countdown and a second more: the reward is in, and a run whose
  // advertisements close by themselves (headless) has had them go before a close is pressed.
  const double watch = engine::Options::GetDouble("ads-show-time", 5) + 1;
  if (SecondsSince(adSince_) < watch || SecondsSince(lastButtonTap_) < kButtonRetap) return true;
  engine::GameObject* overlay = engine_.scene().Find("[TestAds]");
  if (!overlay) return true;
  // The topmost close button on screen (a rewarded video may lie over an interstitial).
  std::vector<engine::GameObject*> closes;
  std::vector<engine::GameObject*> open{overlay};
  while (!open.empty()) {
    engine::GameObject* object = open.back();
    open.pop_back();
    if (object->name == "Close") closes.push_back(object);
    for (engine::Transform* child : object->transform().children()) open.push_back(&child->gameObject());
  }
  for (engine::GameObject* close : closes)
    if (Tap(*close)) break;
  return true;
}

void Autopilot::PressResultButton() {
  game::UIController* ui = game::UIController::uiController();
  if (game::Var::IsChangingScene() || SecondsSince(lastButtonTap_) < kButtonRetap) return;
  if (ui && !ui->resultTaken()) {
    // The rate-us popup covers the menu: close it first.
    if (engine::GameObject* close = ui->closeRateUsButton.Get(); close && Tap(*close)) return;
    if (engine::GameObject* result = ui->ActiveResultButton()) {
      sawMenu_ = true;
      if (result->GetComponent<game::RestartButton>())
        AnswerRetryOffer(*result);
      else
        Tap(*result);
      return;
    }
  }
  // Without a finish menu the run ends here, once the field has come in (or has had a minute).
  const game::MainController* controller = game::MainController::mainController();
  const bool fieldIn = controller && controller->unfinishedList.empty();
  const double over = SecondsSince(overSince_);
  if (!sawMenu_ && over > kMenuPatience && (fieldIn || over > kFieldPatience)) {
    engine::LogInfo(
        "autopilot: the stage is over and no finish menu offers a button to press; ending the run");
    engine::trace::Write("autopilot_end", {{"reason", "no finish menu"}});
    engine_.RequestQuit();
  }
}

void Autopilot::AnswerRetryOffer(engine::GameObject& retry) {
  const auto& offer = *retry.GetComponent<game::RestartButton>();
  if (offer.waitingForReward()) {
    // The advertisement is on screen, or its show failed without a word: after a while with
    // nothing on screen the retry is as good as dead, and the offer is declined.
    if (waitingSince_ < 0) waitingSince_ = engine_.time().unscaledTime;
    if (SecondsSince(waitingSince_) < kRewardPatience) return;
  } else {
    waitingSince_ = -1;
  }
  const bool decline =
      settings_.retry == Retry::Decline || retryTaps_ >= kMostRetryTaps || waitingSince_ >= 0;
  if (decline) {
    // The offer's no-thanks button grows in after its delay; press it once it is there.
    if (engine::Button* noThanks = offer.noThanks.Get()) Tap(noThanks->gameObject());
    return;
  }
  // A show that failed leaves the button to press again: a person tries once more.
  if (Tap(retry)) ++retryTaps_;
}

void Autopilot::EndWhenFieldIsIn() {
  if (engine_.quitRequested()) return;
  const game::MainController* controller = game::MainController::mainController();
  const game::UIController* ui = game::UIController::uiController();
  const bool fieldIn = controller && controller->unfinishedList.empty();
  const bool menuBuilt = ui && ui->ActiveResultButton();
  const double over = SecondsSince(overSince_);
  // A bot that never comes in (stuck on a hazard) does not hold the run forever.
  if ((fieldIn || over > kFieldPatience) && (menuBuilt || over > kMenuPatience)) {
    engine::trace::Write("autopilot_end", {{"reason", "stages played"}, {"stages", stagesOver_}});
    engine_.RequestQuit();
  }
}

}  // namespace app
