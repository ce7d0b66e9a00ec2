#pragma once
// The wire signature of every server method the gateway's clients call,
// declared once, and the generic handler that answers any of them from its
// signature: it checks what arrived (count and wire type of each position)
// and writes each out, var and result position with the neutral value of
// its type. Methods with real behaviour register their own handlers after
// these and replace them.
//
// Signature text: one token per position, in wire order; a token is a type
// letter after an optional mode.
//   types: i int32, I int64, w uint16, b uint8, B boolean, f double,
//          d datetime, s string, S stream, o marshalled object (or null)
//   modes: (none) in, > out sent neutral, >0 out sent as null,
//          >~ out not sent (anything may arrive), & var (sent and read back)
// The result is a type letter ("" for none); ">" before it marks a result
// whose position is also sent, neutral.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/appserver-sim/sim_method_table.h"

namespace appserver_sim {

struct TSimSignature {
  const char* CommandText;
  const char* Params;
  const char* Result;
};

// Every signature, in the order the clients declare their operations.
const std::vector<TSimSignature>& SimSignatures();
std::optional<TSimSignature> FindSimSignature(std::string_view CommandText);

// One position of a signature, parsed.
struct TSimPosition {
  char Type = 0;
  enum class TMode { In, Out, OutNull, OutNotSent, Var } Mode = TMode::In;
};
// Raises rtl::Exception on a malformed signature.
std::vector<TSimPosition> ParseSimSignature(std::string_view Params);

// Checks the call against its signature; raises rtl::Exception naming the
// method and the position when it does not fit.
void CheckSimCall(const TSimSignature& Signature, const dbx::TServerCall& Call);

// The generic handler of every signed method.
std::vector<TSimMethod> SignatureMethods();

}  // namespace appserver_sim
