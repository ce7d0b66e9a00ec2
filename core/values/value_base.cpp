/*
 * Keeps the null and changed flags and the rules common to the value kinds, while derived classes
 * store the data. Text passes through SetAsString and GetAsString, which settle the null case here
 * and leave the rest to ValueFromString and ValueToString. ExecuteOperator turns an operator code
 * into a call of a virtual test, and the tests defined here raise until a class overrides them.
 * Setters report to NoteSet before they overwrite the stored field.
 */
#include "core/values/value_base.h"

#include <array>
#include <cmath>

#include "core/values/bool_value.h"
#include "core/values/float_value.h"
#include "core/values/value_text.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

// Indexed by TOperatorKind in both directions, so the entries must follow the enum's order. That
// order matters elsewhere too: IsOperatorSupported in the ordered and string classes accepts every
// code up to a last one.
constexpr std::array<const char*, 15> kOperatorNames = {
    "IsEqual",          "IsNotEqual", "IsLower",    "IsLowerOrEqual",   "IsGreater",
    "IsGreaterOrEqual", "Contains",   "StartsWith", "DoesNotStartWith", "IsBlank",
    "IsNotBlank",       "And",        "Or",         "IsOneOf",          "IsNoneOf",
};

// Indexed by TValueKind, so a new kind needs its name at the matching position.
constexpr std::array<const char*, 8> kValueKindNames = {
    "System.integer", "float", "datetime", "_string", "boolean", "byte", "System.Int64", "object",
};

}  // namespace

TValueBase::TValueBase(bool ProvideDefaultValue) : FProvideDefaultValue(ProvideDefaultValue) {}

void TValueBase::Clear() {
  // Clearing a value that is already null is no change. The derived class's stored field is not
  // reset.
  if (FHasValue) FValueChanged = true;
  FHasValue = false;
}

// The flag decides before ValueToString runs, so a null value gives empty text even with
// ProvideDefaultValue.
std::string TValueBase::GetAsString() const { return FHasValue ? ValueToString() : std::string(); }

void TValueBase::SetAsString(const std::string& Value) {
  // Empty text means null for every kind, so ValueFromString is not asked to parse it.
  if (Value.empty()) {
    Clear();
  } else {
    ValueFromString(Value);
  }
}

std::string TValueBase::GetAsSqlValue() const {
  switch (GetValueKind()) {
    case vkDateTime:
    case vkString: {
      const std::string text = GetAsString();
      // Null and a held empty text both give an empty result, not a pair of quotes.
      return text.empty() ? std::string() : value_text::QuotedSql(text);
    }
    case vkBoolean:
      if (auto* boolean = dynamic_cast<const TBoolValue*>(this)) {
        return value_text::QuotedSql(TBoolValue::GetAsStr1(boolean->GetValue()));
      }
      return GetAsString();
    case vkFloat:
      // NAN or INF would read as a name in a statement, not as a number.
      if (auto* number = dynamic_cast<const TFloatValue*>(this);
          number && FHasValue && !std::isfinite(number->GetValue())) {
        RaiseInvalidValue(GetAsString());
      }
      return GetAsString();
    default:
      return GetAsString();
  }
}

void TValueBase::CheckType(const TValueBase& ValObj) const {
  // Compares kinds, not classes, so two classes that report the same kind pass; IsSameClass is the
  // check by class name.
  if (ValObj.GetValueKind() != GetValueKind()) {
    throw TValueClassException(rtl::Format("Incompatible value types \"%s\" and \"%s\"",
                                           GetTypeName(), ValObj.GetTypeName()));
  }
}

bool TValueBase::IsEqual(const std::string&) const { RaiseNotImplemented("IsEqual"); }
bool TValueBase::IsNotEqual(const std::string&) const { RaiseNotImplemented("IsNotEqual"); }
bool TValueBase::IsGreater(const std::string&) const { RaiseNotImplemented("IsGreater"); }
bool TValueBase::IsGreaterOrEqual(const std::string&) const {
  RaiseNotImplemented("IsGreaterOrEqual");
}
bool TValueBase::IsLower(const std::string&) const { RaiseNotImplemented("IsLower"); }
bool TValueBase::IsLowerOrEqual(const std::string&) const { RaiseNotImplemented("IsLowerOrEqual"); }
bool TValueBase::StartsWith(const std::string&) const { RaiseNotImplemented("StartsWith"); }
bool TValueBase::DoesNotStartWith(const std::string&) const {
  RaiseNotImplemented("DoesNotStartWith");
}
bool TValueBase::Contains(const std::string&) const { RaiseNotImplemented("Contains"); }
bool TValueBase::LogicalAnd(const std::string&) const { RaiseNotImplemented("LogicalAnd"); }
bool TValueBase::LogicalOr(const std::string&) const { RaiseNotImplemented("LogicalOr"); }

bool TValueBase::ExecuteOperator(TOperatorKind OpKind, const std::string& Value) const {
  switch (OpKind) {
    case voIsEqual:
      return IsEqual(Value);
    case voIsNotEqual:
      return IsNotEqual(Value);
    case voIsLower:
      return IsLower(Value);
    case voIsLowerOrEqual:
      return IsLowerOrEqual(Value);
    case voIsGreater:
      return IsGreater(Value);
    case voIsGreaterOrEqual:
      return IsGreaterOrEqual(Value);
    case voContains:
      return Contains(Value);
    case voStartsWith:
      return StartsWith(Value);
    case voDoesNotStartWith:
      return DoesNotStartWith(Value);
    case voIsBlank:
      // The blank tests read the flag alone and ignore Value, so they work on a null value and for
      // kinds without comparisons.
      return !FHasValue;
    case voIsNotBlank:
      return FHasValue;
    case voLogicalAnd:
      return LogicalAnd(Value);
    case voLogicalOr:
      return LogicalOr(Value);
    case voIsOneOf:
      return IsOneOf(Value);
    case voIsNoneOf:
      return IsNoneOf(Value);
  }
  // Reached for a code outside the cases above; GetOperatorName then shows it as a number.
  throw TValueClassException(rtl::Format("Operator \"%s\" not implemented for type \"%s\"",
                                         GetOperatorName(OpKind), GetTypeName()));
}

bool TValueBase::IsOneOf(const std::string& Values) const {
  size_t start = 0;
  while (true) {
    const size_t comma = Values.find(',', start);
    // Items go to IsEqual as they stand, with spaces kept. For a held 5, "3,5,8" tests "3", then
    // "5", and returns before "8" is parsed. An empty list still tests one empty item.
    if (IsEqual(
            Values.substr(start, comma == std::string::npos ? std::string::npos : comma - start))) {
      return true;
    }
    // Leaving here also matters for the next step: npos + 1 wraps to 0 and would restart the scan.
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

// An error raised by IsEqual, such as for an unset value, passes through here rather than counting
// as no match.
bool TValueBase::IsNoneOf(const std::string& Values) const { return !IsOneOf(Values); }

std::string TValueBase::GetOperatorName(TOperatorKind OpKind) {
  const auto index = static_cast<size_t>(OpKind);
  return index < kOperatorNames.size() ? kOperatorNames[index] : std::to_string(index);
}

TOperatorKind TValueBase::GetOperatorKind(std::string_view OperatorName) {
  for (size_t i = 0; i < kOperatorNames.size(); ++i) {
    if (rtl::SameTextAscii(OperatorName, kOperatorNames[i])) return static_cast<TOperatorKind>(i);
  }
  // The numeric text GetOperatorName gives for an unknown code is not read back, so "15" ends
  // here.
  throw TValueClassException(rtl::Format("Invalid operator \"%s\"", OperatorName));
}

std::string TValueBase::GetValueKindName(TValueKind VKind) {
  const auto index = static_cast<size_t>(VKind);
  return index < kValueKindNames.size() ? kValueKindNames[index] : std::to_string(index);
}

void TValueBase::NoteSet(bool differs) {
  // Leaving null counts as a change even when the new value equals the stored one, as when 0 is
  // set on a fresh integer. Going from 5 to 6 and back to 5 stays marked as changed, since nothing
  // here lowers the flag.
  if (!FHasValue) {
    FValueChanged = true;
    FHasValue = true;
  } else if (differs) {
    FValueChanged = true;
  }
}

void TValueBase::RaiseValueNotSet() const {
  std::string message = rtl::Format("Value not set for object of type \"%s\"", GetTypeName());
  // The type name goes in first, so that a '%' in a holder's field name is
  // never read as a format.
  if (FParent) {
    // A holder of class TOrder that calls this value Total puts "TOrder.Total: " before the
    // message.
    message = FParent->ClassName() + "." + FParent->GetValueName(this) + ": " + message;
  }
  throw TValueClassException(message);
}

void TValueBase::RaiseInvalidValue(const std::string& Text) const {
  throw TValueClassException(
      rtl::Format("Value \"%s\" is invalid for type \"%s\"", Text, GetTypeName()));
}

void TValueBase::RaiseNotImplemented(const char* Method) const {
  throw TValueClassException(
      rtl::Format("Method %s() not implemented for type \"%s\"", Method, GetTypeName()));
}

void TValueBase::RaiseInvalidAssign(const TValueBase& Source) const {
  throw TValueClassException(
      rtl::Format("%s.Assign(): invalid type \"%s\"", ClassName(), Source.ClassName()));
}

bool TValueBase::IsSameClass(const TValueBase& Source) const {
  // A subclass that keeps its parent's ClassName counts as the same class; one with its own name
  // is refused by AssignSameClass.
  return Source.ClassName() == ClassName();
}

}  // namespace kavet
