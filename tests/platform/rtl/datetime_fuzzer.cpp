// Date-time text arrives from clients: parsing and formatting must survive
// any bytes, and what parses must format and parse back.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/datetime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rtl::TDateTime value = 0;
  if (rtl::TryISO8601ToDate(text, value) || rtl::TryISO8601ToDate(text, value, false)) {
    rtl::TDateTime back = 0;
    if (!rtl::TryISO8601ToDate(rtl::DateToISO8601(value), back)) std::abort();
  }
  rtl::TFormatSettings settings;
  if (rtl::TryStrToDateTime(text, value, settings)) {
    rtl::FormatDateTime("dd.MM.yyyy hh:nn:ss.zzz", value, settings);
  }
  rtl::FormatDateTime(text, 45351.337, settings);
  return 0;
}
