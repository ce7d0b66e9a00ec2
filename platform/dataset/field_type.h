#pragma once
// Field data types of the dataset layer, their printable names ("ftCurrency")
// and the GUID value that ftGuid fields hold.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dataset {

// The numbers are the type codes of the binary stream form
// (docs/dataset-stream.md): never renumber, only append.
enum class TFieldType : uint8_t {
  ftUnknown = 0,
  ftString = 1,
  ftSmallint = 2,
  ftInteger = 3,
  ftWord = 4,
  ftBoolean = 5,
  ftFloat = 6,
  ftCurrency = 7,
  ftBCD = 8,
  ftDate = 9,
  ftTime = 10,
  ftDateTime = 11,
  ftBytes = 12,
  ftVarBytes = 13,
  ftAutoInc = 14,
  ftBlob = 15,
  ftMemo = 16,
  ftGraphic = 17,
  ftFixedChar = 18,
  ftWideString = 19,
  ftLargeint = 20,
  ftGuid = 21,
  ftTimeStamp = 22,
  ftFMTBcd = 23,
  ftFixedWideChar = 24,
  ftWideMemo = 25,
  ftLongWord = 26,
  ftShortint = 27,
  ftByte = 28,
  ftExtended = 29,
  ftSingle = 30,
};
using enum TFieldType;

constexpr uint8_t kLastFieldTypeCode = static_cast<uint8_t>(TFieldType::ftSingle);

// "ftCurrency" for ftCurrency; "ftUnknown" for a value outside the enumeration.
std::string_view FieldTypeName(TFieldType type);

// How a type's values are kept in a row.
enum class TFieldStorage : uint8_t {
  Integer,   // 64-bit signed: the integer kinds and ftBoolean (0/1)
  Float,     // double: ftFloat, ftCurrency, ftBCD, ftFMTBcd, ftExtended, ftSingle
  DateTime,  // TDateTime: ftDate, ftTime, ftDateTime, ftTimeStamp
  Text,      // UTF-8: the string and memo kinds
  Bytes,     // raw bytes: ftBytes, ftVarBytes, ftBlob, ftGraphic
  Guid,      // 16 bytes, shown as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
};
TFieldStorage StorageOf(TFieldType type);

// Allowed range of an integer type (ftLargeint spans int64).
struct TIntRange {
  int64_t Min;
  int64_t Max;
};
TIntRange IntRangeOf(TFieldType type);

using TBytes = std::vector<uint8_t>;

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};

  bool operator==(const TGUID&) const = default;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case digits.
std::string GuidToString(const TGUID& guid);
// Accepts the 38-character form in braces (either case) and the bare
// 36-character form; anything else gives no value.
std::optional<TGUID> TryStringToGuid(std::string_view text);
// As TryStringToGuid; raises rtl::EConvertError for text that is no GUID.
TGUID StringToGuid(std::string_view text);

// The 16 bytes of a GUID in its in-memory order (D1..D3 little-endian).
std::array<uint8_t, 16> GuidToBytes(const TGUID& guid);
TGUID GuidFromBytes(const uint8_t* bytes16);

}  // namespace dataset
