// The SDK's consent popup: the player ticks a box to agree to the processing of personal data and
// confirms, or refuses as easily ("No, thanks", or Escape); the texts are localized messages of the
// remote configuration. Placed in the loading scene as content and found there at run time.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/Object.h"
#include "sdk/SdkHooks.h"

namespace engine {
class Button;
class GameObject;
class Scene;
class Text;
struct Sprite;
}  // namespace engine

namespace sdk {

/// Sits on a root object of a scene (its own canvas, drawn over the game). The tick box
/// `buttonAccept` has the accept label as its first child and the check mark image as its second;
/// `buttonOk` has its label as its first child; `textBottom`'s object carries the privacy link's
/// button. The object stays inactive until the advertising core opens the popup.
class ZarvekUI final : public engine::Behaviour<ZarvekUI>, public ConsentPopupPort {
 public:
  /// The popup held by the SDK: found on first use among the root objects of the active scene (the
  /// first carrying this component), renamed "[ZarvekUI]" and kept across scene loads; nullptr when
  /// no root carries one.
  static ZarvekUI* instance();

  const engine::Sprite* checkedOn = nullptr;   ///< the check mark while ticked
  const engine::Sprite* checkedOff = nullptr;  ///< and while not
  engine::Ref<engine::Text> textTitle;
  engine::Ref<engine::Text> textTop;
  engine::Ref<engine::Text> textBottom;  ///< the privacy link; its object carries a Button
  engine::Ref<engine::Button> buttonAccept;
  engine::Ref<engine::Button> buttonOk;
  /// Refuses ("No, thanks"); its label is its first child. May be left unset.
  engine::Ref<engine::Button> buttonDecline;
  bool wasAccepted = false;
  /// The card that pops in when the popup opens (the dimmed backdrop around it does not).
  engine::Ref<engine::GameObject> window;

  /// Label colours of the tick box: (94, 135, 101) when ticked, (243, 202, 82) when not.
  static const glm::vec4 colorAccepted;
  static const glm::vec4 colorNotAccepted;
  /// Message codes of the texts (each its own name unless changed).
  static inline std::string gdpr_popup_title = "gdpr_popup_title";
  static inline std::string gdpr_popup_text_top = "gdpr_popup_text_top";
  static inline std::string gdpr_popup_text_bottom = "gdpr_popup_text_bottom";
  static inline std::string gdpr_popup_button_accept = "gdpr_popup_button_accept";
  static inline std::string gdpr_popup_button_ok = "gdpr_popup_button_ok";
  static inline std::string gdpr_privacy_url = "gdpr_privacy_url";
  static inline std::string gdpr_popup_button_decline = "gdpr_popup_button_decline";
  /// The refusal's label when the configuration has no message for it.
  static constexpr const char* kDeclineLabel = "No, thanks";

  void Describe(engine::Fields& f) override;

  /// Opens the popup unticked with fresh texts (one of a message's texts at random each time).
  void ShowPopup() override;
  /// The tick box: ticks or unticks.
  void ClickAccept();
  /// Confirms: consent is granted through the facade and the popup closes. Refused while unticked,
  /// whoever calls it: consent is never given without the tick.
  void ClickOk();
  /// The privacy link: reported, then opened when it is a web address.
  void ClickTerms();
  /// Refuses: the refusal is stored and the advertising core told (its ads go on, not
  /// personalised), then the popup closes.
  void ClickDecline();
  /// Escape while the popup is open refuses, as "No, thanks" does.
  void Update() override;

  /// True while the popup is open, and through the frame in which Escape closed it: Escape is the
  /// popup's then, and nothing else may answer it (pause, quit).
  static bool OwnsEscape();

  /// Installs the finders of the popup and the banner panel into the SDK, and looks for both in
  /// every scene that loads from now on, so the ones placed in the loading scene are kept for later
  /// (a revocation in the main scene, the banner once it loads). The game's glue calls it once.
  static void Install();

 private:
  static ZarvekUI* Find();
  void AddListeners();
  void Refresh();
  /// Hides the popup and gives Escape back to the window.
  void Close();

  struct Live {
    bool listening = false;
    bool heldEscape = false;        // the popup took Escape from the window while open
    bool escapeQuitsBefore = true;  // and what the window did with it before
  };
  engine::Fresh<Live> live_;
};

}  // namespace sdk
