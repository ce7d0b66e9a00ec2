#pragma once
// Statement parameters by name: each with a data type, a value and a null
// state. A query fills its list from the ":name" markers of its statement.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/field_type.h"
#include "platform/dataset/variant.h"

namespace dataset {

enum class TParamType : uint8_t { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TParam {
 public:
  explicit TParam(std::string name, TFieldType data_type = ftUnknown,
                  TParamType param_type = TParamType::ptInput);

  const std::string& Name() const { return name_; }
  TFieldType DataType() const { return data_type_; }
  void SetDataType(TFieldType type) { data_type_ = type; }
  TParamType ParamType() const { return param_type_; }
  void SetParamType(TParamType type) { param_type_ = type; }

  bool IsNull() const { return value_.IsNull(); }
  // Null; the data type stays.
  void Clear() { value_ = Variant(); }

  const Variant& Value() const { return value_; }
  void SetValue(const Variant& value) { value_ = value; }

  // Each typed setter also sets the data type, as the runtime library does.
  void SetAsString(std::string_view value);  // ftString
  void SetAsInteger(int32_t value);          // ftInteger
  void SetAsSmallInt(int16_t value);         // ftSmallint
  void SetAsLargeInt(int64_t value);         // ftLargeint
  void SetAsFloat(double value);             // ftFloat
  void SetAsCurrency(double value);          // ftCurrency
  void SetAsBoolean(bool value);             // ftBoolean
  void SetAsDateTime(rtl::TDateTime value);  // ftDateTime
  void SetAsDate(rtl::TDateTime value);      // ftDate
  void SetAsTime(rtl::TDateTime value);      // ftTime
  void SetAsBytes(const TBytes& value);      // ftBlob
  void SetAsByte(uint8_t value);             // ftByte

  std::string AsString() const { return value_.AsString(); }
  int32_t AsInteger() const { return value_.AsInteger(); }
  int64_t AsLargeInt() const { return value_.AsInt64(); }
  double AsFloat() const { return value_.AsDouble(); }
  bool AsBoolean() const { return value_.AsBoolean(); }
  rtl::TDateTime AsDateTime() const { return value_.AsDateTime(); }
  TBytes AsBytes() const { return value_.AsBytes(); }

 private:
  void Set(TFieldType type, Variant value);

  std::string name_;
  TFieldType data_type_;
  TParamType param_type_;
  Variant value_;
};

class TParams {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TParam& Items(int index);  // rtl::EListError outside 0..Count-1
  const TParam& Items(int index) const;

  // Appends a parameter (a repeated name is allowed; lookups find the first).
  TParam& CreateParam(TFieldType data_type, std::string_view name,
                      TParamType param_type = TParamType::ptInput);
  // Case-insensitive; nullptr when absent.
  TParam* FindParam(std::string_view name);
  const TParam* FindParam(std::string_view name) const;
  // Raises rtl::EDatabaseError "Parameter '%s' not found".
  TParam& ParamByName(std::string_view name);
  const TParam& ParamByName(std::string_view name) const;
  void Clear() { items_.clear(); }

  // Fills the list with one parameter per distinct ":name" in the statement
  // text, in order of first appearance. Quoted texts ('...', "...") and
  // "::" are not markers. Returns the number of parameters.
  int ParseSQL(std::string_view sql);

 private:
  std::vector<std::unique_ptr<TParam>> items_;
};

}  // namespace dataset
