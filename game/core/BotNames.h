// The pool of nicknames bots race under: gamer tags and jokey handles of our own.
#pragma once

#include <array>
#include <string_view>

namespace game {

/// 169 distinct names of 2 to 20 characters, in a fixed order. Besides ASCII, two begin with the
/// Cyrillic capital Es (U+0421) and three use the right single quotation mark (U+2019) as an
/// apostrophe, so the standings' font must carry both.
class BotNames {
 public:
  static constexpr size_t kCount = 169;
  static const std::array<std::string_view, kCount>& All();
};

}  // namespace game
