#pragma once
// The demo data of the per-employee routes (names, managers, substitutes,
// additional fields, absences, leave balances) and the answer forms they
// travel in, written here by hand: record JSON, zlib-compressed Windows-1251
// text, Base64.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_value.h"
#include "tools/appserver-sim/sim_store.h"

namespace appserver_sim {

// The general demo data and this area's tables and rows.
void EnsureEmployeeDemoData(TSimStore& Store);

// zlib of the text in Windows-1251: the server's compressed JSON.
std::string CompressedCp1251(const std::string& Utf8Text);

// Integers joined by commas; anything else raises rtl::Exception.
std::vector<std::int64_t> IntegerList(const std::string& Csv);
std::string JoinIntegers(const std::vector<std::int64_t>& Ids);

// A member of a record or object, or nullptr.
const json::Value* MemberOf(const json::Value& Object, std::string_view Name);
std::int64_t IntegerMember(const json::Value& Object, std::string_view Name, std::int64_t Default);
double NumberMember(const json::Value& Object, std::string_view Name, double Default);
std::string TextMember(const json::Value& Object, std::string_view Name);
// A date member in the records' ISO form ("2026-12-21T00:00:00.000Z") as
// days; 0 when missing or null.
double DateMember(const json::Value& Object, std::string_view Name);
// The same with its time of day.
double DateTimeMember(const json::Value& Object, std::string_view Name);

// Weekdays that are not holidays, from From to To inclusive.
int WorkDays(TSimStore& Store, double From, double To);

}  // namespace appserver_sim
