#pragma once
// Format settings by locale id, in place of the system's locale tables. The
// system knows two locales: Bulgarian (0x0402) and English, United States
// (0x0409); any other id gets the English settings.

#include <cstdint>

#include "platform/rtl/datetime.h"

namespace rtl {

constexpr uint32_t kLocaleBulgarian = 0x0402;
constexpr uint32_t kLocaleEnglishUS = 0x0409;

TFormatSettings LocaleFormatSettings(uint32_t lcid);

}  // namespace rtl
