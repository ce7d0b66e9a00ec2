// The object value: ownership, relating field, JSON function and loading.

#include <gtest/gtest.h>

#include "core/values/object_value.h"

namespace kavet {
namespace {

// Reports its own destruction through a flag the test owns and counts its loads, so ownership and
// the load function can be observed from outside. The flag must outlive the payload, because the
// destructor writes to it.
class Payload : public TObject {
 public:
  explicit Payload(bool* destroyed) : destroyed_(destroyed) {}
  ~Payload() override { *destroyed_ = true; }
  std::string ClassName() const override { return "Payload"; }
  int loads = 0;

 private:
  bool* destroyed_;
};

// Gives any child the name Campaign, from which RelatedFieldName builds "CampaignId".
class Holder : public TValueParent {
 public:
  std::string ClassName() const override { return "THolder"; }
  std::string GetValueName(const TValueBase*) const override { return "Campaign"; }
};

TEST(ObjectValue, OwnsAndDescribesItsObject) {
  bool destroyed = false;
  {
    // An empty field name means the related field is worked out on request: "Id" while there is no
    // parent, the parent's name for the value plus "Id" afterwards. A given name, like FormId in
    // the next test, is used as it is.
    TObjectValue value(std::make_unique<Payload>(&destroyed), "", true);
    EXPECT_EQ(value.GetValueKind(), vkObject);
    EXPECT_EQ(value.DataType(), vdtStructure);
    EXPECT_TRUE(value.IsDominated());
    EXPECT_FALSE(value.HasValue());
    EXPECT_EQ(value.RelatedFieldName(), "Id");
    Holder holder;
    value.SetParent(&holder);
    EXPECT_EQ(value.RelatedFieldName(), "CampaignId");
    EXPECT_TRUE(value.ToJSON().IsObject());
    // Without a JSON function the value still yields an object, just one with no pairs.
    EXPECT_EQ(value.ToJSON().Count(), 0u);
  }
  EXPECT_TRUE(destroyed);
}

TEST(ObjectValue, RunsItsFunctions) {
  bool destroyed = false;
  TObjectValue value(
      std::make_unique<Payload>(&destroyed), "FormId", false,
      [](const TObject& object) {
        return json::Value::NewObject().AddPair("class", object.ClassName());
      },
      [](TObject& object) { ++static_cast<Payload&>(object).loads; });
  EXPECT_EQ(value.RelatedFieldName(), "FormId");
  EXPECT_EQ(value.ToJSON().ToJSON(), "{\"class\":\"Payload\"}");
  value.LoadData();
  // LoadData ran the load function once and also marked the value as held.
  EXPECT_TRUE(value.HasValue());
  EXPECT_EQ(static_cast<Payload*>(value.Value())->loads, 1);
}

TEST(ObjectValue, RefusesAMissingEntityAndEveryOtherOperation) {
  try {
    TObjectValue value(nullptr, "", false);
    ADD_FAILURE() << "no error";
  } catch (const rtl::EArgumentNilException& e) {
    EXPECT_NE(e.Message().find("AEntity"), std::string::npos);
  }
  bool destroyed = false;
  TObjectValue value(std::make_unique<Payload>(&destroyed), "", false);
  // The value is marked as held first, so the refusals below cannot be put down to a missing
  // value.
  value.SetHasValue(true);
  const std::function<void()> refused[] = {
      [&] { value.GetAsString(); },
      [&] { value.SetAsString("x"); },
      [&] { value.GetAsVariant(); },
      [&] { value.FormatValue("", ""); },
      [&] { value.IsEqual("x"); },
      [&] { value.Contains("x"); },
      [&] { value.IsOperatorSupported(voIsEqual); },
      [&] { value.CompareTo(value); },
      [&] { value.SameAs(value); },
      [&] { value.Assign(value); },
  };
  for (const auto& call : refused) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const TValueClassException& e) {
      EXPECT_EQ(e.Message(), "Not implemented");
    }
  }
  // Unlike "x" above, the empty text is accepted and clears the held state.
  value.SetAsString("");
  EXPECT_FALSE(value.HasValue());
}

}  // namespace
}  // namespace kavet
