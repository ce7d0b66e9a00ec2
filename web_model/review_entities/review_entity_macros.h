#pragma once
// The column lists of the performance-review entities are declared once, as
// X-macro lists of (value class, column name, property name), and expanded
// into the fields, the properties and the registration in column order:
//
//   #define KAVET_CAMPAIGN_COLUMNS(X, H)  (a backslash ends the line)
//     X(TStringValue, "Name", Name) X(TStringValue, "Name2", Name2)
//
// H marks a column that has no property.

#include <memory>
#include <string>

#include "core/records/base_entity.h"
#include "web_model/entities/entity_fields.h"

namespace kavet::review_columns {

template <class V>
V* Make(TRecordBase& Rec, const std::string& Name);

template <>
inline TIntValue* Make<TIntValue>(TRecordBase& Rec, const std::string& Name) {
  return entity_fields::Int(Rec, Name);
}
template <>
inline TFloatValue* Make<TFloatValue>(TRecordBase& Rec, const std::string& Name) {
  return entity_fields::Float(Rec, Name);
}
template <>
inline TStringValue* Make<TStringValue>(TRecordBase& Rec, const std::string& Name) {
  return entity_fields::Text(Rec, Name);
}
template <>
inline TBoolValue* Make<TBoolValue>(TRecordBase& Rec, const std::string& Name) {
  return entity_fields::Bool(Rec, Name);
}
template <>
inline TDateTimeValue* Make<TDateTimeValue>(TRecordBase& Rec, const std::string& Name) {
  return entity_fields::Date(Rec, Name);
}

}  // namespace kavet::review_columns

#define KAVET_REVIEW_ACCESSOR(Kind, Column, Property) \
  Kind* Property() const { return F##Property; }
#define KAVET_REVIEW_NO_ACCESSOR(Kind, Column, Property)
#define KAVET_REVIEW_FIELD(Kind, Column, Property) Kind* F##Property = nullptr;
#define KAVET_REVIEW_REGISTER(Kind, Column, Property) \
  F##Property = ::kavet::review_columns::Make<Kind>(*this, Column);

// A base entity (Id, Mts, Mu, then the listed columns).
#define KAVET_REVIEW_ENTITY(Class, COLUMNS)                      \
  class Class : public TBaseEntity {                             \
   public:                                                       \
    Class();                                                     \
    std::string ClassName() const override { return #Class; }    \
    std::unique_ptr<TRecordBase> CreateObject() const override { \
      return std::make_unique<Class>();                          \
    }                                                            \
    COLUMNS(KAVET_REVIEW_ACCESSOR, KAVET_REVIEW_NO_ACCESSOR)     \
                                                                 \
   private:                                                      \
    COLUMNS(KAVET_REVIEW_FIELD, KAVET_REVIEW_FIELD)              \
  };

#define KAVET_REVIEW_ENTITY_CONSTRUCTOR(Class, COLUMNS) \
  Class::Class() : TBaseEntity(false) { COLUMNS(KAVET_REVIEW_REGISTER, KAVET_REVIEW_REGISTER) }
