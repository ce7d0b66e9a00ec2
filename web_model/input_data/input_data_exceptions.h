#pragma once
// The error of client input that a parser or one of its readers cannot read.
// The request handler answers it with status 400 and error type 1, like a
// parser that refuses the input, because the client and not the gateway is
// at fault.

#include <utility>

#include "platform/rtl/exceptions.h"

namespace kavet {

RTL_DECLARE_EXCEPTION(EWebInputDataParseException, rtl::Exception);

// Runs `read` on client input and raises what it raises as
// EWebInputDataParseException with the same message: a helper that refuses a
// value (a set above its mask, an enumeration ordinal out of range, an unknown
// document type) has then refused the client's input.
template <class TRead>
decltype(auto) ReadClientInput(TRead&& read) {
  try {
    return std::forward<TRead>(read)();
  } catch (const EWebInputDataParseException&) {
    throw;
  } catch (const rtl::Exception& e) {
    throw EWebInputDataParseException(e.Message());
  }
}

}  // namespace kavet
