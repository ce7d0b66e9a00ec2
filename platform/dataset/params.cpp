/*
 * Holds the parameters of a statement and builds their list by scanning the statement text for
 * markers. Each typed setter goes through Set, which replaces type and value together, while
 * lookups go through FindParam and take the first match. ParseSQL starts from an empty list and
 * uses FindParam before CreateParam, so a repeated marker shares one parameter.
 */
#include "platform/dataset/params.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/unicode.h"

namespace dataset {

TParam::TParam(std::string name, TFieldType data_type, TParamType param_type)
    : name_(std::move(name)), data_type_(data_type), param_type_(param_type) {}

void TParam::Set(TFieldType type, Variant value) {
  data_type_ = type;
  value_ = std::move(value);
}

void TParam::SetAsString(std::string_view value) { Set(ftString, Variant(value)); }
void TParam::SetAsInteger(int32_t value) { Set(ftInteger, Variant(value)); }
// The value is widened to int; only the data type still records that it was a small integer.
void TParam::SetAsSmallInt(int16_t value) { Set(ftSmallint, Variant(static_cast<int>(value))); }
void TParam::SetAsLargeInt(int64_t value) {
  Set(ftLargeint, Variant(static_cast<long long>(value)));
}
void TParam::SetAsFloat(double value) { Set(ftFloat, Variant(value)); }
void TParam::SetAsCurrency(double value) { Set(ftCurrency, Variant(value)); }
void TParam::SetAsBoolean(bool value) { Set(ftBoolean, Variant(value)); }
void TParam::SetAsDateTime(rtl::TDateTime value) { Set(ftDateTime, Variant::FromDateTime(value)); }
// Date, time and date-time values are held alike and differ only in the data type. Nothing is cut
// off here, so a time part given to SetAsDate remains.
void TParam::SetAsDate(rtl::TDateTime value) { Set(ftDate, Variant::FromDateTime(value)); }
void TParam::SetAsTime(rtl::TDateTime value) { Set(ftTime, Variant::FromDateTime(value)); }
void TParam::SetAsBytes(const TBytes& value) { Set(ftBlob, Variant(value)); }
void TParam::SetAsByte(uint8_t value) { Set(ftByte, Variant(static_cast<int>(value))); }

TParam& TParams::Items(int index) {
  // The cast to const selects the const overload; without it this method would call itself.
  // Removing const again is valid because the object is not const here.
  return const_cast<TParam&>(static_cast<const TParams*>(this)->Items(index));
}

const TParam& TParams::Items(int index) const {
  if (index < 0 || index >= Count()) {
    throw rtl::EListError(rtl::Format("List index out of bounds (%d)", index));
  }
  return *items_[index];
}

TParam& TParams::CreateParam(TFieldType data_type, std::string_view name, TParamType param_type) {
  // Each parameter is allocated on its own, so references to it survive growth of the list and end
  // with Clear.
  items_.push_back(std::make_unique<TParam>(std::string(name), data_type, param_type));
  return *items_.back();
}

TParam* TParams::FindParam(std::string_view name) {
  return const_cast<TParam*>(static_cast<const TParams*>(this)->FindParam(name));
}

const TParam* TParams::FindParam(std::string_view name) const {
  for (const auto& p : items_) {
    if (rtl::SameText(p->Name(), name)) return p.get();
  }
  return nullptr;
}

TParam& TParams::ParamByName(std::string_view name) {
  return const_cast<TParam&>(static_cast<const TParams*>(this)->ParamByName(name));
}

const TParam& TParams::ParamByName(std::string_view name) const {
  if (const TParam* p = FindParam(name)) return *p;
  throw rtl::EDatabaseError(rtl::Format("Parameter '%s' not found", std::string(name)));
}

namespace {

bool IsNameChar(unsigned char c) {
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         c >= 0x80;
}

}  // namespace

int TParams::ParseSQL(std::string_view sql) {
  // Destroys the earlier parameters with their values, so references obtained before this call are
  // no longer valid.
  Clear();
  size_t i = 0;
  while (i < sql.size()) {
    char c = sql[i];
    if (c == '\'' || c == '"') {
      // A quoted text runs to its closing quote; a doubled quote stays inside.
      size_t j = i + 1;
      while (j < sql.size()) {
        if (sql[j] == c) {
          if (j + 1 < sql.size() && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // For a quote that is never closed, j is already at the end, so i passes it and the scan
      // stops.
      i = j + 1;
      continue;
    }
    if (c == ':') {
      if (i + 1 < sql.size() && sql[i + 1] == ':') {
        i += 2;
        continue;
      }
      size_t j = i + 1;
      while (j < sql.size() && IsNameChar(static_cast<unsigned char>(sql[j]))) ++j;
      // A colon without a name after it, as in ":=", adds nothing and is stepped over.
      if (j > i + 1) {
        std::string_view name = sql.substr(i + 1, j - i - 1);
        // "x=:ID OR y=:id" yields one parameter, spelled ID as at its first appearance. Its type
        // stays ftUnknown until something sets it.
        if (!FindParam(name)) CreateParam(ftUnknown, name);
      }
      i = j;
      continue;
    }
    ++i;
  }
  return Count();
}

}  // namespace dataset
