#pragma once
// The exceptions of the application-server client layer. Every one carries a
// message meant for a log line; a server's own error text arrives unchanged
// as the message of a TDBXError.

#include "platform/rtl/exceptions.h"

namespace dbx {

// The macro inherits the base's constructors by its unqualified name.
using rtl::EDatabaseError;
using rtl::Exception;

// An error reported by the server for one call (its text as sent), or any
// other failure of a command.
RTL_DECLARE_EXCEPTION(TDBXError, EDatabaseError);
// The connection could not be opened (refused, unreachable, timed out,
// handshake refused).
RTL_DECLARE_EXCEPTION(EDBXConnectError, TDBXError);
// The connection is closed or was lost while a call ran.
RTL_DECLARE_EXCEPTION(EDBXConnectionClosed, TDBXError);
// No answer within the time limit; the connection is closed, since the
// answer could still arrive and put the stream out of step.
RTL_DECLARE_EXCEPTION(EDBXTimeout, EDBXConnectionClosed);
// A frame or handshake that breaks the wire protocol; the connection that
// carried it is closed.
RTL_DECLARE_EXCEPTION(EDBXProtocolError, TDBXError);
// Marshalling or unmarshalling of an object failed (unknown wire id,
// mismatched field, value that has no JSON form).
RTL_DECLARE_EXCEPTION(EConversionError, Exception);

}  // namespace dbx
