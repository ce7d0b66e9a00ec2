#include "appserver_client/command_channel/transport_cypher_filter.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

namespace {

constexpr unsigned kFirstCode = 32;
constexpr unsigned kCodeCount = 254 - 32 + 1;
// Bytes at or above this are drawn again, so that every code is equally likely.
constexpr unsigned kAcceptBelow = 256 - 256 % kCodeCount;

struct TFilterRegistration {
  ~TFilterRegistration() {
    dbx::TTransportFilterFactory::UnregisterFilter(TTransportCypherFilterDynamicKey::kFilterId);
  }
};

}  // namespace

std::string TTransportCypherFilterDynamicKey::MakeKey() {
  std::string key;
  key.reserve(kKeyLength);
  unsigned char buffer[32];
  while (key.size() < kKeyLength) {
    ssize_t got = getrandom(buffer, sizeof(buffer), 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw rtl::EOSError(rtl::Format("getrandom failed: %s", std::strerror(errno)));
    }
    for (ssize_t i = 0; i < got && key.size() < kKeyLength; ++i) {
      if (buffer[i] < kAcceptBelow) {
        key.push_back(static_cast<char>(kFirstCode + buffer[i] % kCodeCount));
      }
    }
  }
  return key;
}

TTransportCypherFilterDynamicKey::TTransportCypherFilterDynamicKey() {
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
  std::call_once(once, [] {
    if (dbx::TTransportFilterFactory::RegisterFilter<TTransportCypherFilterDynamicKey>(
            TTransportCypherFilterDynamicKey::kFilterId)) {
      // Made after the factory's registry, so it is destroyed before it.
      static TFilterRegistration registration;
    }
  });
}

}  // namespace kavet
