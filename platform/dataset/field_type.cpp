/*
 * Maps each field type code to its name, storage form and integer limits, and converts GUIDs
 * between the struct, text and 16 raw bytes. The type functions are plain lookups without state,
 * and each has a fallback for codes it does not list. Text parsing runs through TryStringToGuid,
 * which checks the layout first and then reads the digit groups with ReadHex; StringToGuid adds
 * the exception. GuidToBytes and GuidFromBytes are inverses and must keep the same byte order.
 */
#include "platform/dataset/field_type.h"

#include <cstdio>
#include <limits>

#include "platform/rtl/exceptions.h"

namespace dataset {

namespace {

// Indexed by the numeric type code, so the order must follow the enumeration: entry 7 is
// "ftCurrency".
constexpr std::string_view kTypeNames[] = {
    "ftUnknown",       "ftString",     "ftSmallint", "ftInteger",  "ftWord",      "ftBoolean",
    "ftFloat",         "ftCurrency",   "ftBCD",      "ftDate",     "ftTime",      "ftDateTime",
    "ftBytes",         "ftVarBytes",   "ftAutoInc",  "ftBlob",     "ftMemo",      "ftGraphic",
    "ftFixedChar",     "ftWideString", "ftLargeint", "ftGuid",     "ftTimeStamp", "ftFMTBcd",
    "ftFixedWideChar", "ftWideMemo",   "ftLongWord", "ftShortint", "ftByte",      "ftExtended",
    "ftSingle",
};
// Stops the build when a type is added without a name. It compares the count only, not the order.
static_assert(std::size(kTypeNames) == kLastFieldTypeCode + 1);

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads `digits` hex digits at `pos`; false on any non-digit.
bool ReadHex(std::string_view text, size_t pos, int digits, uint64_t& out) {
  // No bound is tested here: the caller must know that pos + digits lies within the text.
  out = 0;
  for (int i = 0; i < digits; ++i) {
    int d = HexDigit(text[pos + i]);
    if (d < 0) return false;
    // Earlier digits move up four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
    out = (out << 4) | static_cast<uint64_t>(d);
  }
  return true;
}

}  // namespace

std::string_view FieldTypeName(TFieldType type) {
  auto code = static_cast<uint8_t>(type);
  return code <= kLastFieldTypeCode ? kTypeNames[code] : kTypeNames[0];
}

TFieldStorage StorageOf(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
      return TFieldStorage::Integer;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftExtended:
    case ftSingle:
      return TFieldStorage::Float;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
      return TFieldStorage::DateTime;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
      return TFieldStorage::Bytes;
    case ftGuid:
      return TFieldStorage::Guid;
    // Takes the string and memo kinds, and also ftUnknown and codes outside the enumeration.
    default:
      return TFieldStorage::Text;
  }
}

TIntRange IntRangeOf(TFieldType type) {
  switch (type) {
    case ftSmallint:
      return {-32768, 32767};
    case ftWord:
      return {0, 65535};
    case ftShortint:
      return {-128, 127};
    case ftByte:
      return {0, 255};
    case ftLongWord:
      return {0, 4294967295LL};
    case ftBoolean:
      return {0, 1};
    case ftLargeint:
      return {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    // Meant for ftInteger and ftAutoInc, but a non-integer type gets this range too, so the result
    // does not tell whether the type is an integer one.
    default:
      return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  }
}

std::string GuidToString(const TGUID& g) {
  // The text takes 38 characters plus the terminating zero, 39 of the 40 bytes.
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.D1, g.D2,
                g.D3, g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
  return buf;
}

std::optional<TGUID> TryStringToGuid(std::string_view text) {
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}') return std::nullopt;
    text = text.substr(1, 36);
  }
  // The length is tested first, which keeps the indexing here and the ReadHex calls below within
  // the text.
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
      text[23] != '-') {
    return std::nullopt;
  }
  TGUID g;
  uint64_t v = 0;
  if (!ReadHex(text, 0, 8, v)) return std::nullopt;
  g.D1 = static_cast<uint32_t>(v);
  if (!ReadHex(text, 9, 4, v)) return std::nullopt;
  g.D2 = static_cast<uint16_t>(v);
  if (!ReadHex(text, 14, 4, v)) return std::nullopt;
  g.D3 = static_cast<uint16_t>(v);
  // Start of each D4 byte in the 36-character form; the step from 21 to 24 passes the hyphen at
  // 23.
  static constexpr size_t kD4Pos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kD4Pos[i], 2, v)) return std::nullopt;
    g.D4[i] = static_cast<uint8_t>(v);
  }
  return g;
}

TGUID StringToGuid(std::string_view text) {
  auto g = TryStringToGuid(text);
  if (!g)
    throw rtl::EConvertError(rtl::Format("'%s' is not a valid GUID value", std::string(text)));
  return *g;
}

std::array<uint8_t, 16> GuidToBytes(const TGUID& g) {
  std::array<uint8_t, 16> b{};
  // Shifting gives the same order on any processor: D1 = 0x11223344 becomes 44 33 22 11.
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(g.D1 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[4 + i] = static_cast<uint8_t>(g.D2 >> (8 * i));
  for (int i = 0; i < 2; ++i) b[6 + i] = static_cast<uint8_t>(g.D3 >> (8 * i));
  for (int i = 0; i < 8; ++i) b[8 + i] = g.D4[i];
  return b;
}

TGUID GuidFromBytes(const uint8_t* b) {
  TGUID g;
  // The casts come before the shifts because a byte promoted to int and shifted by 24 could reach
  // the sign bit.
  g.D1 = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  g.D2 = static_cast<uint16_t>(b[4] | b[5] << 8);
  g.D3 = static_cast<uint16_t>(b[6] | b[7] << 8);
  for (int i = 0; i < 8; ++i) g.D4[i] = b[8 + i];
  return g;
}

}  // namespace dataset
