/*
 * Converts between the typed accessors of a field and the variant cell that holds its value,
 * reading from the dataset's active cells and writing to its edit cells. The accessors switch on
 * the storage class fixed at construction, and a pairing with no conversion ends in AccessError.
 * Null reads as zero, false or an empty value, so IsNull is the way to tell it from a real one.
 * Setters pass values on to one another so that range checks, rounding and date trimming happen in
 * one place, and a value that fails to convert throws before the cell is written.
 */
#include <cmath>
#include <limits>

#include "platform/dataset/conversions.h"
#include "platform/dataset/dataset.h"
#include "platform/rtl/unicode.h"

namespace dataset {

namespace {

// Being noreturn, it lets callers dereference their optional right after the test.
[[noreturn]] void ConvertError(const char* what, std::string_view text, const std::string& field) {
  throw rtl::EConvertError(
      rtl::Format("'%s' is not a valid %s value for field '%s'", std::string(text), what, field));
}

conv::DateTimeKind KindOf(TFieldType type) {
  if (type == ftDate) return conv::DateTimeKind::Date;
  if (type == ftTime) return conv::DateTimeKind::Time;
  return conv::DateTimeKind::DateTime;
}

}  // namespace

// Storage is derived from def_, not from the parameter, which has been moved from by then. This
// needs def_ to be declared before storage_ in the class, as members are initialized in that
// order.
TField::TField(Key, TDataSet* owner, int index, TFieldDef def)
    : dataset_(owner), index_(index), def_(std::move(def)), storage_(StorageOf(def_.DataType)) {}

// index_ is both the position of the field and that of its cell in the row, so the two orders must
// stay the same.
const TField::Cell& TField::Read() const { return dataset_->ActiveCells()[index_]; }

// Asks the dataset for its edit cells on each call, so setters call it only once the value has
// been accepted.
TField::Cell& TField::Write() { return dataset_->EditCells()[index_]; }

void TField::AccessError(const char* type_name) const {
  throw rtl::EDatabaseError(
      rtl::Format("Cannot access field '%s' as type %s", def_.Name, type_name));
}

// Integer cells hold an int64_t whatever the declared type, so this check is what keeps a value
// within the type. The stream writer relies on it, as it stores only the low bytes of the declared
// width.
void TField::StoreInteger(int64_t value) {
  TIntRange range = IntRangeOf(def_.DataType);
  if (value < range.Min || value > range.Max) {
    throw rtl::EDatabaseError(
        rtl::Format("%d is not a valid value for field '%s'. The allowed range is %d to %d", value,
                    def_.Name, range.Min, range.Max));
  }
  Write() = value;
}

bool TField::IsNull() const { return std::holds_alternative<std::monostate>(Read()); }

void TField::Clear() { Write() = std::monostate{}; }

std::string TField::AsString() const {
  const Cell& c = Read();
  if (std::holds_alternative<std::monostate>(c)) return {};
  switch (storage_) {
    case TFieldStorage::Integer: {
      int64_t v = std::get<int64_t>(c);
      return def_.DataType == ftBoolean ? conv::BoolToText(v != 0) : std::to_string(v);
    }
    case TFieldStorage::Float:
      return conv::FloatToText(std::get<double>(c));
    case TFieldStorage::DateTime:
      return conv::DateTimeToText(std::get<double>(c), KindOf(def_.DataType));
    case TFieldStorage::Text:
    case TFieldStorage::Bytes:
      return std::get<std::string>(c);
    case TFieldStorage::Guid:
      return GuidToString(AsGuid());
  }
  return {};
}

void TField::SetAsString(std::string_view value) {
  switch (storage_) {
    // Handled before the blank test, so an empty string is stored as an empty value here, while in
    // the other storages blank text makes the field null.
    case TFieldStorage::Text:
    case TFieldStorage::Bytes:
      Write() = std::string(value);
      return;
    default:
      break;
  }
  if (rtl::Trim(value).empty()) {
    Clear();
    return;
  }
  switch (storage_) {
    case TFieldStorage::Integer:
      if (def_.DataType == ftBoolean) {
        auto b = conv::TextToBool(value);
        if (!b) ConvertError("boolean", value, def_.Name);
        Write() = int64_t{*b ? 1 : 0};
      } else {
        auto i = conv::TextToInt64(value);
        if (!i) ConvertError("integer", value, def_.Name);
        StoreInteger(*i);
      }
      return;
    case TFieldStorage::Float: {
      auto f = conv::TextToFloat(value);
      if (!f) ConvertError("floating point", value, def_.Name);
      // Goes through the setter instead of writing the cell, so that ftSingle rounding applies to
      // parsed text too.
      SetAsFloat(*f);
      return;
    }
    case TFieldStorage::DateTime: {
      auto d = conv::TextToDateTime(value);
      if (!d) ConvertError("date and time", value, def_.Name);
      // The setter trims the parsed value to the date or the time where the field type asks for
      // it.
      SetAsDateTime(*d);
      return;
    }
    case TFieldStorage::Guid: {
      auto g = TryStringToGuid(value);
      if (!g) ConvertError("GUID", value, def_.Name);
      SetAsGuid(*g);
      return;
    }
    default:
      return;
  }
}

// Reads by way of AsLargeInt and then narrows. An ftLongWord field holding 3000000000 throws here
// but can be read with AsLongWord or AsLargeInt.
int32_t TField::AsInteger() const {
  int64_t v = AsLargeInt();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    throw rtl::EConvertError(
        rtl::Format("%d is out of the Integer range for field '%s'", v, def_.Name));
  }
  return static_cast<int32_t>(v);
}

int64_t TField::AsLargeInt() const {
  const Cell& c = Read();
  // Null is answered before the storage is looked at, so a null field gives 0 even where a value
  // of its type would raise an access error.
  if (std::holds_alternative<std::monostate>(c)) return 0;
  switch (storage_) {
    case TFieldStorage::Integer:
      return std::get<int64_t>(c);
    case TFieldStorage::Float: {
      // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
      double r = std::nearbyint(std::get<double>(c));
      // The upper bound is exclusive because 2^63 is one past the largest int64_t, and that
      // largest value has no exact double. The negated form also catches NaN; casting any of these
      // would be undefined.
      if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) {
        throw rtl::EConvertError(
            rtl::Format("%s is out of the Int64 range for field '%s'", AsString(), def_.Name));
      }
      return static_cast<int64_t>(r);
    }
    case TFieldStorage::Text: {
      const auto& s = std::get<std::string>(c);
      auto i = conv::TextToInt64(s);
      if (!i) ConvertError("integer", s, def_.Name);
      return *i;
    }
    default:
      AccessError("Integer");
  }
}

void TField::SetAsInteger(int32_t value) { SetAsLargeInt(value); }

void TField::SetAsLargeInt(int64_t value) {
  switch (storage_) {
    case TFieldStorage::Integer:
      StoreInteger(value);
      return;
    case TFieldStorage::Float:
      // A double holds whole numbers exactly only up to 2^53, so 9007199254740993 is stored as
      // 9007199254740992.
      SetAsFloat(static_cast<double>(value));
      return;
    case TFieldStorage::Text:
      Write() = std::to_string(value);
      return;
    default:
      AccessError("Integer");
  }
}

// Works on the 64-bit value, so a negative number is refused instead of wrapping to a large
// unsigned one.
uint32_t TField::AsLongWord() const {
  int64_t v = AsLargeInt();
  if (v < 0 || v > 4294967295LL) {
    throw rtl::EConvertError(
        rtl::Format("%d is out of the LongWord range for field '%s'", v, def_.Name));
  }
  return static_cast<uint32_t>(v);
}

void TField::SetAsLongWord(uint32_t value) { SetAsLargeInt(value); }

double TField::AsFloat() const {
  const Cell& c = Read();
  if (std::holds_alternative<std::monostate>(c)) return 0;
  switch (storage_) {
    case TFieldStorage::Integer:
      return static_cast<double>(std::get<int64_t>(c));
    case TFieldStorage::Float:
    // A date-time is returned as its raw day number, with the time of day as the fraction.
    case TFieldStorage::DateTime:
      return std::get<double>(c);
    case TFieldStorage::Text: {
      const auto& s = std::get<std::string>(c);
      auto f = conv::TextToFloat(s);
      if (!f) ConvertError("floating point", s, def_.Name);
      return *f;
    }
    default:
      AccessError("Float");
  }
}

void TField::SetAsFloat(double value) {
  switch (storage_) {
    case TFieldStorage::Float:
      // Rounding to float at once makes the cell equal to what a save and reload would give, since
      // the stream stores ftSingle in 4 bytes: 0.1 becomes about 0.100000001.
      Write() = def_.DataType == ftSingle ? static_cast<double>(static_cast<float>(value)) : value;
      return;
    case TFieldStorage::Integer: {
      // Rounds as AsLargeInt does, then StoreInteger applies the narrower range of the field type.
      // The test that follows must come before the cast.
      double r = std::nearbyint(value);
      if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) {
        throw rtl::EDatabaseError(rtl::Format("%s is not a valid value for field '%s'",
                                              conv::FloatToText(value), def_.Name));
      }
      StoreInteger(static_cast<int64_t>(r));
      return;
    }
    case TFieldStorage::DateTime:
      SetAsDateTime(value);
      return;
    case TFieldStorage::Text:
      Write() = conv::FloatToText(value);
      return;
    default:
      AccessError("Float");
  }
}

bool TField::AsBoolean() const {
  const Cell& c = Read();
  if (std::holds_alternative<std::monostate>(c)) return false;
  switch (storage_) {
    case TFieldStorage::Integer:
      return std::get<int64_t>(c) != 0;
    case TFieldStorage::Float:
      return std::get<double>(c) != 0;
    case TFieldStorage::Text: {
      const auto& s = std::get<std::string>(c);
      // Only the first letter counts: "Yes" and "true" are true, while "1" and an empty string are
      // false. SetAsString on a Boolean field uses conv::TextToBool instead.
      return !s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y');
    }
    default:
      AccessError("Boolean");
  }
}

void TField::SetAsBoolean(bool value) {
  switch (storage_) {
    case TFieldStorage::Integer:
      Write() = int64_t{value ? 1 : 0};
      return;
    case TFieldStorage::Float:
      Write() = value ? 1.0 : 0.0;
      return;
    case TFieldStorage::Text:
      // One letter that AsBoolean reads back correctly.
      Write() = std::string(value ? "T" : "F");
      return;
    default:
      AccessError("Boolean");
  }
}

rtl::TDateTime TField::AsDateTime() const {
  const Cell& c = Read();
  if (std::holds_alternative<std::monostate>(c)) return 0;
  switch (storage_) {
    case TFieldStorage::DateTime:
    case TFieldStorage::Float:
      return std::get<double>(c);
    case TFieldStorage::Text: {
      const auto& s = std::get<std::string>(c);
      auto d = conv::TextToDateTime(s);
      if (!d) ConvertError("date and time", s, def_.Name);
      return *d;
    }
    default:
      AccessError("DateTime");
  }
}

void TField::SetAsDateTime(rtl::TDateTime value) {
  switch (storage_) {
    case TFieldStorage::DateTime:
      // Date fields keep only the date, time fields only the time of day.
      if (def_.DataType == ftDate) value = rtl::DateOf(value);
      // For example, 45000.75 is kept as 45000 in an ftDate field and as 0.75 in an ftTime field.
      if (def_.DataType == ftTime) value = rtl::TimeOf(value);
      Write() = value;
      return;
    case TFieldStorage::Float:
      Write() = value;
      return;
    case TFieldStorage::Text:
      // A text field has no date or time kind of its own, so the full date-time form is used.
      Write() = conv::DateTimeToText(value, conv::DateTimeKind::DateTime);
      return;
    default:
      AccessError("DateTime");
  }
}

TBytes TField::AsBytes() const {
  const Cell& c = Read();
  if (std::holds_alternative<std::monostate>(c)) return {};
  switch (storage_) {
    case TFieldStorage::Text:
    case TFieldStorage::Bytes:
    case TFieldStorage::Guid: {
      const auto& s = std::get<std::string>(c);
      // Gives the stored bytes unchanged; for a GUID these are the 16 raw bytes, not its text
      // form.
      return TBytes(s.begin(), s.end());
    }
    default:
      AccessError("Bytes");
  }
}

void TField::SetAsBytes(std::span<const uint8_t> value) {
  switch (storage_) {
    case TFieldStorage::Text:
    case TFieldStorage::Bytes:
      Write() = std::string(value.begin(), value.end());
      return;
    case TFieldStorage::Guid:
      // Exactly 16 bytes are required because AsGuid and the stream writer read that many without
      // looking at the length of the string.
      if (value.size() != 16) {
        throw rtl::EConvertError(
            rtl::Format("A GUID needs 16 bytes, not %d, for field '%s'", value.size(), def_.Name));
      }
      Write() = std::string(value.begin(), value.end());
      return;
    default:
      AccessError("Bytes");
  }
}

TGUID TField::AsGuid() const {
  const Cell& c = Read();
  if (std::holds_alternative<std::monostate>(c)) return {};
  switch (storage_) {
    case TFieldStorage::Guid:
      // Only a pointer is passed, so the 16-byte size must already hold for the cell.
      return GuidFromBytes(reinterpret_cast<const uint8_t*>(std::get<std::string>(c).data()));
    case TFieldStorage::Text:
      return StringToGuid(std::get<std::string>(c));
    default:
      AccessError("TGuid");
  }
}

void TField::SetAsGuid(const TGUID& value) {
  switch (storage_) {
    case TFieldStorage::Guid: {
      auto b = GuidToBytes(value);
      Write() = std::string(b.begin(), b.end());
      return;
    }
    case TFieldStorage::Text:
      Write() = GuidToString(value);
      return;
    default:
      AccessError("TGuid");
  }
}

Variant TField::AsVariant() const {
  const Cell& c = Read();
  if (std::holds_alternative<std::monostate>(c)) return {};
  switch (storage_) {
    case TFieldStorage::Integer: {
      int64_t v = std::get<int64_t>(c);
      if (def_.DataType == ftBoolean) return Variant(v != 0);
      // An ftLongWord value can reach 4294967295, beyond a 32-bit int, so it travels as a 64-bit
      // variant like ftLargeint. The cast to int below is left for the narrower types.
      if (def_.DataType == ftLargeint || def_.DataType == ftLongWord) {
        return Variant(static_cast<long long>(v));
      }
      return Variant(static_cast<int>(v));
    }
    case TFieldStorage::Float:
      return Variant(std::get<double>(c));
    case TFieldStorage::DateTime:
      return Variant::FromDateTime(std::get<double>(c));
    case TFieldStorage::Text:
      return Variant(std::get<std::string>(c));
    case TFieldStorage::Bytes:
      return Variant(AsBytes());
    case TFieldStorage::Guid:
      // A GUID leaves as text, and SetAsVariant brings it back through SetAsString, which parses
      // it.
      return Variant(AsString());
  }
  return {};
}

// The kind of the variant picks the setter, and the setter then decides by the storage of the
// field. A string given to an integer field is therefore parsed, while a date given to one raises
// an access error.
void TField::SetAsVariant(const Variant& value) {
  switch (value.VarType()) {
    case TVarType::varNull:
      Clear();
      return;
    case TVarType::varBoolean:
      SetAsBoolean(value.AsBoolean());
      return;
    case TVarType::varInteger:
    case TVarType::varInt64:
      SetAsLargeInt(value.AsInt64());
      return;
    case TVarType::varDouble:
      SetAsFloat(value.AsDouble());
      return;
    case TVarType::varDate:
      SetAsDateTime(value.AsDateTime());
      return;
    case TVarType::varString:
      SetAsString(value.AsString());
      return;
    case TVarType::varBytes: {
      TBytes b = value.AsBytes();
      SetAsBytes(b);
      return;
    }
  }
}

}  // namespace dataset
