#pragma once
// The demo data of the electronic employee file and the employee document
// store: e-file documents with their signing state, the file's audit log and
// the plain employee documents. Each row keeps the object's wire fields as
// the gateway sent them ({"FId":..,...}), so that what was saved comes back
// unchanged; the few columns beside them are what the methods search by.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/json/json_value.h"
#include "tools/appserver-sim/sim_store.h"

namespace appserver_sim {

// Creates the tables when missing and adds the demo rows when absent; the
// portal demo data (employees, units, serials) comes with it.
void EnsureDocumentData(TSimStore& Store);

// The REST form the server's JSON texts carry: each wire field under its
// name without the F and with a small first letter, the named date fields
// (wire numbers) as ISO 8601 text, nested marshalled objects as plain
// objects of the same form.
json::Value RestFormOf(const json::Value& WireFields,
                       std::initializer_list<std::string_view> DateFields);

}  // namespace appserver_sim
