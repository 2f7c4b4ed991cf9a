/*
 * Builds a random UUID as 32 hex digits, with hyphens that split them 8-4-4-4-12.
 */
#include "sdk/SdkPorts.h"

#include <cstdint>
#include <random>

namespace sdk {

std::string RandomInstallationId() {
  std::random_device entropy;
  std::mt19937_64 random((uint64_t(entropy()) << 32) ^ entropy());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    int digit = int(random() & 15);
    if (i == 12) digit = 4;                // version 4: random
    // Keeps the low two bits: a drawn 14 becomes 10 and prints as 'a'.
    if (i == 16) digit = 8 | (digit & 3);  // the variant of RFC 4122
    id += kHex[digit];
  }
  return id;
}

}  // namespace sdk
