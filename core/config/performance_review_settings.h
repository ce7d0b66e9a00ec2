#pragma once
// Performance-review settings. They do not come from the configuration file:
// the application server sends them as JSON and the gateway passes them on.
// In JSON the fields are named without their "F" and with a lower-case first
// letter ("dbId", "smtpSettingsId", ...).

#include <memory>
#include <string>
#include <utility>

#include "core/helpers/json_options.h"
#include "platform/json/json_value.h"

namespace kavet {

class TPerformanceReviewSettings {
 public:
  int GetDbId() const { return FDbId; }
  void SetDbId(int Value) { FDbId = Value; }
  int GetSmtpSettingsId() const { return FSmtpSettingsId; }
  void SetSmtpSettingsId(int Value) { FSmtpSettingsId = Value; }
  const std::string& GetSenderMail() const { return FSenderMail; }
  void SetSenderMail(std::string Value) { FSenderMail = std::move(Value); }
  int GetSenderType() const { return FSenderType; }
  void SetSenderType(int Value) { FSenderType = Value; }
  bool GetAllowEditAfterFormCompletion() const { return FAllowEditAfterFormCompletion; }
  void SetAllowEditAfterFormCompletion(bool Value) { FAllowEditAfterFormCompletion = Value; }
  bool GetSendBilingualNotifications() const { return FSendBilingualNotifications; }
  void SetSendBilingualNotifications(bool Value) { FSendBilingualNotifications = Value; }

  // The object as JSON: every field, in declaration order (with
  // joIgnoreEmptyStrings an empty sender mail is left out).
  json::Value ToJsonObject(const TJsonOptions& Options) const;
  // A new object from a JSON object: members are matched to the fields
  // without regard to case; a missing or null member keeps the initial value;
  // a member of another kind raises rtl::EJSONException.
  static std::unique_ptr<TPerformanceReviewSettings> JsonToObject(const json::Value& Object,
                                                                  const TJsonOptions& Options);

  int FDbId = 0;
  int FSmtpSettingsId = 0;
  std::string FSenderMail;
  int FSenderType = 1;
  bool FAllowEditAfterFormCompletion = false;
  bool FSendBilingualNotifications = false;
};

}  // namespace kavet
