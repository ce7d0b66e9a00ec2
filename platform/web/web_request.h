#pragma once
// The request as the web module and its actions see it: the method, the path
// info without the query, the query fields in the order of the query string,
// the headers by case-insensitive name, the content type with its charset kept
// apart, and the body both as sent and decoded to text.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/web/method_type.h"
#include "platform/web/name_value.h"
#include "platform/web/path_pattern.h"

namespace web {

class TWebRequest {
 public:
  // `target` is the request target as sent ("/path?query", no fragment);
  // `headers` in the order received; `raw_content` the body's bytes.
  TWebRequest(std::string method, std::string_view target, TNameValueList headers,
              std::string raw_content, std::string remote_addr = {});

  TMethodType MethodType() const { return method_type_; }
  const std::string& Method() const { return method_; }
  // Percent-decoded path, without the query ('+' stays '+').
  const std::string& PathInfo() const { return path_info_; }
  // The path folded for matching against action patterns.
  const TFoldedText& FoldedPathInfo() const { return folded_path_info_; }
  // The query string as sent, without the '?'.
  const std::string& Query() const { return query_; }
  // Decoded query fields ('+' as space), in query-string order, repeats kept.
  const TNameValueList& QueryFields() const { return query_fields_; }

  // The first header of that name, compared without regard to case; empty
  // when the request has none. Values are UTF-8 (stray bytes become U+FFFD).
  std::string GetFieldByName(std::string_view name) const;
  const TNameValueList& Headers() const { return headers_; }

  // The content type without its "charset" parameter, and that charset.
  const std::string& ContentType() const { return content_type_; }
  const std::string& ContentCharset() const { return charset_; }
  // The body decoded by its charset (UTF-8 when none is given). A body in a
  // charset the system does not know is read as UTF-8 here, and CharsetKnown()
  // says so. Decoded when first asked, on that thread: a large body is never
  // read by the thread that only routes the request. A request is served by
  // one thread at a time.
  const std::string& Content() const;
  bool CharsetKnown() const { return charset_known_; }
  // The body's bytes as sent.
  const std::string& RawContent() const { return raw_content_; }
  // Bytes the body takes here: as sent, or decoded once it has been.
  size_t BodyBytesHeld() const;

  const std::string& RemoteAddr() const { return remote_addr_; }
  std::string UserAgent() const { return GetFieldByName("User-Agent"); }

 private:
  std::string method_;
  TMethodType method_type_;
  std::string path_info_;
  TFoldedText folded_path_info_;
  std::string query_;
  TNameValueList query_fields_;
  TNameValueList headers_;
  std::string content_type_;
  std::string charset_;
  std::string raw_content_;
  mutable std::string content_;
  mutable bool content_decoded_ = false;
  bool charset_known_ = true;
  std::string remote_addr_;
};

}  // namespace web
