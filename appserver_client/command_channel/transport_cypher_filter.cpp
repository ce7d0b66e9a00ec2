/*
 * Wraps a PC1 cipher filter that receives a newly made key whenever an instance is constructed,
 * and registers the wrapper with the transport filter factory. The delegate holds all the state;
 * the parameter and data methods only pass their arguments on to it. Registration happens at most
 * once, and its undoing is tied to the destruction of a static object.
 */
#include "appserver_client/command_channel/transport_cypher_filter.h"

#include <mutex>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

struct TFilterRegistration {
  ~TFilterRegistration() {
    dbx::TTransportFilterFactory::UnregisterFilter(TTransportCypherFilterDynamicKey::kFilterId);
  }
};

}  // namespace

std::string TTransportCypherFilterDynamicKey::MakeKey() {
  // Printable characters only: a control character in the key would break the
  // text form in which filter parameters are exchanged.
  return dbx::RandomPrintableKey(kKeyLength);
}

TTransportCypherFilterDynamicKey::TTransportCypherFilterDynamicKey() {
  // Set in the constructor, so no caller can read parameters or process data before the delegate
  // has been given this instance's key.
  FDelegateFilter.SetParameterValue(dbx::kPC1KeyParameter, MakeKey());
}

std::string TTransportCypherFilterDynamicKey::GetParameterValue(const std::string& name) const {
  return FDelegateFilter.GetParameterValue(name);
}

bool TTransportCypherFilterDynamicKey::SetParameterValue(const std::string& name,
                                                         const std::string& value) {
  return FDelegateFilter.SetParameterValue(name, value);
}

bool TTransportCypherFilterDynamicKey::SetConfederateParameter(const std::string& name,
                                                               const std::string& value) {
  return FDelegateFilter.SetConfederateParameter(name, value);
}

dbx::TBytes TTransportCypherFilterDynamicKey::ProcessInput(const dbx::TBytes& data) {
  return FDelegateFilter.ProcessInput(data);
}

dbx::TBytes TTransportCypherFilterDynamicKey::ProcessOutput(const dbx::TBytes& data) {
  return FDelegateFilter.ProcessOutput(data);
}

std::vector<std::string> TTransportCypherFilterDynamicKey::Parameters() const {
  return FDelegateFilter.Parameters();
}

std::vector<std::string> TTransportCypherFilterDynamicKey::UserParameters() const {
  return FDelegateFilter.UserParameters();
}

void RegisterTransportCypherFilter() {
  static std::once_flag once;
  // Concurrent first callers wait here until the one running the registration has finished.
  std::call_once(once, [] {
    // The registration object is made only on success, so process end does not unregister a filter
    // that this call did not register.
    if (dbx::TTransportFilterFactory::RegisterFilter<TTransportCypherFilterDynamicKey>(
            TTransportCypherFilterDynamicKey::kFilterId)) {
      // Made after the factory's registry, so it is destroyed before it.
      static TFilterRegistration registration;
    }
  });
}

}  // namespace kavet
