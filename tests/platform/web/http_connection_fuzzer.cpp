// What a client can send on a connection, byte for byte: the request reader
// (framing, limits, chunks, compressed bodies), the bridge to a web module
// and the writing of its answers. The bytes arrive in pieces whose sizes the
// input's first byte chooses, as a network would cut them. Nothing may crash,
// hang, grow past the limits or answer out of turn, and the requests read,
// and a refusal after them, are the same as when the bytes arrive in one
// piece. (A refusal's status may differ: a request past two limits at once,
// a chunk size line too long for its own limit and declaring a chunk past
// the body's, shows the one the cut lets the reader see first.)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/web/http_bridge.h"
#include "platform/web/http_request_reader.h"
#include "platform/web/web_module.h"

namespace {

// Answers as the gateway's actions do: typed, untyped, raising, refusing.
const web::TWebModule& Module() {
  static const web::TWebModule* module = [] {
    auto* built = new web::TWebModule();
    built->SetRefusalProc([](int status, const std::string& message, web::TWebResponse& response) {
      response.StatusCode = status;
      response.Content = message;
    });
    built->AddAction({"default", "/", web::TMethodType::mtAny, true,
                      [](const web::TWebModule&, const web::TWebRequest&,
                         web::TWebResponse& response, bool&) { response.StatusCode = 400; }});
    built->AddAction({"echo", "/echo*", web::TMethodType::mtAny, false,
                      [](const web::TWebModule&, const web::TWebRequest& request,
                         web::TWebResponse& response, bool&) {
                        response.ContentType = "application/json";
                        response.Content = request.Content() + request.PathInfo();
                        for (const auto& field : request.QueryFields()) {
                          response.SetCustomHeader(field.Name, field.Value);
                        }
                      }});
    built->AddAction({"throws", "/throws", web::TMethodType::mtAny, false,
                      [](const web::TWebModule&, const web::TWebRequest&, web::TWebResponse&,
                         bool&) { throw rtl::Exception("boom"); }});
    return built;
  }();
  return *module;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

web::THttpLimits FuzzLimits() {
  web::THttpLimits limits;
  limits.MaxHeaderBytes = 2048;
  limits.MaxHeaderCount = 20;
  limits.MaxTargetLength = 512;
  limits.MaxChunkLineBytes = 256;
  limits.MaxBodySize = 16 * 1024;
  return limits;
}

// Reads `input` arriving in pieces of `piece` bytes, serving each request;
// returns what was read, one line per request, and "refused" at the end when
// the reader refused.
std::string ReadAll(std::string_view input, size_t piece) {
  const web::THttpLimits limits = FuzzLimits();
  web::THttpRequestReader reader(limits);
  std::string read;
  std::string pending;  // received, not yet used by the reader
  while (!input.empty() || !pending.empty()) {
    const size_t take = std::min(piece, input.size());
    pending.append(input.substr(0, take));
    input.remove_prefix(take);
    const size_t used = reader.Read(pending);
    Check(used <= pending.size());
    pending.erase(0, used);
    switch (reader.State()) {
      case web::THttpRequestReader::TState::Complete: {
        web::TParsedRequest request = reader.TakeRequest();
        Check(request.Body.size() <= limits.MaxBodySize);
        Check(request.Target.size() <= limits.MaxTargetLength);
        Check(request.Headers.size() <= limits.MaxHeaderCount);
        read += request.Method + " " + request.Target + " " + std::to_string(request.Version);
        for (const auto& header : request.Headers) read += " " + header.Name + ":" + header.Value;
        read += " body " + request.Body + "\n";
        web::THttpAnswer answer =
            web::ServeHttpRequest(Module(), std::move(request), "127.0.0.1", true);
        Check(answer.Bytes.compare(0, 9, "HTTP/1.1 ") == 0);
        if (!answer.KeepAlive) return read;
        reader.Reset();
        break;
      }
      case web::THttpRequestReader::TState::Refused:
        Check(reader.RefusalStatus() >= 400 && reader.RefusalStatus() < 600);
        return read + "refused\n";
      case web::THttpRequestReader::TState::NeedMore:
        // What the reader has left unused stays within its limits.
        Check(pending.size() <= reader.MaxHeldBytes());
        if (input.empty()) return read;
        break;
    }
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 64;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  Check(ReadAll(input, piece) == ReadAll(input, input.size() + 1));
  return 0;
}
