#pragma once
// What every typed client of a connection takes and releases its commands
// through: the connection's server-methods client.

#include <memory>
#include <string>

#include "appserver_client/call_layer/dbx_command_ex.h"

namespace kavet {

class IServerMethodsClientCommon {
 public:
  virtual ~IServerMethodsClientCommon() = default;
  // Refuses a lost connection (TKavetClientConnectionException), takes the
  // method's cached command, enters the connection's guard and records the
  // pending call under LogName (the method name when empty).
  virtual std::shared_ptr<IDbxCommandEx> CheckCommand(const std::string& MethodName,
                                                      bool Background,
                                                      const std::string& LogName) = 0;
  // Ends the call: clears the pending record and leaves the guard.
  virtual void ReleaseCommand(const std::shared_ptr<IDbxCommandEx>& Command) = 0;
  // The DBX layer keeps ownership of the values it returns (true).
  virtual bool GetInstanceOwner() = 0;
};

}  // namespace kavet
