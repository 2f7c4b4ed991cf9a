// MD5 of a byte string: the promotion cache names its creatives by the digest of their address.
// OpenSSL's on the desktop; the web build, which has no OpenSSL, computes it itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sdk {

using Md5Digest = std::array<uint8_t, 16>;

/// The 16 bytes of the MD5 digest of `bytes`. Not for security: only cache file names depend on it.
Md5Digest Md5(const std::string& bytes);

}  // namespace sdk
