/*
 * Computes the digest with OpenSSL's one-call EVP interface, into a zero-initialised array.
 */
#include "Md5.h"

#include <openssl/evp.h>

namespace sdk {

Md5Digest Md5(const std::string& bytes) {
  Md5Digest digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
  return digest;
}

}  // namespace sdk
