/*
 * Owns one object and hands its JSON output and data loading to functions given at construction.
 * The has-value flag is separate from owning the object: LoadData or SetHasValue sets it, and
 * ToJSON works without it. The overridden text, variant and comparison operations throw.
 */
#include "core/values/object_value.h"

#include "platform/rtl/format.h"

namespace kavet {

namespace {

// [[noreturn]] lets the overrides that have a result end without a return statement.
[[noreturn]] void NotImplemented() { throw TValueClassException("Not implemented"); }

}  // namespace

TObjectValue::TObjectValue(std::unique_ptr<TObject> AEntity, std::string ARelatedTo,
                           bool AIsDominated, TToJsonFunc AToJsonFunc, TLoadDataFunc ALoadDataFunc)
    : TValueBase(false),
      FValue(std::move(AEntity)),
      FIsDominated(AIsDominated),
      FRelatedFieldName(std::move(ARelatedTo)),
      FToJsonFunc(std::move(AToJsonFunc)),
      FLoadDataFunc(std::move(ALoadDataFunc)) {
  // FValue is tested because AEntity has already been moved from and is null by now.
  if (!FValue) throw rtl::EArgumentNilException("Specified argument cannot be nil: AEntity");
  SetDataType(vdtStructure);
}

std::string TObjectValue::RelatedFieldName() const {
  if (!FRelatedFieldName.empty()) return FRelatedFieldName;
  // A holder that names this value "Customer" gives "CustomerId"; without a parent the result is
  // just "Id".
  const std::string name = Parent() ? Parent()->GetValueName(this) : std::string();
  return rtl::Format("%sId", name);
}

json::Value TObjectValue::ToJSON() const {
  if (FToJsonFunc) return FToJsonFunc(*FValue);
  return json::Value::NewObject();
}

void TObjectValue::LoadData() {
  // If the function throws, the flag keeps its earlier state, since it is set afterwards.
  if (FLoadDataFunc) FLoadDataFunc(*FValue);
  SetHasValue(true);
}

dataset::Variant TObjectValue::GetAsVariant() const { NotImplemented(); }
void TObjectValue::Assign(const TValueBase&) { NotImplemented(); }
std::string TObjectValue::FormatValue(const std::string&, const std::string&) const {
  NotImplemented();
}
bool TObjectValue::SameAs(const TValueBase&) const { NotImplemented(); }
bool TObjectValue::IsEqual(const std::string&) const { NotImplemented(); }
bool TObjectValue::IsNotEqual(const std::string&) const { NotImplemented(); }
bool TObjectValue::IsGreater(const std::string&) const { NotImplemented(); }
bool TObjectValue::IsGreaterOrEqual(const std::string&) const { NotImplemented(); }
bool TObjectValue::IsLower(const std::string&) const { NotImplemented(); }
bool TObjectValue::IsLowerOrEqual(const std::string&) const { NotImplemented(); }
bool TObjectValue::StartsWith(const std::string&) const { NotImplemented(); }
bool TObjectValue::DoesNotStartWith(const std::string&) const { NotImplemented(); }
bool TObjectValue::Contains(const std::string&) const { NotImplemented(); }
bool TObjectValue::LogicalAnd(const std::string&) const { NotImplemented(); }
bool TObjectValue::LogicalOr(const std::string&) const { NotImplemented(); }
// Even this query throws, so a caller that probes operators must rule out vkObject first.
bool TObjectValue::IsOperatorSupported(TOperatorKind) const { NotImplemented(); }
int TObjectValue::CompareTo(const TValueBase&) const { NotImplemented(); }
// GetAsString comes here just for a held value; a null one gives empty text without throwing.
std::string TObjectValue::ValueToString() const { NotImplemented(); }
void TObjectValue::ValueFromString(const std::string&) { NotImplemented(); }

}  // namespace kavet
