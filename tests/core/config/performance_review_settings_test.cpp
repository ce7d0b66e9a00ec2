/*
 * Takes performance review settings to JSON and back, fixing the member names, their order and the
 * defaults. Writing is checked against the exact text and then by a round trip through the reader.
 * Reading starts from the defaults and overwrites only what the JSON supplies, while values of the
 * wrong type raise an exception.
 */
#include "core/config/performance_review_settings.h"

#include <gtest/gtest.h>

#include "platform/json/json_parser.h"
#include "platform/rtl/exceptions.h"

namespace kavet {
namespace {

TEST(PerformanceReviewSettings, WritesEveryFieldUnderItsJsonName) {
  TPerformanceReviewSettings settings;
  EXPECT_EQ(settings.ToJsonObject(DefaultJsonOptions()).ToJSON(),
            R"({"dbId":0,"smtpSettingsId":0,"senderMail":"","senderType":1,)"
            R"("allowEditAfterFormCompletion":false,"sendBilingualNotifications":false})");
  settings.SetDbId(3);
  settings.SetSenderMail("hr@example.bg");
  settings.SetSendBilingualNotifications(true);
  const auto back = TPerformanceReviewSettings::JsonToObject(
      settings.ToJsonObject(DefaultJsonOptions()), DefaultJsonOptions());
  EXPECT_EQ(back->GetDbId(), 3);
  EXPECT_EQ(back->GetSenderMail(), "hr@example.bg");
  EXPECT_TRUE(back->GetSendBilingualNotifications());
  EXPECT_EQ(back->GetSenderType(), 1);

  // With this option an empty string is left out altogether, so the lookup finds no member instead
  // of an empty one.
  TJsonOptions ignore_empty = DefaultJsonOptions();
  ignore_empty.Include(TJsonOption::joIgnoreEmptyStrings);
  EXPECT_EQ(TPerformanceReviewSettings().ToJsonObject(ignore_empty).GetValue("senderMail"),
            nullptr);
}

TEST(PerformanceReviewSettings, ReadsMembersWithoutRegardToCaseAndKeepsMissingOnes) {
  // DBID matches dbId, the null leaves the id at 0, the absent senderMail stays empty and the
  // unknown member is passed over.
  const auto settings = TPerformanceReviewSettings::JsonToObject(
      json::Parse(R"({"DBID":7,"smtpSettingsId":null,"senderType":2,"other":1,)"
                  R"("allowEditAfterFormCompletion":true})"),
      DefaultJsonOptions());
  EXPECT_EQ(settings->GetDbId(), 7);
  EXPECT_EQ(settings->GetSmtpSettingsId(), 0);
  EXPECT_EQ(settings->GetSenderType(), 2);
  EXPECT_TRUE(settings->GetAllowEditAfterFormCompletion());
  EXPECT_EQ(settings->GetSenderMail(), "");

  EXPECT_THROW(TPerformanceReviewSettings::JsonToObject(json::Parse(R"({"dbId":"x"})"),
                                                        DefaultJsonOptions()),
               rtl::EJSONException);
  EXPECT_THROW(TPerformanceReviewSettings::JsonToObject(json::Parse("[]"), DefaultJsonOptions()),
               rtl::EJSONException);
}

}  // namespace
}  // namespace kavet
