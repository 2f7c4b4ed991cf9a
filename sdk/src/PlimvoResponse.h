// The promotion endpoint's answer: the publisher's other games, each with its creative, texts and
// the addresses of its impression and click reports.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct PlimvoResponseLine {
  std::string app_title;        ///< the promoted game's title; the text of every promotion report
  std::string app_store_id;     ///< its store id
  std::string app_scheme;       ///< package name for the installed test; empty skips the test
  std::string click_url;        ///< requested on a click
  std::string impression_url;   ///< requested when the line is shown
  std::string creative_text;    ///< title shown in the box
  std::string creative_button;  ///< button text shown in the box
  std::string creative_type;    ///< "video" for a video creative
  std::string creative_url;     ///< where the creative file is

  bool _wasLoaded = false;     ///< the creative file is on the device
  bool _wasInstalled = false;  ///< the promoted game is installed
  std::string _localPath;      ///< where the creative is kept; empty for a creative that is not a video

  /// Shown by the promotion box: its creative is here and its game is not installed.
  bool IsReady() const { return _wasLoaded && !_wasInstalled; }
};

struct PlimvoResponse {
  std::vector<PlimvoResponseLine> lines;
  /// Why each line that was left out was left out ("line 2 has no \"creative_url\""), in order.
  std::vector<std::string> dropped;

  /// The answer, or nothing with `why` set when the text is not a JSON object with a "lines" list.
  /// A field left out reads as empty (a server may omit empty ones); a line is dropped alone, with
  /// its reason in `dropped`, when it is not an object, has a field that is not a string, or lacks
  /// what it cannot be shown without: its creative's type and address.
  static std::optional<PlimvoResponse> Parse(const std::string& text, std::string* why = nullptr);
};

}  // namespace sdk
