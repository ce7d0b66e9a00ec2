#pragma once
// Checks of what the server answers before the processors read it: a
// missing stream or object, and id lists that go into SQL text. Each
// failure raises a clear error that the processor turns into its error
// envelope.

#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dbx/rest_json.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

// The stream, or rtl::Exception "<Method> returned no data".
template <class TStreamPtr>
std::istream& RequireStream(const TStreamPtr& Stream, std::string_view Method) {
  if (!Stream) throw rtl::Exception(rtl::Format("%s returned no data", std::string(Method)));
  return *Stream;
}

// The object of a JSON text in the REST form; an empty text or JSON null
// raises "<Method> returned no data".
template <class T>
std::unique_ptr<T> RequireRestObject(const std::string& Text, std::string_view Method) {
  if (rtl::Trim(Text).empty()) {
    throw rtl::Exception(rtl::Format("%s returned no data", std::string(Method)));
  }
  const json::Value value = json::Parse(Text);
  if (value.IsNull()) {
    throw rtl::Exception(rtl::Format("%s returned no data", std::string(Method)));
  }
  return dbx::TRestJson::JsonToObject<T>(value);
}

// True for a list of integers joined by commas ("12", "3,-4, 5"): the only
// form of the server's id lists that may go into a filter's SQL text.
bool IsIntegerList(std::string_view Text);

}  // namespace kavet
