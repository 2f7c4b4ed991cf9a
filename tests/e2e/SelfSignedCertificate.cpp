/*
 * Creates an elliptic-curve key, puts its public half into a certificate that the same key signs,
 * and writes both out as PEM text. Both paths are set before anything can fail, and one shared
 * deleter lets smart pointers release the OpenSSL objects and files on whichever return is taken.
 */
#include "SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace e2etest {

namespace {
struct Closer {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(X509* cert) const { X509_free(cert); }
  void operator()(X509_EXTENSION* ext) const { X509_EXTENSION_free(ext); }
  void operator()(std::FILE* file) const { std::fclose(file); }
};
}  // namespace

bool SelfSignedCertificate::Make(const std::string& folder) {
  certificatePath = folder + "cert.pem";
  keyPath = folder + "key.pem";
  std::unique_ptr<EVP_PKEY, Closer> key(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, Closer> cert(X509_new());
  if (!key || !cert) return false;
  // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // The hour of margin in the past tolerates a clock that runs slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  std::unique_ptr<X509_EXTENSION, Closer> names(
      X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"));
  if (!names || !X509_add_ext(cert.get(), names.get(), -1)) return false;
  // The signature covers the fields set above, so a change made after it would invalidate the
  // certificate.
  if (!X509_sign(cert.get(), key.get(), EVP_sha256())) return false;
  std::unique_ptr<std::FILE, Closer> certFile(std::fopen(certificatePath.c_str(), "w"));
  std::unique_ptr<std::FILE, Closer> keyFile(std::fopen(keyPath.c_str(), "w"));
  return certFile && keyFile && PEM_write_X509(certFile.get(), cert.get()) &&
         PEM_write_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
}

}  // namespace e2etest
