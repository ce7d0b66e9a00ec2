#pragma once
// Exceptions of the server-method call layer.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace kavet {

// A call prepared on a connection that is marked lost, a call during which
// the connection was lost (also by its timeout), or a connection manager
// asked for a client or hub it does not have.
RTL_DECLARE_EXCEPTION(TKavetClientConnectionException, rtl::Exception);

// The text of the lost-connection error.
inline constexpr const char* kLostConnectionMessage = "CheckCommand: връзката е прекъсната!";

// An operation that cannot be done on what it was given (a stream copy that
// failed): the runtime's class, so that code seeing the helpers' name too
// compiles and catches one type.
using rtl::EInvalidOpException;

// Raises rtl::EArgumentNilException "Specified argument cannot be nil: <Name>".
[[noreturn]] inline void RaiseArgumentNil(const char* Name) {
  throw rtl::EArgumentNilException(rtl::Format("Specified argument cannot be nil: %s", Name));
}

}  // namespace kavet
