/*
 * Drives one promotion box: it waits for a ready line, plays its creative and makes the box
 * visible once the video is prepared. Show raises `showing` and hands the player to Plimvo; the
 * player's prepared event starts Reveal, which activates the box a frame later and reports the
 * impression. A playback error, or disabling the component during a show, leads to Hide, after
 * which Update may start another line. Show and Hide call SetUp themselves, so either may run
 * before Awake.
 */
#include "sdk/PlimvoBox.h"

#include "Plimvo.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace sdk {

namespace {
std::string CurrentTitle() {
  const PlimvoResponseLine* line = Plimvo::CurrentLine();
  return line ? line->app_title : "";
}
}  // namespace

void PlimvoBox::Describe(engine::Fields& f) {
  f("box", box);
  f("titleText", titleText);
  f("buttonText", buttonText);
  f("showWhenAvailable", showWhenAvailable);
}

void PlimvoBox::Awake() { SetUp(); }

void PlimvoBox::SetUp() {
  if (live_.setUp) return;
  live_.setUp = true;
  if (engine::GameObject* shown = box.Get()) shown->SetActive(false);
  engine::VideoPlayer* player = GetComponent<engine::VideoPlayer>();
  live_.player = player;
  // The listeners hold the box weakly: the player may outlive this component.
  const engine::Ref<PlimvoBox> self = this;
  if (engine::Button* button = GetComponent<engine::Button>())
    button->onClick.AddListener(*this, [self] {
      if (PlimvoBox* owner = self.Get()) owner->Click();
    });
  if (!player) {
    engine::LogWarning("PlimvoBox ", gameObject().name,
                       ": no VideoPlayer on the object; nothing can be shown");
    return;
  }
  player->prepareCompleted.AddListener(*this, [self] {
    if (PlimvoBox* owner = self.Get(); owner && owner->live_.showing) {
      // A repeated prepared event replaces the pending reveal, so two of them never wait side by
      // side.
      owner->StopRoutine(owner->live_.reveal);
      owner->live_.reveal = owner->StartRoutine(owner->Reveal());
    }
  });
  player->errorReceived.push_back([self](const std::string& message) {
    PlimvoBox* owner = self.Get();
    if (!owner) return;
    owner->Hide();
    Plimvo::playFailed(message);
  });
}

engine::Routine PlimvoBox::Reveal() {
  co_await engine::NextFrame();
  if (engine::GameObject* shown = box.Get()) shown->SetActive(true);
  engine::trace::Write("promo_box", {{"shown", true}, {"name", CurrentTitle()}});
  Plimvo::played();
}

void PlimvoBox::Update() {
  if (showWhenAvailable && !live_.showing && Plimvo::isAvailable()) Show();
}

void PlimvoBox::OnDisable() {
  if (live_.showing) Hide();
}

void PlimvoBox::Show() {
  SetUp();
  engine::VideoPlayer* player = live_.player.Get();
  // Tested before `showing` is raised: with nothing to play, no event would come to lower it and
  // Update would stop trying.
  if (!player || !Plimvo::isAvailable()) return;
  live_.showing = true;
  Plimvo::show(*player, titleText.Get(), buttonText.Get());
}

void PlimvoBox::Hide() {
  SetUp();
  live_.showing = false;
  // A reveal still waiting for its frame would otherwise activate the hidden box and report an
  // impression.
  StopRoutine(live_.reveal);
  if (engine::VideoPlayer* player = live_.player.Get()) player->Stop();
  engine::GameObject* shown = box.Get();
  // A box hidden before its reveal writes no event here, since none was written for showing it.
  if (shown && shown->activeSelf()) {
    shown->SetActive(false);
    engine::trace::Write("promo_box", {{"shown", false}, {"name", CurrentTitle()}});
  }
}

void PlimvoBox::Click() {
  engine::GameObject* shown = box.Get();
  if (!shown || !shown->activeSelf()) return;
  if (engine::VideoPlayer* player = live_.player.Get()) player->SetMuted(false);
  Plimvo::click();
}

}  // namespace sdk
