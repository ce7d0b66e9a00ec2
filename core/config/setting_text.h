#pragma once
// Values of the configuration file as element text.

#include <optional>
#include <string>
#include <string_view>

namespace kavet {

// A decimal 32-bit integer with an optional sign; white space around it is
// allowed. Nothing for any other text.
std::optional<int> TextToInt(std::string_view Text);
int TextToIntDef(std::string_view Text, int Default);

// A number is true when not zero; "True" and "False" in any case; any other
// text is false.
bool TextToBool(std::string_view Text);

std::string IntToText(int Value);
// "0" or "1".
std::string BoolToText(bool Value);

}  // namespace kavet
