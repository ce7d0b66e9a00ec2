#pragma once
// Certificates made for a test run with the OpenSSL API: a self-signed CA
// (the "root certificate"), a server certificate it signed for 127.0.0.1,
// and the server's private key (EC P-256, or RSA 2048 where a test needs RSA
// suites) encrypted with a password.

#include <string>

namespace web::test {

struct TTestPki {
  std::string Dir;
  std::string CaFile;
  std::string CertFile;
  std::string KeyFile;
  std::string Password;
};

enum class TTestKeyType { Ec, Rsa };

// Writes the files into a new temporary folder.
TTestPki MakeTestPki(const std::string& password, TTestKeyType server_key_type = TTestKeyType::Ec);

}  // namespace web::test
