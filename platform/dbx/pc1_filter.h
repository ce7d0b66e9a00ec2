#pragma once
// Transport filters over the PC1 cipher.
//
// TPC1Filter ("PC1") encrypts each direction with its own cipher instance
// under the parameter "Key"; the key must be set before the first byte.
// TPC1DynamicKeyFilter ("PC1DynamicKey") is the same filter under a key of 16
// printable characters drawn from the operating system's random source for
// every instance; the key is never logged or shown, and the other end learns
// it through the sealed handshake.

#include <memory>
#include <optional>
#include <string>

#include "platform/dbx/pc1_cipher.h"
#include "platform/dbx/transport_filter.h"

namespace dbx {

inline constexpr const char* kPC1FilterId = "PC1";
inline constexpr const char* kPC1DynamicKeyFilterId = "PC1DynamicKey";
inline constexpr const char* kPC1KeyParameter = "Key";

class TPC1Filter : public TTransportFilter {
 public:
  std::string Id() const override { return kPC1FilterId; }
  TBytes ProcessInput(const TBytes& data) override;
  TBytes ProcessOutput(const TBytes& data) override;
  std::string GetParameterValue(const std::string& name) const override;
  // "Key" only, and only before the first byte has passed.
  bool SetParameterValue(const std::string& name, const std::string& value) override;
  std::vector<std::string> Parameters() const override { return {kPC1KeyParameter}; }
  std::vector<std::string> UserParameters() const override { return {kPC1KeyParameter}; }

 private:
  TPC1Cipher& Cipher(std::optional<TPC1Cipher>& direction);

  std::string key_;
  std::optional<TPC1Cipher> input_;
  std::optional<TPC1Cipher> output_;
};

class TPC1DynamicKeyFilter : public TTransportFilter {
 public:
  TPC1DynamicKeyFilter();

  std::string Id() const override { return kPC1DynamicKeyFilterId; }
  TBytes ProcessInput(const TBytes& data) override { return delegate_.ProcessInput(data); }
  TBytes ProcessOutput(const TBytes& data) override { return delegate_.ProcessOutput(data); }
  std::string GetParameterValue(const std::string& name) const override {
    return delegate_.GetParameterValue(name);
  }
  bool SetParameterValue(const std::string& name, const std::string& value) override {
    return delegate_.SetParameterValue(name, value);
  }
  bool SetConfederateParameter(const std::string& name, const std::string& value) override {
    return delegate_.SetConfederateParameter(name, value);
  }
  std::vector<std::string> Parameters() const override { return delegate_.Parameters(); }
  std::vector<std::string> UserParameters() const override { return delegate_.UserParameters(); }

 private:
  TPC1Filter delegate_;
};

// `length` characters with codes 33 to 126, each drawn from getrandom.
// Raises rtl::EOSError when the random source fails.
std::string RandomPrintableKey(std::size_t length);

}  // namespace dbx
