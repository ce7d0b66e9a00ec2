#pragma once
// The date-time format settings with which date-time values read and write
// text. One process-wide provider serves every value until a value is given
// a date or time format of its own.

#include <memory>
#include <string>

#include "core/helpers/class_factory.h"
#include "platform/rtl/datetime.h"

namespace kavet {

class IFormatSettingsProvider {
 public:
  virtual ~IFormatSettingsProvider() = default;
  // A copy of the provider's settings.
  virtual rtl::TFormatSettings GetFormatSettings() const = 0;
  // Sets the short date format and the date separator taken from it.
  virtual void SetDateFormat(const std::string& Value) = 0;
  // Sets the long time format.
  virtual void SetTimeFormat(const std::string& Value) = 0;
};

class TFormatSettingsProvider : public IFormatSettingsProvider {
 public:
  // Starts from the product's default settings ("dd.MM.yyyy", "hh:mm:ss").
  TFormatSettingsProvider();
  // Starts from the given settings. Either way a two-digit-year century
  // window of 100 or more becomes 50.
  explicit TFormatSettingsProvider(rtl::TFormatSettings Settings);

  rtl::TFormatSettings GetFormatSettings() const override { return FFormatSettings; }
  void SetDateFormat(const std::string& Value) override;
  void SetTimeFormat(const std::string& Value) override;

 private:
  rtl::TFormatSettings FFormatSettings;
};

struct TFormatSettingsProviderFactory : TClassFactory<IFormatSettingsProvider> {
  static std::shared_ptr<IFormatSettingsProvider> CreateInstance();
};

// The process-wide provider, made on first use.
std::shared_ptr<IFormatSettingsProvider> GetFormatSettingsProvider();

}  // namespace kavet
