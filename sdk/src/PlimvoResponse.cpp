/*
 * Turns the text of a promotion answer into typed lines. Parse checks the outer shape and fails as
 * a whole only there; ReadLine then judges each item alone, and the reason for a refused one goes
 * to `dropped` with the item's zero-based index in the list. Accepted lines keep the order of the
 * answer.
 */
#include "PlimvoResponse.h"

#include <nlohmann/json.hpp>

namespace sdk {

namespace {

// The line, or nothing with `why` set.
std::optional<PlimvoResponseLine> ReadLine(const nlohmann::json& item, std::string& why) {
  if (!item.is_object()) {
    why = "is not an object";
    return std::nullopt;
  }
  PlimvoResponseLine line;
  const std::pair<const char*, std::string*> fields[] = {
      {"app_title", &line.app_title},
      {"app_store_id", &line.app_store_id},
      {"app_scheme", &line.app_scheme},
      {"click_url", &line.click_url},
      {"impression_url", &line.impression_url},
      {"creative_text", &line.creative_text},
      {"creative_button", &line.creative_button},
      {"creative_type", &line.creative_type},
      {"creative_url", &line.creative_url},
  };
  for (const auto& [key, value] : fields) {
    const auto field = item.find(key);
    if (field == item.end() || field->is_null()) continue;
    // A listed field of another type drops the line even when the field is optional: a numeric
    // app_store_id gives the reason "has a "app_store_id" that is not text".
    if (!field->is_string()) {
      why = std::string("has a \"") + key + "\" that is not text";
      return std::nullopt;
    }
    *value = field->get<std::string>();
  }
  for (const char* needed : {"creative_type", "creative_url"}) {
    const auto field = item.find(needed);
    // get_ref throws on a value that is not a string; the loop above has already turned those
    // away, so it has to run first.
    if (field == item.end() || field->is_null() || field->get_ref<const std::string&>().empty()) {
      why = std::string("has no \"") + needed + "\"";
      return std::nullopt;
    }
  }
  return line;
}

}  // namespace

std::optional<PlimvoResponse> PlimvoResponse::Parse(const std::string& text, std::string* why) {
  auto fail = [why](std::string reason) -> std::optional<PlimvoResponse> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // fails the next test.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return fail("the answer is not a JSON object");
  const auto lines = doc.find("lines");
  if (lines == doc.end() || !lines->is_array()) return fail("the answer has no \"lines\" list");
  PlimvoResponse response;
  for (size_t i = 0; i < lines->size(); ++i) {
    std::string reason;
    if (std::optional<PlimvoResponseLine> line = ReadLine((*lines)[i], reason))
      response.lines.push_back(std::move(*line));
    else
      response.dropped.push_back("line " + std::to_string(i) + " " + reason);
  }
  return response;
}

}  // namespace sdk
