// Feeds arbitrary bytes to the frame decoder, as a peer's stream would
// arrive: in pieces, optionally through the PC1 filter first, with every
// decoded frame's parameters decoded as a call or a result would be.

#include <cstddef>
#include <cstdint>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/pc1_filter.h"
#include "platform/dbx/wire_frame.h"
#include "platform/dbx/wire_params.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  const bool filtered = (data[0] & 1) != 0;
  const std::size_t piece = 1 + data[1] % 64;
  data += 2;
  size -= 2;

  dbx::TPC1Filter filter;
  filter.SetConfederateParameter("Key", "0123456789abcdef");
  dbx::TFrameDecoder decoder(1 << 20);
  try {
    for (std::size_t at = 0; at < size; at += piece) {
      dbx::TBytes bytes(data + at, data + std::min(size, at + piece));
      if (filtered) {
        bytes = filter.ProcessInput(bytes);
      }
      decoder.Feed(bytes);
      while (auto frame = decoder.Next()) {
        const json::Value* params = frame->Header.GetValue("params");
        if (params == nullptr || !params->IsArray()) {
          continue;
        }
        for (const json::Value& item : params->Elements()) {
          dbx::TDBXValue value;
          try {
            dbx::DecodeValue(item, frame->Tail, value);
          } catch (const dbx::EDBXProtocolError&) {
          }
        }
      }
    }
  } catch (const dbx::EDBXProtocolError&) {
    // Refused cleanly: what a peer's malformed stream must come to.
  }
  return 0;
}
