/*
 * Runs the consent popup: it fills in the localised texts, keeps the tick box and the OK button in
 * step, and passes the player's answer to Zarvek. Install registers the finders through which the
 * popup and the banner panel are reached, and looks for both after each scene load. Find adopts
 * the popup once and connects its buttons; ShowPopup and Close then bracket the time in which
 * Escape is taken away from the application. An answer ends in grantGdprConsent or
 * declineGdprConsent, followed by Close.
 */
#include "sdk/ZarvekUI.h"

#include <utility>

#include "AnalyticsEvent.h"
#include "Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopIn.h"
#include "engine/ui/Text.h"
#include "sdk/Zarvek.h"
#include "sdk/ZarvekBanner.h"

namespace sdk {

// Tints of the accept label, ticked and unticked; the 0 to 255 channels are divided down to the 0
// to 1 range.
const glm::vec4 ZarvekUI::colorAccepted{94 / 255.0f, 135 / 255.0f, 101 / 255.0f, 1};
const glm::vec4 ZarvekUI::colorNotAccepted{243 / 255.0f, 202 / 255.0f, 82 / 255.0f, 1};

namespace {

constexpr float kPopInSeconds = 0.35f;

// Shared by Find, Update and OwnsEscape. The frame number starts at -1, so that no frame counts as
// the closing one before Escape has been used.
struct PopupState final : engine::EngineService {
  explicit PopupState(engine::Engine&) {}
  engine::Ref<ZarvekUI> instance;
  int64_t closedByEscapeAt = -1;  // the frame Escape closed the popup
};

// The `index`-th child of a widget, when it carries a T.
template <typename T>
T* ChildComponent(const engine::Component* widget, size_t index) {
  // A missing widget, too few children or a child without a T all give null, so callers need a
  // single check.
  if (!widget) return nullptr;
  const engine::Transform& parent = widget->transform();
  if (index >= parent.childCount()) return nullptr;
  return parent.GetChild(index)->gameObject().GetComponent<T>();
}

void SetText(engine::Text* text, const std::string& code) {
  if (text) text->text = Zarvek::getLocalizedString(code);
}

}  // namespace

void ZarvekUI::Describe(engine::Fields& f) {
  f("checkedOn", checkedOn)("checkedOff", checkedOff);
  f("textTitle", textTitle)("textTop", textTop)("textBottom", textBottom);
  f("buttonAccept", buttonAccept)("buttonOk", buttonOk)("buttonDecline", buttonDecline);
  f("wasAccepted", wasAccepted);
  f("window", window);
}

ZarvekUI* ZarvekUI::instance() { return Find(); }

ZarvekUI* ZarvekUI::Find() {
  PopupState& state = engine::Engine::Get().Service<PopupState>();
  if (ZarvekUI* held = state.instance.Get()) return held;
  for (engine::GameObject* root : engine::Engine::Get().scenes().active().Roots()) {
    ZarvekUI* popup = root->GetComponent<ZarvekUI>();
    if (!popup) continue;
    root->name = "[ZarvekUI]";
    root->DontDestroyOnLoad();
    state.instance = popup;
    // Done on adoption, before anyone can show the popup through this lookup.
    popup->AddListeners();
    return popup;
  }
  return nullptr;
}

void ZarvekUI::Install() {
  SdkHooks::SetConsentPopupFinder([]() -> ConsentPopupPort* { return ZarvekUI::instance(); });
  SdkHooks::SetBannerPanelFinder([]() -> BannerPanelPort* { return ZarvekBanner::instance(); });
  // Looking both up after each load adopts them, and so marks them to survive the next load, even
  // when nobody has asked for them yet.
  engine::Engine::Get().scenes().AddLoadedListener([](engine::Scene&) {
    ZarvekUI::instance();
    ZarvekBanner::instance();
  });
}

void ZarvekUI::AddListeners() {
  // Listeners must be added only once: with two on the accept button, one click would flip the
  // tick twice and leave it as it was.
  if (live_.listening) return;
  live_.listening = true;
  if (engine::Button* accept = buttonAccept.Get())
    accept->onClick.AddListener(*this, [this] { ClickAccept(); });
  if (engine::Button* ok = buttonOk.Get()) ok->onClick.AddListener(*this, [this] { ClickOk(); });
  if (engine::Button* decline = buttonDecline.Get())
    decline->onClick.AddListener(*this, [this] { ClickDecline(); });
  // The bottom text opens the privacy link only if its object also carries a Button.
  if (engine::Text* bottom = textBottom.Get())
    if (auto* link = bottom->GetComponent<engine::Button>())
      link->onClick.AddListener(*this, [this] { ClickTerms(); });
}

void ZarvekUI::ShowPopup() {
  gameObject().SetActive(true);
  // Each opening starts unticked, whatever was chosen the last time; Refresh below brings the
  // widgets in line with this.
  wasAccepted = false;
  SetText(textTitle.Get(), gdpr_popup_title);
  SetText(textTop.Get(), gdpr_popup_text_top);
  SetText(textBottom.Get(), gdpr_popup_text_bottom);
  SetText(ChildComponent<engine::Text>(buttonOk.Get(), 0), gdpr_popup_button_ok);
  SetText(ChildComponent<engine::Text>(buttonAccept.Get(), 0), gdpr_popup_button_accept);
  // The refusal label has a built-in fallback, used when no localised message exists for it.
  if (auto* label = ChildComponent<engine::Text>(buttonDecline.Get(), 0))
    label->text = Zarvek::hasLocalizedMessage(gdpr_popup_button_decline)
                      ? Zarvek::getLocalizedString(gdpr_popup_button_decline)
                      : std::string(kDeclineLabel);
  // Escape belongs to the popup while it is open: it refuses, it never closes the window.
  if (!live_.heldEscape) {
    // The previous setting is saved only on the first of several calls. A second ShowPopup on an
    // open popup would otherwise save the false set here, and Close would restore that instead of
    // the real value.
    live_.heldEscape = true;
    live_.escapeQuitsBefore = engine::Application::escapeQuits();
    engine::Application::SetEscapeQuits(false);
  }
  Refresh();
  // Real time: the popup may open over a game whose time stands still.
  if (engine::GameObject* card = window.Get())
    engine::PopIn(*card, engine::Ease::OutBack, kPopInSeconds).SetRealTime();
  engine::trace::Write("consent_popup", {{"shown", true}, {"title", textTitle ? textTitle->text : ""}});
}

// Derives every visible sign of the tick from wasAccepted, so it has to run after each change of
// that flag. In the accept button, child 0 is the label and child 1 the tick mark.
void ZarvekUI::Refresh() {
  if (engine::Button* ok = buttonOk.Get()) ok->interactable = wasAccepted;
  if (auto* mark = ChildComponent<engine::Image>(buttonAccept.Get(), 1))
    mark->sprite = wasAccepted ? checkedOn : checkedOff;
  if (auto* label = ChildComponent<engine::Text>(buttonAccept.Get(), 0))
    label->color = wasAccepted ? colorAccepted : colorNotAccepted;
}

void ZarvekUI::ClickAccept() {
  wasAccepted = !wasAccepted;
  Refresh();
}

void ZarvekUI::ClickOk() {
  // Consent needs the tick even if this handler is reached while the button should not be
  // pressable.
  if (!wasAccepted) {
    engine::LogInfo("Zarvek: the consent popup stays open until its box is ticked");
    return;
  }
  Zarvek::grantGdprConsent();
  Close();
}

void ZarvekUI::ClickDecline() {
  Zarvek::declineGdprConsent();
  Close();
}

void ZarvekUI::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // Recorded before ClickDecline deactivates the popup, because OwnsEscape can no longer tell from
  // the popup itself that this key press was used.
  engine::Engine::Get().Service<PopupState>().closedByEscapeAt = engine::Time::frameCount();
  ClickDecline();
}

// True while the popup is open and also for the rest of the frame in which Escape closed it. Code
// that handles the same key press later in that frame can ask here and leave it alone.
bool ZarvekUI::OwnsEscape() {
  PopupState& state = engine::Engine::Get().Service<PopupState>();
  if (state.closedByEscapeAt == engine::Time::frameCount()) return true;
  // Reads the held reference directly; unlike Find, this question never searches the scene or
  // adopts a popup.
  const ZarvekUI* popup = state.instance.Get();
  return popup && popup->gameObject().activeInHierarchy();
}

void ZarvekUI::Close() {
  gameObject().SetActive(false);
  // The exchange clears the flag as it reads it, so a repeated Close does not overwrite an Escape
  // setting changed since.
  if (std::exchange(live_.heldEscape, false)) engine::Application::SetEscapeQuits(live_.escapeQuitsBefore);
  engine::trace::Write("consent_popup", {{"shown", false}});
}

void ZarvekUI::ClickTerms() {
  // The click is reported before the address is checked, so it counts even when the link is not
  // opened. The popup stays open either way.
  AnalyticsEvent::Report("gdpr_privacy_click");
  const std::string url = Zarvek::getLocalizedString(gdpr_privacy_url);
  if (!Utils::IsWebUrl(url)) {
    engine::LogWarning("Zarvek: the privacy link \"", Utils::ClipForLog(url),
                       "\" is not a web address; not opened");
    return;
  }
  engine::Platform::OpenUrl(url);
}

}  // namespace sdk
