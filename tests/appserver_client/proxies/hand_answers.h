#pragma once
// The server's answers of the hand-written operation checks, one per type
// named as the descriptions name it, chosen so that a narrower getter fails
// (an Integer below -2^16, a Word above 32767), and how the caller's
// variable reads each as text.

#include <map>
#include <string>
#include <string_view>

#include "platform/dbx/dbx_value.h"

namespace kavet {

inline dbx::TDBXValue HandAnswer(const std::string& Type) {
  dbx::TDBXValue value;
  if (Type == "Integer") value.SetInt32(-2000123);
  if (Type == "Int64") value.SetInt64(6000000123LL);
  if (Type == "Word") value.SetUInt16(60123);
  if (Type == "Byte") value.SetUInt8(201);
  if (Type == "Boolean") value.SetBoolean(true);
  if (Type == "Double") value.SetDouble(2.75);
  if (Type == "TDateTime") value.SetDateTime(46000.5);
  if (Type == "string") value.SetString("отговор");
  if (Type == "TStream") value.SetStream(std::string_view("поток"));
  return value;
}

inline const std::map<std::string, std::string> kHandAnswerText = {
    {"Integer", "-2000123"},  {"Int64", "6000000123"}, {"Word", "60123"},
    {"Byte", "201"},          {"Boolean", "true"},     {"Double", "2.75"},
    {"TDateTime", "46000.5"}, {"string", "отговор"},   {"TStream", "поток"}};

}  // namespace kavet
