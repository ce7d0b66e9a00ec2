#pragma once
// TDateTimeValue: a day count with the time as its fraction, optionally cut
// to the date or to the time, read and written with a format-settings
// provider (the process-wide one unless the value was given formats of its
// own).

#include <memory>
#include <string>

#include "core/values/format_settings_provider.h"
#include "core/values/typed_value.h"
#include "platform/rtl/datetime.h"

namespace kavet {

class TDateTimeValue : public TOrderedValue<rtl::TDateTime> {
 public:
  explicit TDateTimeValue(bool ProvideDefaultValue = false, TDateTimeValueMode AMode = dtmDateTime);
  TDateTimeValue(rtl::TDateTime Value, bool ProvideDefaultValue,
                 TDateTimeValueMode AMode = dtmDateTime);
  // The text must be a valid date-time of the provider's formats.
  TDateTimeValue(const std::string& Value, bool ProvideDefaultValue,
                 TDateTimeValueMode AMode = dtmDateTime);

  static TValueKind ClassValueKind() { return vkDateTime; }
  TValueKind GetValueKind() const override { return vkDateTime; }
  std::string GetTypeName() const override { return "datetime"; }
  std::string ClassName() const override { return "TDateTimeValue"; }

  TDateTimeValueMode Mode() const { return FMode; }

  // The provider's short date format and long time format. Setting either
  // gives this value a provider of its own first.
  std::string DateFormat() const;
  void SetDateFormat(const std::string& Value);
  std::string TimeFormat() const;
  void SetTimeFormat(const std::string& Value);

  // Parses with the process-wide provider; 0 for text that does not parse.
  static rtl::TDateTime ParseValue(const std::string& DateTimeStr);

  dataset::Variant GetAsVariant() const override;
  void Assign(const TValueBase& ValObj) override { AssignSameClass(ValObj); }
  // A date-time pattern with the process's settings.
  std::string FormatValue(const std::string& FormatStr,
                          const std::string& ValueIfBlank) const override;
  int CompareTo(const TValueBase& ValueObj) const override { return CompareStored(ValueObj); }

 protected:
  rtl::TDateTime Normalize(rtl::TDateTime Value) const override;
  // The short date, then a blank and the long time unless it is midnight;
  // only the time when the date part is zero.
  std::string ValueToString() const override;
  rtl::TDateTime ParseOperand(const std::string& Value) const override;

 private:
  void OwnProvider();

  std::shared_ptr<IFormatSettingsProvider> FFormatSettingsProvider;
  TDateTimeValueMode FMode;
};

}  // namespace kavet
