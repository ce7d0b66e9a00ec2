// Feeds arbitrary bytes to the frame decoder, as a peer's stream would
// arrive: in pieces, optionally through the PC1 filter first, with every
// decoded Call or Result frame's parameters decoded as the server or the
// client would. Run it with -rss_limit_mb: a frame must never decode to much
// more memory than it takes on the wire.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/pc1_filter.h"
#include "platform/dbx/wire_frame.h"
#include "platform/dbx/wire_params.h"

namespace {

std::size_t StreamBytes(const dbx::TDBXValue& value) {
  if (value.GetDataType() != dbx::TDBXDataType::Stream) {
    return 0;
  }
  const dbx::TBytes* bytes = value.GetStreamBytes();
  return bytes == nullptr ? 0 : bytes->size();
}

// The decoded streams must fit in the tail they came from.
void CheckNoCopies(std::size_t decoded, const dbx::TFrame& frame) {
  if (decoded > frame.Tail.size()) {
    std::abort();
  }
}

}  // namespace

// The memory limit travels with the fuzzer, after whatever the command line
// says: a decoded frame of at most 1 MiB has no business near it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  static char limit[] = "-rss_limit_mb=512";
  args.assign(*argv, *argv + *argc);
  args.push_back(limit);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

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
        try {
          std::size_t decoded = 0;
          if (frame->Kind == dbx::TFrameKind::Call) {
            dbx::TDBXParameterList parameters = dbx::DecodeCallParameters(*frame);
            for (std::size_t i = 0; i < parameters.Count(); ++i) {
              decoded += StreamBytes(parameters.At(i));
            }
          } else {
            // Any frame's header read as a result, so that the fuzzer need
            // not find the kind byte first.
            for (const auto& [index, value] : dbx::DecodeResultParameters(*frame).Written) {
              decoded += StreamBytes(value);
            }
          }
          CheckNoCopies(decoded, *frame);
        } catch (const dbx::EDBXProtocolError&) {
        }
      }
    }
  } catch (const dbx::EDBXProtocolError&) {
    // Refused cleanly: what a peer's malformed stream must come to.
  }
  return 0;
}
