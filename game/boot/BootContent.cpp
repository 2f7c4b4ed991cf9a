/*
 * Gathers the registrations the boot scenes rely on: three sets owned by other modules, then four
 * components of its own.
 */
#include "boot/BootContent.h"

#include "boot/LoadingController.h"
#include "core/CoreContent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiContent.h"
#include "engine/video/VideoContent.h"
#include "sdk/PlimvoBox.h"
#include "sdk/ZarvekBanner.h"
#include "sdk/ZarvekUI.h"

namespace game {

void RegisterBootContent() {
  using engine::ComponentRegistry;
  engine::RegisterUiContent();
  engine::RegisterVideoContent();
  RegisterCoreContent();
  // The string is the name content uses for the class, without its namespace, so changing it
  // breaks content written with the old one.
  ComponentRegistry::Register<boot::LoadingController>("LoadingController");
  ComponentRegistry::Register<sdk::PlimvoBox>("PlimvoBox");
  ComponentRegistry::Register<sdk::ZarvekUI>("ZarvekUI");
  ComponentRegistry::Register<sdk::ZarvekBanner>("ZarvekBanner");
}

}  // namespace game
