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
  /// Opens a link with the system's handler; false when refused or failed. Platform::OpenUrl has
  /// already checked the scheme when this is called.
  virtual bool OpenUrl(const std::string& url) = 0;
};

/// The desktop implementation: detection from SDL, links opened with SDL_OpenURL (no shell).
class DesktopPlatformServices : public PlatformServices {
 public:
  PlatformKind kind() const override;
  bool OpenUrl(const std::string& url) override;
};

/// Headless runs and tests: records every link it is handed and opens nothing.
class RecordingPlatformServices : public PlatformServices {
 public:
  explicit RecordingPlatformServices(PlatformKind kind = PlatformKind::Desktop) : kind_(kind) {}
  PlatformKind kind() const override { return kind_; }
  bool OpenUrl(const std::string& url) override;
  const std::vector<std::string>& openedUrls() const { return opened_; }

 private:
  PlatformKind kind_;
  std::vector<std::string> opened_;
};

/// Main thread only. Until SetServices is called the desktop implementation is used.
class Platform {
 public:
  static bool IsAndroid();
  static bool IsIos();
  /// The override when one is set, else what the services report.
  static PlatformKind kind();
  /// "--platform android|ios|desktop" overrides detection.
  static void OverrideKind(PlatformKind kind);
  /// Drops the override (tests).
  static void ClearOverride();
  /// Reads the options: "platform" (android, ios or desktop; anything else is logged and ignored)
  /// and "headless" (the recording services). Returns false when "platform" was not understood.
  static bool InitFromOptions();
  /// The application identifier from the build configuration ("com.thrustercup.game").
  static std::string ApplicationId();
  /// Traces "open_url" {"url"} for every call, then hands the link to the services; only http,
  /// https and market links go on, never through a shell. Others are refused with a log line.
  static bool OpenUrl(const std::string& url);
  /// True for the links OpenUrl lets through: "http://host…", "https://host…", "market:…".
  static bool IsAllowedUrl(const std::string& url);
  /// Replaces the services (headless runs and tests use the recording implementation).
  static void SetServices(std::unique_ptr<PlatformServices> services);
  /// Shorthand for SetServices(std::make_unique<RecordingPlatformServices>()).
  static void UseRecordingServices();
  static PlatformServices& services();
  /// The services of the system the game runs on, used until SetServices: the desktop's, or the
  /// browser's in the web build (detection from the user agent, links in a new tab).
  static std::unique_ptr<PlatformServices> MakeSystemServices();
  /// Links handed to the recording implementation, in order (empty with any other implementation).
  static const std::vector<std::string>& OpenedUrls();
};

}  // namespace engine
