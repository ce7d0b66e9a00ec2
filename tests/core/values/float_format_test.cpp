// Display patterns of floating-point values.

#include "core/values/float_format.h"

#include <gtest/gtest.h>

namespace kavet {
namespace {

// A value exactly half-way between two shown values rounds away from zero,
// as the runtime library's pattern formatting does (printf would round it to
// even). Every value here is exact in binary, so the halves are true halves.
TEST(FloatFormat, ExactHalvesRoundAwayFromZero) {
  const struct {
    const char* pattern;
    double value;
    const char* shown;
  } cases[] = {
      {"0", 2.5, "3"},
      {"0", 3.5, "4"},
      {"0", -2.5, "-3"},
      {"0", 0.5, "1"},
      {"#", 0.5, "1"},
      {"0", 2.4999999999999996, "2"},
      {"0.00", 12.125, "12.13"},
      {"0.00", -12.125, "-12.13"},
      {"0.00", 0.125, "0.13"},
      {"0.00", 0.375, "0.38"},
      {"0.0", 0.25, "0.3"},
      {"0.0", 9.96875, "10.0"},
      {"0", 999.5, "1000"},
      {"#,##0", 1234.5, "1 235"},
      {"#,##0", 999999.5, "1 000 000"},
      {"0.##", 1.125, "1.13"},
      {"0.##", 1.005859375, "1.01"},
      {"0;(0)", -0.5, "(1)"},
      {"0.00E+00", 1.125, "1.13E+00"},
      {"0.00", 1e22, "10000000000000000000000.00"},
      {"0.000", 5e-324, "0.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
    EXPECT_EQ(FormatFloat(c.pattern, c.value), c.shown);
  }
}

}  // namespace
}  // namespace kavet
