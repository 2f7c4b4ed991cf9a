#include "PlimvoResponse.h"

#include <nlohmann/json.hpp>

namespace sdk {

std::optional<PlimvoResponse> PlimvoResponse::Parse(const std::string& text, std::string* why) {
  auto fail = [why](std::string reason) -> std::optional<PlimvoResponse> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return fail("the answer is not a JSON object");
  const auto lines = doc.find("lines");
  if (lines == doc.end() || !lines->is_array()) return fail("the answer has no \"lines\" list");
  PlimvoResponse response;
  for (size_t i = 0; i < lines->size(); ++i) {
    const nlohmann::json& item = (*lines)[i];
    if (!item.is_object()) return fail("line " + std::to_string(i) + " is not an object");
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
      if (field == item.end() || !field->is_string())
        return fail("line " + std::to_string(i) + " has no text \"" + key + "\"");
      *value = field->get<std::string>();
    }
    response.lines.push_back(std::move(line));
  }
  return response;
}

}  // namespace sdk
