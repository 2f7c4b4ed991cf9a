// MD5 as RFC 1321 defines it, for the web build, which has no OpenSSL. Only the promotion cache's
// file names depend on it, and they must match the desktop's for the same address.
#include "Md5.h"

#include <cmath>

namespace sdk {

namespace {

constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

uint32_t RotateLeft(uint32_t value, uint32_t bits) { return (value << bits) | (value >> (32 - bits)); }

// The sine table: the integer part of 2^32 × |sin(i + 1)|.
const std::array<uint32_t, 64>& SineTable() {
  static const std::array<uint32_t, 64> table = [] {
    std::array<uint32_t, 64> t{};
    for (size_t i = 0; i < 64; ++i)
      t[i] = uint32_t(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
    return t;
  }();
  return table;
}

void Block(const uint8_t* chunk, uint32_t state[4]) {
  uint32_t words[16];
  for (int i = 0; i < 16; ++i)
    words[i] = uint32_t(chunk[i * 4]) | uint32_t(chunk[i * 4 + 1]) << 8 | uint32_t(chunk[i * 4 + 2]) << 16 |
               uint32_t(chunk[i * 4 + 3]) << 24;
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  const auto& sine = SineTable();
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f = 0, g = 0;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    const uint32_t next = d;
    d = c;
    c = b;
    b = b + RotateLeft(a + f + sine[i] + words[g], kShift[i]);
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

Md5Digest Md5(const std::string& bytes) {
  uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  // The message, a 1 bit, zeros up to 56 bytes past a block boundary, then its length in bits.
  std::string padded = bytes;
  padded += char(0x80);
  while (padded.size() % 64 != 56) padded += char(0);
  const uint64_t bits = uint64_t(bytes.size()) * 8;
  for (int i = 0; i < 8; ++i) padded += char((bits >> (8 * i)) & 0xff);
  for (size_t offset = 0; offset < padded.size(); offset += 64)
    Block(reinterpret_cast<const uint8_t*>(padded.data() + offset), state);
  Md5Digest digest{};
  for (int i = 0; i < 16; ++i) digest[size_t(i)] = uint8_t(state[i / 4] >> (8 * (i % 4)));
  return digest;
}

}  // namespace sdk
