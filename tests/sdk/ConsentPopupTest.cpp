// The consent popup and the banner's backing panel as the SDK finds and drives them: the tick box
// and the confirm button pressed through the pointer, localized texts, the privacy link, the
// instance found among the roots and kept across loads, the panel's size and colour.
#include <set>

#include "AdsManager.h"
#include "SdkFixture.h"
#include "Storage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "sdk/SdkHooks.h"
#include "sdk/ZarvekBanner.h"
#include "sdk/ZarvekUI.h"

using sdk::ZarvekBanner;
using sdk::ZarvekUI;

namespace sdktest {
namespace {

std::string Message(const std::string& code, const std::string& en, const std::string& ru = "") {
  return R"({"code":")" + code + R"(","text_en":")" + en + R"(","text_ru":")" + ru + R"("})";
}

// The popup's texts in English and Russian, the title twice (two texts for one code).
const std::string kMessages = "[" + Message("gdpr_popup_title", "Your privacy", "Конфиденциальность") + "," +
                              Message("gdpr_popup_title", "About your data") + "," +
                              Message("gdpr_popup_text_top", "We use data", "Мы используем данные") + "," +
                              Message("gdpr_popup_text_bottom", "Privacy policy", "Политика") + "," +
                              Message("gdpr_popup_button_accept", "I agree", "Я согласен") + "," +
                              Message("gdpr_popup_button_ok", "Continue", "Продолжить") + "," +
                              Message("gdpr_privacy_url", "https://example.org/privacy") + "]";

class ConsentPopupTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::Screen::SetSize(540, 960, 1);
    engine::Platform::UseRecordingServices();
    UseMessages(kMessages);
  }
  void TearDown() override {
    sdk::SdkHooks::SetConsentPopupFinder(nullptr);
    sdk::SdkHooks::SetBannerPanelFinder(nullptr);
    engine::Input::Reset();
    SdkTest::TearDown();
  }
  void UseMessages(const std::string& messages) {
    world.resources[CacheName()] = R"({"game_messages":)" + messages + "}";
  }
  // The SDK started and ready, its finders installed, a popup and a panel as roots of the scene.
  void Begin() {
    Start();
    ZarvekUI::Install();
    ASSERT_TRUE(RunUntil([] { return sdk::Zarvek::isInitialized(); }, 5));
    BuildPopup();
  }
  // Laid out as the shipped template is: label then check mark under the tick box.
  void BuildPopup() {
    engine::Scene& scene = engine_->scenes().active();
    engine::GameObject& root = engine::CanvasObject(scene, "Popup", 500);
    engine::Panel(root, "Dim", engine::Place::Fill(), {0, 0, 0, 0.7f});
    engine::Text& title = engine::Label(root, "Title", {.position = {0, 600}, .size = {900, 100}}, "");
    engine::Text& top = engine::Label(root, "Top", {.position = {0, 400}, .size = {900, 200}}, "");
    engine::Text& bottom = engine::Label(root, "Bottom", {.position = {0, -200}, .size = {900, 100}}, "");
    bottom.raycastTarget = true;
    bottom.gameObject().AddComponent<engine::Button>();
    accept = &engine::ButtonWidget(root, "Accept", {.position = {0, 100}, .size = {800, 160}}, "-");
    engine::ImageWidget(accept->gameObject(), "Check", {.size = {80, 80}}, "panel_outline");
    ok = &engine::ButtonWidget(root, "Ok", {.position = {0, -500}, .size = {600, 150}}, "-");
    decline = &engine::ButtonWidget(root, "Decline", {.position = {0, -700}, .size = {600, 110}}, "-");
    popup = &root.AddComponent<ZarvekUI>([&](ZarvekUI& p) {
      p.checkedOn = engine::Sprites::Get("check");
      p.checkedOff = engine::Sprites::Get("panel_outline");
      p.textTitle = &title;
      p.textTop = &top;
      p.textBottom = &bottom;
      p.buttonAccept = accept;
      p.buttonOk = ok;
      p.buttonDecline = decline;
    });
    root.SetActive(false);
  }
  // A finger on the widget's centre: pressed one frame, released the next.
  void Tap(const engine::Component& widget) {
    const glm::vec2 at = widget.GetComponent<engine::RectTransform>()->ScreenRect().center();
    engine::Input::PushPointerDown(at);
    engine_->Tick(1.0 / 60);
    engine::Input::PushPointerUp(at);
    engine_->Tick(1.0 / 60);
  }
  engine::Text& LabelOf(engine::Button& button) const {
    return *button.transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
  }
  const engine::Sprite* Mark() const {
    return accept->transform().GetChild(1)->gameObject().GetComponent<engine::Image>()->sprite;
  }

  ZarvekUI* popup = nullptr;
  engine::Button* accept = nullptr;
  engine::Button* ok = nullptr;
  engine::Button* decline = nullptr;
};

// Refusing is as easy as agreeing: one tap. The refusal is the stored "no consent", the network is
// told (its ads are no longer personalised), and the advertising core goes on starting.
TEST_F(ConsentPopupTest, NoThanksStoresTheRefusalTellsTheNetworkAndTheAdsGoOn) {
  sdk::TestNetwork::Settings ads = Quick();
  ads.consentApplies = sdk::ConsentApplicability::Yes;
  Start(ads);
  ZarvekUI::Install();
  BuildPopup();
  ASSERT_TRUE(RunUntil([&] { return popup->gameObject().activeSelf(); }, 5));
  EXPECT_EQ(LabelOf(*decline).text, "No, thanks");  // no message for it in this configuration
  Tap(*decline);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(world.Named("gdpr_decline_consent").size(), 1u);
  EXPECT_TRUE(world.Named("gdpr_grant_consent").empty());
  EXPECT_FALSE(sdk::Storage::instance().consetWasGranted);
  EXPECT_NE(world.files["/data/zarvek.json"].find(R"("consetWasGranted":false)"), std::string::npos);
  EXPECT_EQ(network().CurrentConsentStatus(), sdk::ConsentStatus::Denied);
  EXPECT_EQ(engine::trace::CapturedEvents("ad_consent").back()["personalised"], false);
  ASSERT_TRUE(RunUntil([] { return sdk::AdsManager::Get().initialized; }, 5));
  EXPECT_TRUE(RunUntil([] { return sdk::AdsManager::Get().hasInterstitial(); }, 5));
}

// Escape over the popup refuses and closes it; it never quits the game, neither through the window
// nor through whatever else answers Escape in that frame.
TEST_F(ConsentPopupTest, EscapeOverThePopupRefusesAndClosesItAndNeverQuits) {
  Begin();
  engine::Application::SetEscapeQuits(true);
  sdk::SdkHooks::ShowConsentPopup();
  EXPECT_TRUE(ZarvekUI::OwnsEscape());
  EXPECT_FALSE(engine::Application::escapeQuits());
  engine::Input::PushKeyDown(engine::Key::Escape);
  engine_->Tick(1.0 / 60);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_TRUE(ZarvekUI::OwnsEscape()) << "the frame in which Escape closed the popup";
  EXPECT_FALSE(engine_->quitRequested());
  EXPECT_EQ(world.Named("gdpr_decline_consent").size(), 1u);
  engine::Input::PushKeyUp(engine::Key::Escape);
  engine_->Tick(1.0 / 60);
  EXPECT_FALSE(ZarvekUI::OwnsEscape());
  EXPECT_TRUE(engine::Application::escapeQuits());  // the window's Escape as it was
  engine::Application::Reset();
}

TEST_F(ConsentPopupTest, ConfirmIsDisabledUntilTickedAndAgainOnceUnticked) {
  Begin();
  sdk::SdkHooks::ShowConsentPopup();
  ASSERT_TRUE(popup->gameObject().activeSelf());
  // Each row: the state after one more tap on the tick box.
  struct Step {
    bool ticked;
    const char* mark;
  };
  const Step steps[] = {{false, "panel_outline"}, {true, "check"}, {false, "panel_outline"}, {true, "check"}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    if (i > 0) Tap(*accept);
    SCOPED_TRACE(i);
    EXPECT_EQ(popup->wasAccepted, steps[i].ticked);
    EXPECT_EQ(ok->interactable, steps[i].ticked);
    EXPECT_EQ(Mark(), engine::Sprites::Get(steps[i].mark));
    EXPECT_EQ(LabelOf(*accept).color, steps[i].ticked ? ZarvekUI::colorAccepted : ZarvekUI::colorNotAccepted);
    if (!steps[i].ticked) {
      // A tap on the disabled confirm button, and a call made around it, change nothing.
      Tap(*ok);
      popup->ClickOk();
      EXPECT_TRUE(popup->gameObject().activeSelf());
      EXPECT_FALSE(sdk::Storage::instance().consetWasGranted);
      EXPECT_TRUE(world.Named("gdpr_grant_consent").empty());
    }
  }
  Tap(*ok);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(world.Named("gdpr_grant_consent").size(), 1u);
  EXPECT_TRUE(sdk::Storage::instance().consetWasGranted);
  EXPECT_NE(world.files["/data/zarvek.json"].find(R"("consetWasGranted":true)"), std::string::npos);
  // Opened again (a revocation), it starts unticked.
  sdk::SdkHooks::ShowConsentPopup();
  EXPECT_FALSE(popup->wasAccepted);
  EXPECT_FALSE(ok->interactable);
}

struct LanguageCase {
  const char* name;
  const char* lang;
  bool messages;  // the configuration carries the popup's messages
  const char *top, *accept, *confirm;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class PopupLanguageTest : public ConsentPopupTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(PopupLanguageTest, TextsComeFromTheMessagesInTheDeviceLanguage) {
  const LanguageCase& c = GetParam();
  if (*c.lang) settings.language = c.lang;
  if (!c.messages) UseMessages("[]");
  Begin();
  sdk::SdkHooks::ShowConsentPopup();
  EXPECT_EQ(popup->textTop->text, c.top);
  EXPECT_EQ(LabelOf(*accept).text, c.accept);
  EXPECT_EQ(LabelOf(*ok).text, c.confirm);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopupLanguageTest,
    ::testing::Values(LanguageCase{"English", "en", true, "We use data", "I agree", "Continue"},
                      LanguageCase{"RussianByOption", "ru", true, "Мы используем данные", "Я согласен",
                                   "Продолжить"},
                      // The device says German (the fixture's), which the messages lack: English.
                      LanguageCase{"DeviceLanguageWithoutTextsFallsBackToEnglish", "", true, "We use data",
                                   "I agree", "Continue"},
                      LanguageCase{"MissingCodesShowAsCodes", "ru", false, "gdpr_popup_text_top",
                                   "gdpr_popup_button_accept", "gdpr_popup_button_ok"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ConsentPopupTest, TwoTextsForOneCodeTakeTurnsAtRandomOverOpenings) {
  settings.language = "ru";
  Begin();
  std::set<std::string> titles;
  for (int i = 0; i < 24; ++i) {
    sdk::SdkHooks::ShowConsentPopup();
    titles.insert(popup->textTitle->text);
  }
  // The second message has no Russian text: English stands in for it.
  EXPECT_EQ(titles, (std::set<std::string>{"Конфиденциальность", "About your data"}));
}

struct LinkCase {
  const char* name;
  const char* url;  // the message's text; nullptr: no such message
  bool opened;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class PrivacyLinkTest : public ConsentPopupTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PrivacyLinkTest, IsReportedThenOpenedOnlyWhenAWebAddress) {
  const LinkCase& c = GetParam();
  UseMessages(c.url ? "[" + Message("gdpr_privacy_url", c.url) + "]" : "[]");
  Begin();
  sdk::SdkHooks::ShowConsentPopup();
  Tap(*popup->textBottom);
  EXPECT_EQ(world.Named("gdpr_privacy_click").size(), 1u);
  const auto& opened = engine::Platform::OpenedUrls();
  if (c.opened) {
    EXPECT_EQ(opened, std::vector<std::string>{c.url});
  } else {
    EXPECT_TRUE(opened.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrivacyLinkTest,
                         ::testing::Values(LinkCase{"Https", "https://example.org/privacy?lang=ru", true},
                                           LinkCase{"MissingMessageIsTheCodeAndNotOpened", nullptr, false},
                                           LinkCase{"OtherSchemeRefused", "javascript:alert(1)", false},
                                           LinkCase{"FileRefused", "file:///etc/passwd", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ConsentPopupTest, TheFirstRootCarryingThePopupIsTakenRenamedKeptAcrossLoadsAndWiredOnce) {
  Start();
  ZarvekUI::Install();
  engine_->scenes().Register("Next", [](engine::Scene&) {});
  // A popup below a root is not looked at; with none at the root, opening does nothing.
  engine::GameObject& holder = engine::CreateObject("Holder");
  engine::CreateObject("Nested", &holder.transform()).AddComponent<ZarvekUI>();
  sdk::SdkHooks::ShowConsentPopup();
  EXPECT_EQ(ZarvekUI::instance(), nullptr);

  BuildPopup();
  ZarvekUI* first = popup;
  BuildPopup();  // a second root with a popup: the first one wins
  EXPECT_EQ(ZarvekUI::instance(), first);
  EXPECT_EQ(first->gameObject().name, "[ZarvekUI]");
  EXPECT_EQ(popup->gameObject().name, "Popup");

  engine_->scenes().Load("Next");
  engine_->Tick(1.0 / 60);
  ASSERT_EQ(ZarvekUI::instance(), first);
  EXPECT_EQ(engine_->scenes().active().name(), "Next");
  // Found again and again, its listeners were added once: a tap ticks, it does not tick twice.
  sdk::SdkHooks::ShowConsentPopup();
  Tap(*first->buttonAccept);
  EXPECT_TRUE(first->wasAccepted);
}

TEST_F(ConsentPopupTest, APanelPlacedInTheFirstSceneIsKeptForTheBannerOfALaterOne) {
  Start();
  ZarvekUI::Install();
  engine_->scenes().Register("First", [](engine::Scene& scene) {
    engine::GameObject& root = engine::CanvasObject(scene, "Panel", 400);
    engine::GameObject& strip = engine::Panel(root, "Strip", {.anchor = {0.5f, 0}, .size = {100, 100}});
    strip.GetComponent<engine::RectTransform>()->anchorMin = {0, 0};
    strip.GetComponent<engine::RectTransform>()->anchorMax = {1, 0};
    root.AddComponent<ZarvekBanner>([&](ZarvekBanner& b) { b.image = strip.GetComponent<engine::Image>(); });
    root.SetActive(false);
  });
  engine_->scenes().Register("Second", [](engine::Scene&) {});
  engine_->scenes().Load("First");
  engine_->Tick(1.0 / 60);
  engine_->scenes().Load("Second");
  engine_->Tick(1.0 / 60);
  ZarvekBanner* panel = ZarvekBanner::instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject().name, "[ZarvekBanner]");

  // 54 window pixels at 540×960 are 108 canvas units (half scale); at 1080×1920, 54.
  sdk::SdkHooks::ShowBannerPanel(54, "#1B1F2A");
  engine_->Tick(1.0 / 60);
  ASSERT_TRUE(panel->gameObject().activeSelf());
  engine::RectTransform& strip = *panel->image->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(strip.size().y, 108);
  EXPECT_FLOAT_EQ(strip.ScreenRect().size.y, 54);
  EXPECT_EQ(panel->image->color, glm::vec4(0x1B / 255.0f, 0x1F / 255.0f, 0x2A / 255.0f, 1));
  engine::Screen::SetSize(1080, 1920, 1);
  engine_->Tick(1.0 / 60);
  EXPECT_FLOAT_EQ(strip.size().y, 54);
  EXPECT_FLOAT_EQ(strip.ScreenRect().size.y, 54);
  sdk::SdkHooks::HideBannerPanel();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  engine::Screen::SetSize(540, 960, 1);
}

struct ColorCase {
  const char* text;
  std::optional<glm::vec4> color;
};

TEST(HtmlColorTest, ReadsHexFormsAndNamesAndRefusesTheRest) {
  const ColorCase cases[] = {
      {"#1B1F2A", glm::vec4(27, 31, 42, 255) / 255.0f},
      {"#1b1f2a80", glm::vec4(27, 31, 42, 128) / 255.0f},
      {"#fff", glm::vec4(1)},
      {"#f008", glm::vec4(1, 0, 0, 0x88 / 255.0f)},
      {"Red", glm::vec4(1, 0, 0, 1)},
      {"white", glm::vec4(1)},
      {"", std::nullopt},
      {"#12345", std::nullopt},
      {"#GGGGGG", std::nullopt},
      {"1B1F2A", std::nullopt},
      {"rgb(1,2,3)", std::nullopt},
  };
  for (const ColorCase& c : cases) EXPECT_EQ(ZarvekBanner::ParseHtmlColor(c.text), c.color) << c.text;
}

TEST_F(ConsentPopupTest, APanelColourThatDoesNotReadIsWhite) {
  Begin();
  engine::GameObject& root = engine::CanvasObject(engine_->scenes().active(), "Panel", 400);
  engine::Image& strip =
      *engine::Panel(root, "Strip", {.size = {100, 100}}, {0, 0, 0, 1}).GetComponent<engine::Image>();
  root.AddComponent<ZarvekBanner>([&](ZarvekBanner& b) { b.image = &strip; });
  root.SetActive(false);
  sdk::SdkHooks::ShowBannerPanel(50, "teal-ish");
  EXPECT_EQ(strip.color, glm::vec4(1));
  EXPECT_TRUE(root.activeSelf());
}

}  // namespace
}  // namespace sdktest
