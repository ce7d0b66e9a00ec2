#include "platform/web/http_bridge.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/rtl/unicode.h"

namespace web {

namespace {

using HandlerResponse = httplib::Server::HandlerResponse;

// The library reads bodies only for these methods; the others are answered
// before it would look for one.
bool ReadsBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// The library passes its own per-request object to handlers as const. Where
// the bridge must steer the library (range slicing, multipart splitting, a
// body to read) it changes that object, which is not itself const.
httplib::Request& Mutable(const httplib::Request& req) {
  return const_cast<httplib::Request&>(req);
}

// Whether the request's framing announces a body (a GET may carry one).
bool DeclaresBody(const httplib::Request& req) {
  return req.has_header("Transfer-Encoding") ||
         (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
}

// The method of a request that the library is made to read as a POST, so
// that a body it would leave unread never reaches the connection as the next
// request. Set by the pre-routing hook and taken back, on the same thread,
// by the body handler.
thread_local std::string t_method_read_as_post;

void RestoreMethod(const httplib::Request& req) {
  if (t_method_read_as_post.empty()) return;
  Mutable(req).method = std::move(t_method_read_as_post);
  t_method_read_as_post.clear();
}

// The library adds the peer's and its own address to the headers as if the
// client had sent them (appended last under their name); they are not the
// client's headers.
TNameValueList ClientHeaders(const httplib::Headers& headers) {
  static constexpr std::string_view kAdded[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR",
                                                "LOCAL_PORT"};
  TNameValueList list;
  list.reserve(headers.size());
  for (auto it = headers.begin(); it != headers.end(); ++it) {
    bool added = false;
    for (auto name : kAdded) {
      if (rtl::SameTextAscii(it->first, name) && std::next(it) == headers.upper_bound(it->first)) {
        added = true;
      }
    }
    if (!added) list.push_back({it->first, it->second});
  }
  return list;
}

bool IsFramingHeader(const std::string& name) {
  return rtl::SameTextAscii(name, "Content-Length") ||
         rtl::SameTextAscii(name, "Transfer-Encoding");
}

// Set for the answer being written on this thread when the action gave it no
// content type: the library would add "text/plain" to any body, and the
// post-routing hook takes that away again.
thread_local bool t_untyped_answer = false;

void BareStatus(httplib::Response& res, int status) {
  res.status = status;
  res.headers.clear();
  res.body.clear();
  t_untyped_answer = false;
}

void WriteResponse(const TWebResponse& response, httplib::Response& res) {
  res.status = response.StatusCode;
  for (const auto& header : response.CustomHeaders) {
    if (!IsFramingHeader(header.Name)) res.set_header(header.Name.c_str(), header.Value);
  }
  if (!response.ContentType.empty()) res.set_header("Content-Type", response.ContentType);
  res.body = response.Content;
  t_untyped_answer = !res.has_header("Content-Type");
}

class THttpBridge {
 public:
  THttpBridge(std::shared_ptr<const TWebModule> module, size_t max_request_size)
      : module_(std::move(module)), max_request_size_(max_request_size) {}

  void Serve(const httplib::Request& req, httplib::Response& res, std::string body) const {
    try {
      Mutable(req).ranges.clear();  // an action's answer is always sent whole
      TWebRequest request(req.method, req.target, ClientHeaders(req.headers), std::move(body),
                          req.remote_addr);
      TWebResponse response;
      if (module_->DispatchRequest(request, response)) {
        WriteResponse(response, res);
      } else {
        BareStatus(res, 404);
      }
    } catch (...) {
      BareStatus(res, 500);
    }
  }

  void ServeWithBody(const httplib::Request& req, httplib::Response& res,
                     const httplib::ContentReader& reader) const {
    // The request goes on, and its answer is written, as the method it was sent with.
    struct MethodAsSent {
      const httplib::Request& req;
      ~MethodAsSent() { RestoreMethod(req); }
    } method_as_sent{req};
    std::string body;
    bool too_large = false;
    // Past the limit the rest is still read, and dropped, so that the next
    // request on the connection starts where it should.
    auto receive = [&](const char* data, size_t length) {
      if (!too_large && body.size() + length <= max_request_size_) {
        body.append(data, length);
      } else if (!too_large) {
        too_large = true;
        std::string().swap(body);
      }
      return true;
    };
    bool read = false;
    try {
      read = ReadOpaque(req, reader, receive);
    } catch (...) {
      BareStatus(res, 500);
      return;
    }
    if (!read) {  // malformed or oversized per Content-Length; the library set the status
      BareStatus(res, res.status > 0 ? res.status : 400);
    } else if (too_large) {
      BareStatus(res, 413);
    } else {
      RestoreMethod(req);
      Serve(req, res, std::move(body));
    }
  }

 private:
  // Reads the body as sent. A multipart body would be split into parts by
  // the library; its content type is hidden from the library while reading.
  static bool ReadOpaque(const httplib::Request& req, const httplib::ContentReader& reader,
                         const httplib::ContentReceiver& receive) {
    if (!req.is_multipart_form_data()) return reader(receive);
    auto& header = Mutable(req).headers.equal_range("Content-Type").first->second;
    std::string saved = std::exchange(header, "application/octet-stream");
    struct Restore {
      std::string& header;
      std::string& saved;
      ~Restore() { header.swap(saved); }
    } restore{header, saved};
    return reader(receive);
  }

  std::shared_ptr<const TWebModule> module_;
  size_t max_request_size_;
};

}  // namespace

void InstallHttpBridge(httplib::Server& server, std::shared_ptr<const TWebModule> module,
                       size_t max_request_size) {
  auto bridge = std::make_shared<const THttpBridge>(std::move(module), max_request_size);
  server.set_payload_max_length(max_request_size);

  // Methods without a body are served here, before the library's own routing
  // (which would answer OPTIONS, CONNECT and TRACE itself). One that comes
  // with a body anyway goes the way of a POST, whose body the library reads.
  server.set_pre_routing_handler([bridge](const httplib::Request& req, httplib::Response& res) {
    t_method_read_as_post.clear();
    if (ReadsBody(req.method)) return HandlerResponse::Unhandled;
    if (DeclaresBody(req)) {
      // Read (and size-checked) like any other body, then served as sent.
      t_method_read_as_post = std::exchange(Mutable(req).method, "POST");
      return HandlerResponse::Unhandled;
    }
    bridge->Serve(req, res, std::string());
    return HandlerResponse::Handled;
  });
  // "[\s\S]*" rather than ".*": a decoded path may hold a line break.
  const char* any_path = R"([\s\S]*)";
  auto with_body = [bridge](const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& reader) {
    bridge->ServeWithBody(req, res, reader);
  };
  server.Post(any_path, with_body);
  server.Put(any_path, with_body);
  server.Patch(any_path, with_body);
  server.Delete(any_path, with_body);

  server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    if (t_untyped_answer) res.headers.erase("Content-Type");
    t_untyped_answer = false;
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                  std::exception_ptr) { BareStatus(res, 500); });
}

}  // namespace web
