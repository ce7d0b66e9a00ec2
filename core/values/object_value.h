#pragma once
// TObjectValue: a field that owns an object (a related entity, a collection
// of entities or another data object) with the name of the field through
// which the held data relate, and the functions that write it as JSON and
// load its data. It has no text, variant or comparison forms.

#include <functional>
#include <memory>
#include <string>

#include "core/values/object.h"
#include "core/values/value_base.h"
#include "platform/json/json_value.h"

namespace kavet {

class TObjectValue : public TValueBase {
 public:
  using TToJsonFunc = std::function<json::Value(const TObject&)>;
  using TLoadDataFunc = std::function<void(TObject&)>;

  // A missing entity raises rtl::EArgumentNilException naming "AEntity".
  TObjectValue(std::unique_ptr<TObject> AEntity, std::string ARelatedTo, bool AIsDominated,
               TToJsonFunc AToJsonFunc = nullptr, TLoadDataFunc ALoadDataFunc = nullptr);

  TValueKind GetValueKind() const override { return vkObject; }
  std::string GetTypeName() const override { return "object"; }
  std::string ClassName() const override { return "TObjectValue"; }

  TObject* Value() const { return FValue.get(); }
  bool IsDominated() const { return FIsDominated; }
  // The relating field, or the holder's name for this value followed by "Id".
  std::string RelatedFieldName() const;

  // The JSON function applied to the object, or an empty JSON object.
  json::Value ToJSON() const;
  // Runs the loading function, when there is one, and marks the value held.
  void LoadData();
  void SetHasValue(bool Value) { TValueBase::SetHasValue(Value); }

  // Every other operation raises "Not implemented".
  dataset::Variant GetAsVariant() const override;
  void Assign(const TValueBase& ValObj) override;
  std::string FormatValue(const std::string& FormatStr,
                          const std::string& ValueIfBlank) const override;
  bool SameAs(const TValueBase& ValObj) const override;
  bool IsEqual(const std::string& Value) const override;
  bool IsNotEqual(const std::string& Value) const override;
  bool IsGreater(const std::string& Value) const override;
  bool IsGreaterOrEqual(const std::string& Value) const override;
  bool IsLower(const std::string& Value) const override;
  bool IsLowerOrEqual(const std::string& Value) const override;
  bool StartsWith(const std::string& Value) const override;
  bool DoesNotStartWith(const std::string& Value) const override;
  bool Contains(const std::string& Value) const override;
  bool LogicalAnd(const std::string& Value) const override;
  bool LogicalOr(const std::string& Value) const override;
  bool IsOperatorSupported(TOperatorKind OpKind) const override;
  int CompareTo(const TValueBase& ValueObj) const override;

 protected:
  std::string ValueToString() const override;
  void ValueFromString(const std::string& Value) override;

 private:
  std::unique_ptr<TObject> FValue;
  bool FIsDominated;
  std::string FRelatedFieldName;
  TToJsonFunc FToJsonFunc;
  TLoadDataFunc FLoadDataFunc;
};

}  // namespace kavet
