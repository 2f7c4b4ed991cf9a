// The web build's own MD5 (it has no OpenSSL), built natively and held to RFC 1321's test suite:
// the promotion cache names its files by this digest, and they must match the desktop's.
#include <gtest/gtest.h>

#include <string>

#include "Md5.h"

namespace {

std::string Hex(const sdk::Md5Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

TEST(WebMd5Test, MatchesTheTestSuiteOfItsDefinition) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(Hex(sdk::Md5(text)), digest) << '"' << text << '"';
}

// Lengths around the 56-byte padding boundary end in one final block or two.
TEST(WebMd5Test, PadsAcrossTheBlockBoundary) {
  const std::pair<size_t, std::string> cases[] = {
      {55, "04364420e25c512fd958a70738aa8f72"},  {56, "668a72d5ba17f08e62dabcafad6db14b"},
      {63, "7dc2ca208106a2f703567bdff99d8981"},  {64, "c1bb4f81d892b2d57947682aeb252456"},
      {65, "1bc932052302d074bdec39795fe00cf6"},  {119, "ab347a5f68c8a443cfcddc633f12c24f"},
      {120, "fb98667f98096de92620b64f46e1c5b5"},
  };
  for (const auto& [length, digest] : cases)
    EXPECT_EQ(Hex(sdk::Md5(std::string(length, 'x'))), digest) << length;
}

}  // namespace
