#include "platform/json/json_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace json {

namespace detail {

// Writes through a raw pointer into a list of blocks: a small one inside the
// object first, then blocks on the heap that double up to 1 MiB. Nothing is
// ever copied while growing, and Finish copies the blocks once into the
// target, sized to fit. Writing N bytes thus holds at most about 2N (the
// blocks and the result), and the result keeps no spare capacity (a caller
// that keeps the text, such as a request log line, keeps only its size).
class Buffer {
 public:
  explicit Buffer(std::string& out) : out_(out) {}
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  // A pointer with room for `n` bytes; Commit it when written.
  char* Room(size_t n) {
    if (static_cast<size_t>(end_ - pos_) < n) {
      NewBlock(n);
    }
    return pos_;
  }
  void Commit(char* end) { pos_ = end; }

  void Put(std::string_view text) {
    char* p = Room(text.size());
    std::memcpy(p, text.data(), text.size());
    Commit(p + text.size());
  }
  void Put(char c) {
    char* p = Room(1);
    *p = c;
    Commit(p + 1);
  }

  // Appends everything written to the target. Until then the target is
  // untouched, so a write that raises leaves it as it was.
  void Finish() {
    const size_t last = static_cast<size_t>(pos_ - start_);
    size_t total = last;
    for (const Block& block : blocks_) total += block.used;
    if (out_.capacity() - out_.size() < total && out_.size() <= total) {
      // reserve() of a longer string may double its capacity; a fresh
      // string of the exact size does not. A piece shorter than the text
      // already there is appended as std::string grows, so that many small
      // writes into one text stay linear.
      std::string result;
      result.reserve(out_.size() + total);
      result.append(out_);
      out_ = std::move(result);
    }
    if (blocks_.empty()) {
      out_.append(start_, last);
      return;
    }
    out_.append(first_, blocks_.front().used);
    for (size_t i = 1; i < blocks_.size(); ++i) {
      out_.append(blocks_[i].data.get(), blocks_[i].used);
    }
    out_.append(start_, last);
  }

 private:
  static constexpr size_t kFirstHeapBlock = 16 * 1024;
  static constexpr size_t kLargestBlock = 1024 * 1024;

  struct Block {
    std::unique_ptr<char[]> data;  // empty for the first, inline block
    size_t used = 0;
  };

  void NewBlock(size_t n) {
    blocks_.push_back({std::move(current_), static_cast<size_t>(pos_ - start_)});
    const size_t size = std::max(n, next_size_);
    next_size_ = std::min(next_size_ * 2, kLargestBlock);
    // Not zero-filled: pages that are never written are never touched.
    current_ = std::make_unique_for_overwrite<char[]>(size);
    start_ = pos_ = current_.get();
    end_ = start_ + size;
  }

  std::string& out_;
  char first_[4096];
  std::vector<Block> blocks_;
  std::unique_ptr<char[]> current_;
  char* start_ = first_;
  char* pos_ = first_;
  char* end_ = first_ + sizeof first_;
  size_t next_size_ = kFirstHeapBlock;
};

}  // namespace detail

namespace {

using detail::Buffer;

// What a byte below 128 becomes inside a string: 0 = itself, 'u' = \u00XX,
// any other letter = a backslash and that letter.
using EscapeTable = std::array<char, 128>;

constexpr EscapeTable MakeEscapeTable(bool escape_slash) {
  EscapeTable table{};
  for (int c = 0; c < 32; ++c) {
    table[c] = 'u';
  }
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  if (escape_slash) {
    table['/'] = '/';
  }
  return table;
}

constexpr EscapeTable kAsciiEscapes = MakeEscapeTable(true);
constexpr EscapeTable kTextEscapes = MakeEscapeTable(false);

// Two upper-case hex digits per byte value.
constexpr std::array<std::array<char, 2>, 256> MakeHexPairs() {
  constexpr char digits[] = "0123456789ABCDEF";
  std::array<std::array<char, 2>, 256> pairs{};
  for (int i = 0; i < 256; ++i) {
    pairs[i] = {digits[i >> 4], digits[i & 15]};
  }
  return pairs;
}

constexpr auto kHexPairs = MakeHexPairs();

// The worst growth of a string: one byte becomes six ("\u001F", or an invalid
// byte as "\uFFFD").
constexpr size_t kMaxGrowth = 6;
// Strings are escaped in pieces of this many input bytes, so that the room
// asked for ahead stays small whatever the length of the string.
constexpr size_t kPiece = 512;
// A sequence that starts in a piece may end up to three bytes after it and
// write two escapes (12 bytes) for its four.
constexpr size_t kSequenceSlack = 16;

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at `s` (2 to 4), with its code
// point; 0 when the bytes there are not one (overlong forms, surrogates,
// values past U+10FFFF, truncated sequences).
inline size_t DecodeSequence(const unsigned char* s, const unsigned char* end,
                             char32_t& code_point) noexcept {
  const unsigned char lead = s[0];
  const size_t left = static_cast<size_t>(end - s);
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (left >= 2 && IsContinuation(s[1])) {
      code_point = (char32_t(lead & 0x1F) << 6) | (s[1] & 0x3F);
      return 2;
    }
    return 0;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !IsContinuation(s[1]) || !IsContinuation(s[2])) {
      return 0;
    }
    if ((lead == 0xE0 && s[1] < 0xA0) || (lead == 0xED && s[1] >= 0xA0)) {
      return 0;  // overlong, or a surrogate
    }
    code_point = (char32_t(lead & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !IsContinuation(s[1]) || !IsContinuation(s[2]) || !IsContinuation(s[3])) {
      return 0;
    }
    if ((lead == 0xF0 && s[1] < 0x90) || (lead == 0xF4 && s[1] >= 0x90)) {
      return 0;  // overlong, or past U+10FFFF
    }
    code_point = (char32_t(lead & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) |
                 (char32_t(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    return 4;
  }
  return 0;
}

inline char* PutUnit(char* p, unsigned unit) noexcept {
  p[0] = '\\';
  p[1] = 'u';
  std::memcpy(p + 2, kHexPairs[(unit >> 8) & 0xFF].data(), 2);
  std::memcpy(p + 4, kHexPairs[unit & 0xFF].data(), 2);
  return p + 6;
}

inline char* PutAsciiByte(char* p, unsigned char c, const EscapeTable& table) noexcept {
  const char escape = table[c];
  if (escape == 0) {
    *p = static_cast<char>(c);
    return p + 1;
  }
  if (escape == 'u') {
    return PutUnit(p, c);
  }
  p[0] = '\\';
  p[1] = escape;
  return p + 2;
}

// One string with its quotes. With kAsciiOutput everything past 127 leaves as
// UTF-16 escapes (the envelope's form); without, well-formed UTF-8 passes as
// it is (the log's form). Invalid bytes become U+FFFD either way.
template <bool kAsciiOutput>
void PutString(std::string_view text, Buffer& buffer) {
  const EscapeTable& table = kAsciiOutput ? kAsciiEscapes : kTextEscapes;
  auto s = reinterpret_cast<const unsigned char*>(text.data());
  const auto end = s + text.size();
  buffer.Put('"');
  while (s < end) {
    const auto piece_end = s + std::min<size_t>(static_cast<size_t>(end - s), kPiece);
    char* p = buffer.Room(static_cast<size_t>(piece_end - s) * kMaxGrowth + kSequenceSlack);
    while (s < piece_end) {
      const unsigned char c = *s;
      if (c < 0x80) {
        p = PutAsciiByte(p, c, table);
        ++s;
        continue;
      }
      // Two-byte sequences (Cyrillic among them) are the common case.
      if (c >= 0xC2 && c <= 0xDF && s + 1 < end && IsContinuation(s[1])) {
        if constexpr (kAsciiOutput) {
          p = PutUnit(p, (unsigned(c & 0x1F) << 6) | (s[1] & 0x3F));
        } else {
          p[0] = static_cast<char>(c);
          p[1] = static_cast<char>(s[1]);
          p += 2;
        }
        s += 2;
        continue;
      }
      char32_t code_point = 0;
      const size_t length = DecodeSequence(s, end, code_point);
      if (length == 0) {
        if constexpr (kAsciiOutput) {
          p = PutUnit(p, 0xFFFD);
        } else {
          std::memcpy(p, "\xEF\xBF\xBD", 3);  // U+FFFD
          p += 3;
        }
        ++s;
        continue;
      }
      if constexpr (kAsciiOutput) {
        if (code_point >= 0x10000) {
          code_point -= 0x10000;
          p = PutUnit(p, 0xD800 + (code_point >> 10));
          p = PutUnit(p, 0xDC00 + (code_point & 0x3FF));
        } else {
          p = PutUnit(p, code_point);
        }
      } else {
        std::memcpy(p, s, length);
        p += length;
      }
      s += length;
    }
    buffer.Commit(p);
  }
  buffer.Put('"');
}

constexpr auto PutAsciiString = PutString<true>;
constexpr auto PutTextString = PutString<false>;

using StringWriter = void (*)(std::string_view, Buffer&);

// Recursion depth is bounded by the parser's nesting limit for parsed values;
// values the program builds are as deep as the program makes them.
void PutValue(const Value& value, Buffer& buffer, StringWriter put_string) {
  switch (value.GetKind()) {
    case Kind::Null:
      buffer.Put("null");
      return;
    case Kind::Bool:
      buffer.Put(value.IsTrue() ? std::string_view("true") : std::string_view("false"));
      return;
    case Kind::Number:
      buffer.Put(value.NumberText());
      return;
    case Kind::String:
      put_string(value.AsString(), buffer);
      return;
    case Kind::Array: {
      buffer.Put('[');
      bool first = true;
      for (const Value& item : value.Elements()) {
        if (!first) {
          buffer.Put(',');
        }
        first = false;
        PutValue(item, buffer, put_string);
      }
      buffer.Put(']');
      return;
    }
    case Kind::Object: {
      buffer.Put('{');
      bool first = true;
      for (const Member& member : value.GetMembers()) {
        if (!first) {
          buffer.Put(',');
        }
        first = false;
        put_string(member.name, buffer);
        buffer.Put(':');
        PutValue(member.value, buffer, put_string);
      }
      buffer.Put('}');
      return;
    }
  }
}

}  // namespace

void WriteJSON(const Value& value, std::string& out) {
  Buffer buffer(out);
  PutValue(value, buffer, PutAsciiString);
  buffer.Finish();
}

void WriteText(const Value& value, std::string& out) {
  Buffer buffer(out);
  PutValue(value, buffer, PutTextString);
  buffer.Finish();
}

std::string ToJSON(const Value& value) {
  std::string out;
  WriteJSON(value, out);
  return out;
}

std::string ToText(const Value& value) {
  std::string out;
  WriteText(value, out);
  return out;
}

void WriteJSONString(std::string_view text, std::string& out) {
  Buffer buffer(out);
  PutAsciiString(text, buffer);
  buffer.Finish();
}

void WriteTextString(std::string_view text, std::string& out) {
  Buffer buffer(out);
  PutTextString(text, buffer);
  buffer.Finish();
}

AsciiStreamWriter::AsciiStreamWriter(std::string& out) : buffer_(std::make_unique<Buffer>(out)) {}

AsciiStreamWriter::~AsciiStreamWriter() = default;

void AsciiStreamWriter::Raw(std::string_view text) { buffer_->Put(text); }

void AsciiStreamWriter::Raw(char c) { buffer_->Put(c); }

void AsciiStreamWriter::String(std::string_view text) { PutAsciiString(text, *buffer_); }

void AsciiStreamWriter::Put(const Value& value) { PutValue(value, *buffer_, PutAsciiString); }

void AsciiStreamWriter::Finish() { buffer_->Finish(); }

}  // namespace json
