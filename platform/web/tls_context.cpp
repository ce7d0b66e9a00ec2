#include "platform/web/tls_context.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/rtl/format.h"

namespace web {

namespace {

// The OpenSSL reason of the last failure, and the queue emptied.
std::string TakeOpenSslError() {
  std::string text;
  while (unsigned long code = ERR_get_error()) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    if (!text.empty()) text += "; ";
    text += buffer;
  }
  return text.empty() ? "unknown TLS error" : text;
}

int PasswordCallback(char* buffer, int size, int /*rwflag*/, void* userdata) {
  const auto* password = static_cast<const std::string*>(userdata);
  int length = static_cast<int>(std::min<size_t>(password->size(), static_cast<size_t>(size)));
  std::memcpy(buffer, password->data(), static_cast<size_t>(length));
  return length;
}

bool Fail(std::string& error, const char* what, const std::string& file) {
  error = rtl::Format("%s \"%s\": %s", what, file, TakeOpenSslError());
  return false;
}

bool AddChainFile(SSL_CTX& ctx, const std::string& file, std::string& error) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(file.c_str(), "r"), &BIO_free);
  if (!bio) return Fail(error, "Could not read root certificate file", file);
  int count = 0;
  while (X509* raw = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
    std::unique_ptr<X509, decltype(&X509_free)> cert(raw, &X509_free);
    if (SSL_CTX_add1_chain_cert(&ctx, cert.get()) != 1) {
      return Fail(error, "Could not use root certificate file", file);
    }
    ++count;
  }
  // The loop ends on "no start line" once the file is read through.
  ERR_clear_error();
  if (count == 0) {
    error = rtl::Format("Could not read root certificate file \"%s\": no certificate found", file);
    return false;
  }
  return true;
}

// TLS 1.2 suites: forward secrecy (ECDHE) and authenticated encryption
// (AES-GCM, ChaCha20-Poly1305) only, strongest first. TLS 1.3 keeps
// OpenSSL's own suites, which all have both.
constexpr const char* kTls12Ciphers =
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305:"
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256";

}  // namespace

bool ConfigureTlsContext(SSL_CTX& ctx, const TTlsFiles& files, std::string& error) {
  ERR_clear_error();
  SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
  SSL_CTX_set_options(&ctx, SSL_OP_NO_COMPRESSION | SSL_OP_CIPHER_SERVER_PREFERENCE);
  if (SSL_CTX_set_cipher_list(&ctx, kTls12Ciphers) != 1) {
    error = "Could not set the TLS cipher suites: " + TakeOpenSslError();
    return false;
  }
  SSL_CTX_set_verify(&ctx, SSL_VERIFY_NONE, nullptr);

  if (SSL_CTX_use_certificate_chain_file(&ctx, files.CertFile.c_str()) != 1) {
    return Fail(error, "Could not load certificate file", files.CertFile);
  }
  if (!files.RootCertFile.empty() && !AddChainFile(ctx, files.RootCertFile, error)) {
    return false;
  }

  // The password is handed to OpenSSL only while the key is read.
  SSL_CTX_set_default_passwd_cb(&ctx, &PasswordCallback);
  SSL_CTX_set_default_passwd_cb_userdata(&ctx, const_cast<std::string*>(&files.KeyPassword));
  int loaded = SSL_CTX_use_PrivateKey_file(&ctx, files.KeyFile.c_str(), SSL_FILETYPE_PEM);
  SSL_CTX_set_default_passwd_cb(&ctx, nullptr);
  SSL_CTX_set_default_passwd_cb_userdata(&ctx, nullptr);
  // Also fails for a key that does not belong to the certificate.
  if (loaded != 1) return Fail(error, "Could not load private key file", files.KeyFile);
  return true;
}

}  // namespace web
