/*
 * Turns a request as received into the UTF-8 fields the web module reads. The constructor cleans
 * the headers, splits and decodes the target, then looks up Content-Type among the cleaned headers
 * for the charset. The body stays undecoded until Content() is first called, which keeps the text
 * for later calls.
 */
#include "platform/web/web_request.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/rtl/unicode.h"
#include "platform/web/charset.h"
#include "platform/web/url_encoding.h"

namespace web {

// method_type_ reads the member method_, since the parameter has been moved from by then. This
// relies on method_ being declared first.
TWebRequest::TWebRequest(std::string method, std::string_view target, TNameValueList headers,
                         std::string raw_content, std::string remote_addr)
    : method_(std::move(method)),
      method_type_(MethodTypeFromName(method_)),
      headers_(std::move(headers)),
      raw_content_(std::move(raw_content)),
      remote_addr_(std::move(remote_addr)) {
  // Everything downstream is UTF-8 text; a header's stray bytes become U+FFFD.
  for (auto& header : headers_) {
    header.Name = ValidUtf8(std::move(header.Name));
    header.Value = ValidUtf8(std::move(header.Value));
  }
  size_t question = target.find('?');
  // Without a '?', substr(0, npos) takes the whole target. "/a+b?x=1" gives the path "/a+b" and
  // the query "x=1".
  path_info_ = UrlDecode(target.substr(0, question), false);
  folded_path_info_ = FoldForMatching(path_info_);
  if (question != std::string_view::npos) {
    query_ = std::string(target.substr(question + 1));
    query_fields_ = ParseQueryFields(query_);
  }
  TContentTypeParts parts = SplitContentType(GetFieldByName("Content-Type"));
  content_type_ = std::move(parts.ContentType);
  charset_ = std::move(parts.Charset);
  charset_known_ = IsCharsetKnown(charset_);
}

const std::string& TWebRequest::Content() const {
  if (!content_decoded_) {
    std::optional<std::string> decoded;
    if (charset_known_) decoded = DecodeCharset(raw_content_, charset_);
    // Decoding can fail for a known charset too; the bytes are then read as UTF-8 while
    // CharsetKnown() stays true.
    content_ = decoded ? std::move(*decoded) : ValidUtf8(raw_content_);
    content_decoded_ = true;
  }
  return content_;
}

size_t TWebRequest::BodyBytesHeld() const {
  return std::max(raw_content_.size(), content_decoded_ ? content_.size() : 0);
}

std::string TWebRequest::GetFieldByName(std::string_view name) const {
  for (const auto& header : headers_) {
    if (rtl::SameTextAscii(header.Name, name)) return header.Value;
  }
  return {};
}

}  // namespace web
