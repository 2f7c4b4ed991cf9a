// Platform services behind one interface: detection, the application id, opening links.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class PlatformKind { Desktop, Android, Ios };

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;
  virtual PlatformKind kind() const = 0;
  /// Opens a link with the system's handler; false when refused or failed.
  virtual bool OpenUrl(const std::string& url) = 0;
};

class Platform {
 public:
  static bool IsAndroid();
  static bool IsIos();
  static PlatformKind kind();
  /// "--platform android|ios|desktop" overrides detection.
  static void OverrideKind(PlatformKind kind);
  /// The application identifier from the build configuration ("com.thrustercup.game").
  static std::string ApplicationId();
  /// Traces "open_url" and hands the link to the services; only http, https and market links open,
  /// never through a shell. Headless runs record it and open nothing.
  static bool OpenUrl(const std::string& url);
  /// Replaces the services (headless runs and tests use the recording implementation).
  static void SetServices(std::unique_ptr<PlatformServices> services);
  /// Links handed to the recording implementation, in order.
  static const std::vector<std::string>& OpenedUrls();
};

}  // namespace engine
