#pragma once
// The value kinds the entities register, made the way every entity makes
// them: strings without a default value and with output escaping on,
// date-times in date-and-time mode unless asked otherwise.

#include <string>

#include "core/records/record_base.h"
#include "core/values/bool_value.h"
#include "core/values/datetime_value.h"
#include "core/values/float_value.h"
#include "core/values/integer_values.h"
#include "core/values/string_value.h"

namespace kavet::entity_fields {

inline TIntValue* Int(TRecordBase& Rec, const std::string& Name, int Flags = 0) {
  return Rec.RegisterField<TIntValue>(Name, Flags, false);
}
inline TFloatValue* Float(TRecordBase& Rec, const std::string& Name, int Flags = 0) {
  return Rec.RegisterField<TFloatValue>(Name, Flags, false);
}
inline TBoolValue* Bool(TRecordBase& Rec, const std::string& Name, int Flags = 0) {
  return Rec.RegisterField<TBoolValue>(Name, Flags, false);
}
inline TStringValue* Text(TRecordBase& Rec, const std::string& Name, int Flags = 0) {
  return Rec.RegisterField<TStringValue>(Name, Flags, "", false, true);
}
inline TDateTimeValue* Date(TRecordBase& Rec, const std::string& Name, int Flags = 0,
                            TDateTimeValueMode Mode = dtmDateTime) {
  return Rec.RegisterField<TDateTimeValue>(Name, Flags, false, Mode);
}

// Copies a value object's value to a plain field only when it holds one.
template <class TValue, class T>
void CopyIfSet(const TValue* Value, T& Target) {
  if (Value->HasValue()) Target = Value->GetValue();
}

}  // namespace kavet::entity_fields
