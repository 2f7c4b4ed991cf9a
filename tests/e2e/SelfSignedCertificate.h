// A throwaway TLS identity for loopback servers in tests: a fresh key and a self-signed certificate
// for 127.0.0.1 and localhost, made at test time and written as PEM files. Nothing is committed.
#pragma once

#include <string>

namespace e2etest {

struct SelfSignedCertificate {
  std::string certificatePath;
  std::string keyPath;

  /// Writes "cert.pem" and "key.pem" into `folder` (with a trailing '/'); false when OpenSSL fails.
  bool Make(const std::string& folder);
};

}  // namespace e2etest
