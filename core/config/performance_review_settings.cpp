/*
 * Converts the performance-review settings to and from JSON. Both directions spell out the same
 * member names, so a renamed or added field has to be changed in both. Writing uses the exact
 * names, while reading goes through FindMember and ignores case.
 */
#include "core/config/performance_review_settings.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/unicode.h"

namespace kavet {

namespace {

// The first member whose name matches without regard to case; nullptr for
// none and for null.
const json::Value* FindMember(const json::Value& object, std::string_view name) {
  // The first match decides, even when it is null: {"dbId":1,"DBID":2} gives 1, and
  // {"dbId":null,"DBID":5} gives nullptr. The pointer returned refers into the object and must not
  // outlive it.
  for (const json::Member& member : object.GetMembers()) {
    if (rtl::SameTextAscii(member.name, name)) {
      return member.value.IsNull() ? nullptr : &member.value;
    }
  }
  return nullptr;
}

}  // namespace

json::Value TPerformanceReviewSettings::ToJsonObject(const TJsonOptions& Options) const {
  json::Value object = json::Value::NewObject();
  object.AddPair("dbId", FDbId);
  object.AddPair("smtpSettingsId", FSmtpSettingsId);
  // Left out only when the mail is empty and the option is set. Reading such an object back still
  // gives an empty mail, since that is the field's initial value.
  if (!(FSenderMail.empty() && Options.Contains(TJsonOption::joIgnoreEmptyStrings))) {
    object.AddPair("senderMail", FSenderMail);
  }
  object.AddPair("senderType", FSenderType);
  object.AddPair("allowEditAfterFormCompletion", FAllowEditAfterFormCompletion);
  object.AddPair("sendBilingualNotifications", FSendBilingualNotifications);
  return object;
}

std::unique_ptr<TPerformanceReviewSettings> TPerformanceReviewSettings::JsonToObject(
    const json::Value& Object, const TJsonOptions& Options) {
  if (!Object.IsObject()) {
    throw rtl::EJSONException(rtl::Format("TPerformanceReviewSettings: a JSON %s is no object",
                                          json::KindName(Object.GetKind())));
  }
  // Starts from the initial values in the class, so an empty JSON object gives sender type 1, zero
  // ids and false flags. If a later conversion raises, the unique_ptr frees the partly filled
  // object.
  auto settings = std::make_unique<TPerformanceReviewSettings>();
  if (const json::Value* value = FindMember(Object, "dbId")) settings->FDbId = value->AsInt();
  if (const json::Value* value = FindMember(Object, "smtpSettingsId")) {
    settings->FSmtpSettingsId = value->AsInt();
  }
  if (const json::Value* value = FindMember(Object, "senderMail")) {
    settings->FSenderMail = value->AsString();
  }
  if (const json::Value* value = FindMember(Object, "senderType")) {
    settings->FSenderType = value->AsInt();
  }
  if (const json::Value* value = FindMember(Object, "allowEditAfterFormCompletion")) {
    settings->FAllowEditAfterFormCompletion = value->AsBool();
  }
  if (const json::Value* value = FindMember(Object, "sendBilingualNotifications")) {
    settings->FSendBilingualNotifications = value->AsBool();
  }
  return settings;
}

}  // namespace kavet
