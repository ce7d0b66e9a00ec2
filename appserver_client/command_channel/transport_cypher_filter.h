#pragma once
// The transport filter "PC1DynamicKey": the PC1 cipher filter under a key of
// 16 characters that is new for every instance. The key is made from the
// operating system's random source, kept only by the delegate filter, and
// never logged or shown; the other end learns it through the handshake.

#include <memory>
#include <string>
#include <vector>

#include "platform/dbx/pc1_filter.h"
#include "platform/dbx/transport_filter.h"

namespace kavet {

class TTransportCypherFilterDynamicKey : public dbx::TTransportFilter {
 public:
  static constexpr const char* kFilterId = "PC1DynamicKey";
  static constexpr std::size_t kKeyLength = 16;

  TTransportCypherFilterDynamicKey();

  std::string Id() const override { return kFilterId; }
  std::string GetParameterValue(const std::string& name) const override;
  bool SetParameterValue(const std::string& name, const std::string& value) override;
  bool SetConfederateParameter(const std::string& name, const std::string& value) override;
  dbx::TBytes ProcessInput(const dbx::TBytes& data) override;
  dbx::TBytes ProcessOutput(const dbx::TBytes& data) override;
  std::vector<std::string> Parameters() const override;
  std::vector<std::string> UserParameters() const override;

  // kKeyLength printable ASCII characters drawn from the operating system's
  // random source. Raises rtl::EOSError when the random source fails.
  static std::string MakeKey();

 private:
  dbx::TPC1Filter FDelegateFilter;
};

// Registers the filter class under "PC1DynamicKey" once per process (later
// calls do nothing); it is unregistered when the process ends.
void RegisterTransportCypherFilter();

}  // namespace kavet
