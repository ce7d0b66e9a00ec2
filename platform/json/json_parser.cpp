#include "platform/json/json_parser.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace json {

namespace {

// Builds the value from the reader's events. Containers under construction
// sit on an explicit stack, so neither reading nor building recurses.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
 public:
  bool Null() { return Put(Value()); }
  bool Bool(bool b) { return Put(Value(b)); }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    return Put(Value::FromNumberText(std::string_view(text, length)));
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    return Put(Value(std::string(text, length)));
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    stack_.back().key.assign(text, length);
    return true;
  }
  bool StartObject() { return Open(Value::NewObject()); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() { return Open(Value::NewArray()); }
  bool EndArray(rapidjson::SizeType) { return Close(); }

  bool TooDeep() const { return too_deep_; }
  Value TakeRoot() { return std::move(root_); }

 private:
  struct Frame {
    Value container;
    std::string key;  // the name of the member being read, in objects
  };

  bool Open(Value container) {
    if (stack_.size() >= kMaxDepth) {
      too_deep_ = true;
      return false;
    }
    stack_.push_back(Frame{std::move(container), {}});
    return true;
  }

  bool Close() {
    Value done = std::move(stack_.back().container);
    stack_.pop_back();
    return Put(std::move(done));
  }

  bool Put(Value value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Frame& frame = stack_.back();
    if (frame.container.IsArray()) {
      frame.container.Elements().push_back(std::move(value));
    } else {
      frame.container.GetMembers().push_back(Member{std::move(frame.key), std::move(value)});
    }
    return true;
  }

  std::vector<Frame> stack_;
  Value root_;
  bool too_deep_ = false;
};

constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// The value, or the reason and offset of the failure.
struct Outcome {
  std::optional<Value> value;
  std::string error;
};

Outcome Read(std::string_view text) {
  Builder builder;
  rapidjson::Reader reader;
  rapidjson::MemoryStream stream(text.data(), text.size());
  const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
  if (result.IsError()) {
    const char* reason = builder.TooDeep() ? "Nesting is deeper than 512 levels."
                                           : rapidjson::GetParseError_En(result.Code());
    return {std::nullopt, rtl::Format("Invalid JSON at offset %d: %s", result.Offset(), reason)};
  }
  // The stream ends at a NUL byte as it ends at the end of the text; bytes
  // after such a NUL would otherwise pass unseen.
  if (stream.Tell() != text.size()) {
    return {std::nullopt,
            rtl::Format("Invalid JSON at offset %d: Unexpected character after the value.",
                        stream.Tell())};
  }
  return {builder.TakeRoot(), {}};
}

}  // namespace

Value Parse(std::string_view text) {
  Outcome outcome = Read(text);
  if (!outcome.value) {
    throw rtl::EJSONParseException(std::move(outcome.error));
  }
  return std::move(*outcome.value);
}

std::optional<Value> TryParse(std::string_view text) { return Read(text).value; }

bool IsWellFormed(std::string_view text) {
  rapidjson::BaseReaderHandler<> ignore;
  rapidjson::Reader reader;
  rapidjson::MemoryStream stream(text.data(), text.size());
  // A NUL byte ends the stream as the end of the text does (see Read).
  return !reader.Parse<kFlags>(stream, ignore).IsError() && stream.Tell() == text.size();
}

}  // namespace json
