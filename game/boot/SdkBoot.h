// The game's side of the SDK's platform: the ports made from the real components, and the one call
// the application makes to start the SDK before its first scene.
#pragma once

#include "sdk/SdkPorts.h"
#include "sdk/SdkSettings.h"

namespace boot {

class SdkBoot {
 public:
  /// The ports made from the platform's components (HTTP, files, events library, native calls,
  /// device, crash reports) and the built-in test ad network, passed through Complete. Needs a
  /// current engine (the test network runs on its frame loop).
  static sdk::SdkPlatform MakePlatform(const sdk::SdkSettings& settings);

  /// Fills what `platform` lacks so the SDK starts whatever is plugged in: the file store answers
  /// resources from the executable's embedded ones first; a missing device, events library or
  /// mediation SDK gets a stand-in (build version, trace-only events, the test network as
  /// `settings` describe it).
  static sdk::SdkPlatform Complete(sdk::SdkPlatform platform, const sdk::SdkSettings& settings);

  /// What the application calls once, after making the engine and registering the scenes, before
  /// loading the first scene: plugs MakePlatform() into the SDK with the settings of this run
  /// (BootSettings::Sdk), lets it find its consent popup and
  /// banner panel in the scenes, holds the game through GameSuspension while a full-screen
  /// advertisement shows, and runs ZarvekApp::init. The SDK's object "[Zarvek]" is made there and
  /// survives every scene load.
  static void Start();

  /// The SDK's hold while a full-screen advertisement shows: the game is held as the pause panel
  /// and the background hold it (time still, all sound muted), for its own reason.
  static void HoldForAdvertisement(bool suspended);

  /// Installs the crash handler whose reports the next start sends (step 1 of ZarvekApp::init).
  static void InitCrashReporting();
};

}  // namespace boot
