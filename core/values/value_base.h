#pragma once
// TValueBase: a nullable typed value with a changed flag. It reads and writes
// itself as text, a variant and an SQL literal, compares itself with another
// value or with a text operand under named operators, and names its holder
// in the error it raises when a null value is read.

#include <string>
#include <string_view>

#include "core/values/value_kinds.h"
#include "platform/dataset/variant.h"

namespace kavet {

class TValueBase {
 public:
  explicit TValueBase(bool ProvideDefaultValue = false);
  virtual ~TValueBase() = default;
  TValueBase(const TValueBase&) = delete;
  TValueBase& operator=(const TValueBase&) = delete;

  // Per class: the kind, the type name of the kind table and the class name.
  virtual TValueKind GetValueKind() const = 0;
  virtual std::string GetTypeName() const = 0;
  virtual std::string ClassName() const = 0;

  TValueKind ValueKind() const { return GetValueKind(); }
  std::string ValueKindName() const { return GetTypeName(); }
  bool HasValue() const { return FHasValue; }
  bool ValueChanged() const { return FValueChanged; }
  bool ProvideDefaultValue() const { return FProvideDefaultValue; }
  TValueParent* Parent() const { return FParent; }
  bool OutputEscaping() const { return FOutputEscaping; }
  void SetOutputEscaping(bool Value) { FOutputEscaping = Value; }
  TValueDataType DataType() const { return FDataType; }

  void Clear();
  void SetParent(TValueParent* Parent) { FParent = Parent; }
  void ResetValueChanged() { FValueChanged = false; }
  void SetValueChanged(bool Value) { FValueChanged = Value; }

  // Empty text when null. Setting an empty text clears the value; any other
  // text is parsed (a text that does not parse leaves the value unchanged).
  std::string GetAsString() const;
  void SetAsString(const std::string& Value);
  std::string AsString() const { return GetAsString(); }

  virtual dataset::Variant GetAsVariant() const = 0;
  dataset::Variant AsVariant() const { return GetAsVariant(); }

  // The value as an SQL literal: texts and date-times quoted with every quote
  // doubled (empty when null or empty), Booleans 'T' or 'F', the rest as text.
  std::string GetAsSqlValue() const;

  virtual void Assign(const TValueBase& ValObj) = 0;
  virtual std::string FormatValue(const std::string& FormatStr,
                                  const std::string& ValueIfBlank) const = 0;
  virtual bool SameAs(const TValueBase& ValObj) const = 0;
  // Raises unless the other value is of the same kind.
  virtual void CheckType(const TValueBase& ValObj) const;

  // Comparisons with a text operand, parsed by the class's own rule.
  virtual bool IsEqual(const std::string& Value) const;
  virtual bool IsNotEqual(const std::string& Value) const;
  virtual bool IsGreater(const std::string& Value) const;
  virtual bool IsGreaterOrEqual(const std::string& Value) const;
  virtual bool IsLower(const std::string& Value) const;
  virtual bool IsLowerOrEqual(const std::string& Value) const;
  virtual bool StartsWith(const std::string& Value) const;
  virtual bool DoesNotStartWith(const std::string& Value) const;
  virtual bool Contains(const std::string& Value) const;
  virtual bool LogicalAnd(const std::string& Value) const;
  virtual bool LogicalOr(const std::string& Value) const;

  virtual bool IsOperatorSupported(TOperatorKind OpKind) const = 0;
  // Order against another value of the same class, from the stored fields.
  virtual int CompareTo(const TValueBase& ValueObj) const = 0;

  bool ExecuteOperator(TOperatorKind OpKind, const std::string& Value) const;
  // `Values` is split at every "," (items are not trimmed).
  bool IsOneOf(const std::string& Values) const;
  bool IsNoneOf(const std::string& Values) const;

  static std::string GetOperatorName(TOperatorKind OpKind);
  // Without regard to case; raises "Invalid operator "%s"".
  static TOperatorKind GetOperatorKind(std::string_view OperatorName);
  static std::string GetValueKindName(TValueKind VKind);

 protected:
  // Called only while a value is held / with a non-empty text.
  virtual std::string ValueToString() const = 0;
  virtual void ValueFromString(const std::string& Value) = 0;

  // Bookkeeping of every setter: a null value becomes held and changed; a
  // held one is changed when `differs`.
  void NoteSet(bool differs);
  void SetHasValue(bool Value) { FHasValue = Value; }
  void SetDataType(TValueDataType Value) { FDataType = Value; }

  // "Value not set for object of type "%s"", prefixed with the holder's
  // class and field name when the value has a holder.
  [[noreturn]] void RaiseValueNotSet() const;
  // "Value "%s" is invalid for type "%s"".
  [[noreturn]] void RaiseInvalidValue(const std::string& Text) const;
  // "Method %s() not implemented for type "%s"".
  [[noreturn]] void RaiseNotImplemented(const char* Method) const;
  // "%s.Assign(): invalid type "%s"".
  [[noreturn]] void RaiseInvalidAssign(const TValueBase& Source) const;
  // Whether `Source` is of this class (same class name).
  bool IsSameClass(const TValueBase& Source) const;
  // Copies null state; the caller copies the value. Leaves the changed flag.
  void AssignNullState(const TValueBase& Source) { FHasValue = Source.FHasValue; }

 private:
  TValueParent* FParent = nullptr;
  bool FHasValue = false;
  bool FValueChanged = false;
  TValueDataType FDataType = vdtSimple;
  bool FProvideDefaultValue = false;
  bool FOutputEscaping = false;
};

}  // namespace kavet
