/*
 * Builds a throwaway certificate chain with OpenSSL for TLS tests. MakeTestPki makes two keys,
 * lets the first sign itself as the root, then uses it to sign the server certificate, and writes
 * three PEM files to a fresh folder. Failures that reach Check surface as std::runtime_error. The
 * root's key is never written, so no further certificate can be signed once the call returns.
 */
#include "tests/platform/web/test_pki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace web::test {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test PKI: ") + what);
}

Key NewKey(TTestKeyType type) {
  return Key(type == TTestKeyType::Rsa ? EVP_RSA_gen(2048) : EVP_EC_gen("P-256"), &EVP_PKEY_free);
}

// The value uses OpenSSL's configuration syntax, so a leading "critical," sets the critical flag.
// X509_add_ext stores a copy, which is why the extension is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

Cert NewCert(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key,
             long serial) {
  Cert cert(X509_new(), &X509_free);
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Validity starts an hour back and ends 604800 seconds from now, so the certificate is already
  // valid when the test uses it.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  // Without an issuer the certificate is its own signer, so its subject must be filled in before
  // it is copied as the issuer name.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (issuer == nullptr) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
    // OpenSSL matches an IP address against this extension, not against the common name.
    AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  }
  // Signing comes last because the signature covers all the fields above; X509_sign returns the
  // signature's length, or 0 on failure.
  Check(X509_sign(cert.get(), issuer_key, EVP_sha256()) > 0, "sign");
  return cert;
}

template <typename Write>
void WriteFile(const std::string& path, Write write) {
  FILE* file = std::fopen(path.c_str(), "w");
  Check(file != nullptr, "open file");
  // The result is kept until the file is closed, so a failed write does not leak the handle.
  bool ok = write(file);
  std::fclose(file);
  Check(ok, "write file");
}

}  // namespace

TTestPki MakeTestPki(const std::string& password, TTestKeyType server_key_type) {
  // mkdtemp replaces the X's in place, so this must be a writable array. Removing the folder is
  // left to the caller.
  char dir_template[] = "/tmp/kavet-web-pki-XXXXXX";
  Check(mkdtemp(dir_template) != nullptr, "temporary folder");
  TTestPki pki;
  pki.Dir = dir_template;
  pki.CaFile = pki.Dir + "/root.pem";
  pki.CertFile = pki.Dir + "/server.pem";
  pki.KeyFile = pki.Dir + "/server.key";
  pki.Password = password;

  Key ca_key = NewKey(TTestKeyType::Ec);
  Key server_key = NewKey(server_key_type);
  Check(ca_key && server_key, "key generation");
  Cert ca = NewCert(ca_key.get(), "Test Root", nullptr, ca_key.get(), 1);
  Cert server = NewCert(server_key.get(), "127.0.0.1", ca.get(), ca_key.get(), 2);

  WriteFile(pki.CaFile, [&](FILE* f) { return PEM_write_X509(f, ca.get()) == 1; });
  WriteFile(pki.CertFile, [&](FILE* f) { return PEM_write_X509(f, server.get()) == 1; });
  WriteFile(pki.KeyFile, [&](FILE* f) {
    return PEM_write_PKCS8PrivateKey(f, server_key.get(), EVP_aes_256_cbc(), password.data(),
                                     static_cast<int>(password.size()), nullptr, nullptr) == 1;
  });
  return pki;
}

}  // namespace web::test
