// Query-value encoding, shared by every target's HTTP client.
#include <cctype>

#include "engine/net/Http.h"

namespace engine {

std::string UrlEncode(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // Three characters per byte is the worst case, so appending never reallocates.
  encoded.reserve(value.size() * 3);
  // Unsigned, because a negative char would break both isalnum and the table index.
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      // High half first: a slash, 0x2F, becomes %2F.
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

}  // namespace engine
