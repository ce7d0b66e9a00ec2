/*
 * Checks TRestJson, which writes marshal classes as plain JSON: no type or id around the fields,
 * shortened member names and dates as text. It works from the same field descriptions as
 * TJSONMarshal, so one class serves both forms. Reading is lenient about members that are unknown,
 * missing or null, but strict about values of the wrong kind. Date text depends on the options
 * and, in the local form, on the process's time zone, which the tests set for a scope.
 */
#include "platform/dbx/rest_json.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_parser.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/enum_names.h"
#include "tests/support/scoped_time_zone.h"

namespace resttest {

RTL_ENUM(TRestColour, uint8_t, rcRed, rcGreen);

class TRestLine : public dbx::TMarshalObject {
  DBX_CLASS(TRestLine, dbx::TMarshalObject)
 public:
  int32_t FQty = 0;
  rtl::TDateTime FAt = 0;
};

class TRestBase : public dbx::TMarshalObject {
  DBX_CLASS(TRestBase, dbx::TMarshalObject)
 public:
  // Not zero, so that a reader which cleared missing members would be noticed; "kept" in
  // TRestSample does the same for text.
  int32_t FId = 7;
};

class TRestSample : public TRestBase {
  DBX_CLASS(TRestSample, TRestBase)
 public:
  std::string FDbAuthType = "kept";
  rtl::TDateTime FCTS = 0;
  int32_t AbsSumNo = 0;
  bool FIsOk = false;
  double FRate = 0;
  TRestColour FColour = TRestColour::rcRed;
  std::unique_ptr<TRestLine> FLine;
  std::vector<std::unique_ptr<TRestLine>> FLines;
  std::vector<int32_t> FIds;
};

// DBX_DATE_FIELD is what makes a field come out as date text here; on the wire the same field is
// still a number. FRate, under plain DBX_FIELD, stays 2.5.
DBX_DEFINE_CLASS(TRestLine, "RestTest", DBX_FIELD(FQty), DBX_DATE_FIELD(FAt))
DBX_DEFINE_CLASS(TRestBase, "RestTest", DBX_FIELD(FId))
DBX_DEFINE_CLASS(TRestSample, "RestTest", DBX_FIELD(FDbAuthType), DBX_DATE_FIELD(FCTS),
                 DBX_FIELD(AbsSumNo), DBX_FIELD(FIsOk), DBX_FIELD(FRate), DBX_FIELD(FColour),
                 DBX_FIELD(FLine), DBX_FIELD(FLines), DBX_FIELD(FIds))

}  // namespace resttest

namespace dbx {
namespace {

using kavet::testing_support::ScopedTimeZone;
using resttest::TRestLine;
using resttest::TRestSample;

// FLine stays null while FLines holds one object, so the expected text shows both an absent and a
// present nested object. The 45 milliseconds must appear padded, as ".045".
std::unique_ptr<TRestSample> Sample() {
  auto sample = std::make_unique<TRestSample>();
  sample->FId = 3;
  sample->FDbAuthType = "ad";
  sample->FCTS = rtl::EncodeDateTime(2024, 3, 15, 10, 20, 30, 45);
  sample->AbsSumNo = 12;
  sample->FIsOk = true;
  sample->FRate = 2.5;
  sample->FColour = resttest::TRestColour::rcGreen;
  auto line = std::make_unique<TRestLine>();
  line->FQty = 4;
  line->FAt = rtl::EncodeDate(2024, 7, 1);
  sample->FLines.push_back(std::move(line));
  sample->FIds = {1, 2};
  return sample;
}

// Traced through: "FCTS" loses its F and becomes "cTS", with only the first remaining letter
// lowered. "FFirstName" loses one F, not two. A small f counts as the prefix as well, so "fName"
// gives "name", while "AbsSumNo" has none to lose.
TEST(RestJson, MemberNamesDropOneLeadingFAndLowerTheFirstLetter) {
  const struct {
    const char* field;
    const char* member;
  } cases[] = {
      {"FDbAuthType", "dbAuthType"},
      {"FCTS", "cTS"},
      {"AbsSumNo", "absSumNo"},
      {"FFirstName", "firstName"},
      {"fName", "name"},
      {"Id", "id"},
      {"FForeigner", "foreigner"},
      {"FFirstName2", "firstName2"},
  };
  for (const auto& c : cases) EXPECT_EQ(TRestJson::MemberName(c.field), c.member) << c.field;
}

TEST(RestJson, WritesEveryFieldInOrderWithDatesAsTextAndNestedObjectsPlain) {
  EXPECT_EQ(TRestJson::ObjectToJsonString(*Sample()),
            R"({"id":3,"dbAuthType":"ad","cTS":"2024-03-15T10:20:30.045Z","absSumNo":12,)"
            R"("isOk":true,"rate":2.5,"colour":"rcGreen","line":null,)"
            R"("lines":[{"qty":4,"at":"2024-07-01T00:00:00.000Z"}],"ids":[1,2]})");
}

TEST(RestJson, OneDescriptionServesTheWireFormToo) {
  // The same class on the wire: declared names, dates as numbers.
  const json::Value wire = TJSONMarshal().Marshal(*Sample());
  const json::Value& fields = wire.At("fields");
  EXPECT_EQ(fields.At("FCTS").AsDouble(), rtl::EncodeDateTime(2024, 3, 15, 10, 20, 30, 45));
  EXPECT_EQ(fields.At("AbsSumNo").AsInt(), 12);
  EXPECT_EQ(fields.At("FLines").Get(0).At("type").AsString(), "RestTest.TRestLine");
}

TEST(RestJson, LocalOffsetFormFollowsDaylightSaving) {
  // In this POSIX notation the sign is reversed: EET-2 lies two hours east of UTC. Summer time
  // runs from the last Sunday of March to the last Sunday of October, so January gets +02:00 and
  // July +03:00.
  ScopedTimeZone zone("EET-2EEST,M3.5.0/3,M10.5.0/4");
  TRestSample sample;
  sample.FCTS = rtl::EncodeDate(2024, 1, 15);
  EXPECT_EQ(TRestJson::ObjectToJsonObject(sample, kRestEmptyOptions).At("cTS").AsString(),
            "2024-01-15T00:00:00.000+02:00");
  sample.FCTS = rtl::EncodeDateTime(2024, 7, 15, 8, 0, 0, 0);
  EXPECT_EQ(TRestJson::ObjectToJsonObject(sample, kRestEmptyOptions).At("cTS").AsString(),
            "2024-07-15T08:00:00.000+03:00");
  // Without options the same clock time is written with a Z. The digits are not converted in
  // either form; only the suffix differs.
  EXPECT_EQ(TRestJson::ObjectToJsonObject(sample).At("cTS").AsString(), "2024-07-15T08:00:00.000Z");

  // A zero offset is written as Z, not as +00:00. The zone objects are destroyed in reverse order
  // at the end of the test.
  ScopedTimeZone utc("UTC0");
  EXPECT_EQ(TRestJson::DateText(rtl::EncodeDate(2024, 7, 15), TRestDateForm::LocalOffset),
            "2024-07-15T00:00:00.000Z");
  ScopedTimeZone west("EST5");
  EXPECT_EQ(TRestJson::DateText(rtl::EncodeDate(2024, 7, 15), TRestDateForm::LocalOffset),
            "2024-07-15T00:00:00.000-05:00");
}

TEST(RestJson, ReadingIgnoresUnknownMembersKeepsMissingOnesAndTakesOffsetsToUtc) {
  const auto read = TRestJson::JsonToObject<TRestSample>(
      json::Parse(R"({"unknown":1,"absSumNo":5,"cTS":"2024-03-15T12:00:00.000+02:00","isOk":null,)"
                  R"("line":{"qty":9,"at":"2024-02-01T00:00:00Z","extra":"x"},)"
                  R"("lines":[{"qty":1},{"qty":2}],"colour":"rcGreen"})"));
  EXPECT_EQ(read->FId, 7);               // missing: the constructor's value
  EXPECT_EQ(read->FDbAuthType, "kept");  // missing
  EXPECT_FALSE(read->FIsOk);             // null: kept
  EXPECT_EQ(read->AbsSumNo, 5);
  // Noon at +02:00 is 10:00 in UTC, and that is what the field holds after reading.
  EXPECT_EQ(read->FCTS, rtl::EncodeDateTime(2024, 3, 15, 10, 0, 0, 0));
  EXPECT_EQ(read->FColour, resttest::TRestColour::rcGreen);
  ASSERT_NE(read->FLine, nullptr);
  EXPECT_EQ(read->FLine->FQty, 9);
  EXPECT_EQ(read->FLine->FAt, rtl::EncodeDate(2024, 2, 1));
  ASSERT_EQ(read->FLines.size(), 2u);
  EXPECT_EQ(read->FLines[1]->FQty, 2);
}

TEST(RestJson, WrittenObjectReadsBackEqual) {
  const auto sample = Sample();
  const auto back = TRestJson::JsonToObject<TRestSample>(TRestJson::ObjectToJsonObject(*sample));
  // Compares the two texts, which covers nested objects as well. It relies on the default Z form:
  // text with an offset of +02:00 would come back two hours earlier.
  EXPECT_EQ(TRestJson::ObjectToJsonString(*back), TRestJson::ObjectToJsonString(*sample));
}

TEST(RestJson, ListsBecomeArraysOfObjects) {
  std::vector<std::unique_ptr<TRestLine>> lines;
  EXPECT_EQ(TRestJson::ObjectListToJsonArray(lines).ToJSON(), "[]");
  lines.push_back(std::make_unique<TRestLine>());
  lines.push_back(nullptr);
  lines[0]->FQty = 2;
  // A date value of zero is 1899-12-30, the start of the date count, and is written like any other
  // date. A null element keeps its place in the array.
  EXPECT_EQ(TRestJson::ObjectListToJsonArray(lines).ToJSON(),
            R"([{"qty":2,"at":"1899-12-30T00:00:00.000Z"},null])");
}

// Only part of the message is compared. It names the declared field, such as "TRestSample.FCTS",
// not the JSON member "cTS".
TEST(RestJson, BadInputRaisesNamingThePlace) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"absSumNo":"five"})", "TRestSample.AbsSumNo"},
      {R"({"cTS":"15.03.2024"})", "TRestSample.FCTS"},
      {R"({"lines":[{"qty":true}]})", "FQty"},
      {R"([1])", "expected an object"},
  };
  for (const auto& c : cases) {
    // A new object for each case, since this overload reads into the object it is given.
    TRestSample sample;
    try {
      TRestJson::JsonToObject(json::Parse(c.text), sample);
      ADD_FAILURE() << c.text;
    } catch (const EConversionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace dbx
