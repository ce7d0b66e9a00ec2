#pragma once
// Transport filters: transformations of the bytes of each direction of a
// connection (after the handshake), negotiated when the connection opens.
//
// The server names the filters it wants in its Welcome frame; the client
// makes one instance of each from the process-wide factory, and sends each
// instance's parameters (Parameters()) to the server, which makes its own
// instances and hands them those values through SetConfederateParameter.
// Parameter values cross the wire sealed with a key agreed for that
// connection alone, so a filter key is never readable in a capture.
// Outgoing bytes pass the filters in list order, incoming bytes in reverse.
// A filter instance serves one connection: it may keep state from byte to
// byte (stream ciphers do).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbx/dbx_value.h"

namespace dbx {

class TTransportFilter {
 public:
  virtual ~TTransportFilter() = default;

  virtual std::string Id() const = 0;
  // Bytes that arrived, in order; the result is what the layer above reads.
  virtual TBytes ProcessInput(const TBytes& data) = 0;
  // Bytes to send, in order; the result is what goes on the wire.
  virtual TBytes ProcessOutput(const TBytes& data) = 0;

  // Parameters by name; an unknown name reads empty and is refused on write
  // (false).
  virtual std::string GetParameterValue(const std::string& name) const { return {}; }
  virtual bool SetParameterValue(const std::string& name, const std::string& value) {
    return false;
  }
  // A parameter of the instance at the other end of the connection.
  virtual bool SetConfederateParameter(const std::string& name, const std::string& value) {
    return SetParameterValue(name, value);
  }
  // The parameters sent to the other end in the handshake.
  virtual std::vector<std::string> Parameters() const { return {}; }
  // The parameters a user may set.
  virtual std::vector<std::string> UserParameters() const { return {}; }
};

// The process-wide registry of filter classes by id. Registering an id again
// replaces nothing and answers false.
class TTransportFilterFactory {
 public:
  using TCreate = std::function<std::unique_ptr<TTransportFilter>()>;

  static bool RegisterFilter(const std::string& id, TCreate create);
  template <typename F>
  static bool RegisterFilter(const std::string& id) {
    return RegisterFilter(id, [] { return std::make_unique<F>(); });
  }
  static bool UnregisterFilter(const std::string& id);
  static bool IsRegistered(const std::string& id);
  // nullptr when no filter of that id is registered.
  static std::unique_ptr<TTransportFilter> CreateFilter(const std::string& id);
  static std::vector<std::string> RegisteredIds();
};

}  // namespace dbx
