// Statement parameters by name.

#include <gtest/gtest.h>

#include "platform/dataset/params.h"
#include "platform/rtl/exceptions.h"

namespace dataset {
namespace {

// Checks that ParseSQL collects the named markers of a statement, and that a parameter takes its
// data type from the setter last used. The first test compares both the returned count and the
// stored names, in order of appearance; the second takes one parameter through setting, clearing
// and lookup.
TEST(ParamsTest, ParseSqlFindsEachNamedMarkerOnce) {
  struct Case {
    const char* sql;
    std::vector<std::string> names;
  } cases[] = {
      {"insert into T (A,B) values(:A,:B)", {"A", "B"}},
      {"update T set A=:A where Id=:Id and Id2=:ID", {"A", "Id"}},
      {"select ':x', \":y\" from T where a::int = :z", {"z"}},
      {"select 'it''s :no' from T where a=:yes", {"yes"}},
      {"select 1 from T where a=: and b=:", {}},
      {"select 'unterminated :x", {}},
  };
  // ":Id" and ":ID" give one parameter, spelled as first met. Quoted text, "::int" and a colon
  // without a name give none.
  for (const auto& c : cases) {
    TParams params;
    EXPECT_EQ(params.ParseSQL(c.sql), static_cast<int>(c.names.size())) << c.sql;
    std::vector<std::string> names;
    for (int i = 0; i < params.Count(); ++i) names.push_back(params.Items(i).Name());
    EXPECT_EQ(names, c.names) << c.sql;
  }
}

TEST(ParamsTest, TypedSettersSetTheTypeAndClearKeepsIt) {
  TParams params;
  TParam& p = params.CreateParam(ftUnknown, "When");
  p.SetAsDateTime(rtl::EncodeDate(2024, 1, 2));
  EXPECT_EQ(p.DataType(), ftDateTime);
  EXPECT_EQ(p.AsDateTime(), rtl::EncodeDate(2024, 1, 2));
  p.Clear();
  EXPECT_TRUE(p.IsNull());
  EXPECT_EQ(p.DataType(), ftDateTime);
  p.SetAsBoolean(false);
  EXPECT_EQ(p.DataType(), ftBoolean);
  EXPECT_FALSE(p.IsNull());
  // Lookup ignores case and returns the stored object itself, not a copy.
  EXPECT_EQ(params.FindParam("when"), &p);
  try {
    params.ParamByName("Other");
    FAIL();
  } catch (const rtl::EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Parameter 'Other' not found");
  }
  EXPECT_THROW(params.Items(1), rtl::EListError);
}

}  // namespace
}  // namespace dataset
