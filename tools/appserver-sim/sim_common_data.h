#pragma once
// The demo data of the portal's common lists and of the web module: the
// database connections of its initialisation, document templates, absence
// items and sums, additional fields and their items, the selections'
// English names and conditions, unit managers, employee details and their
// additional e-mails, deleted portal users and e-mail messages. Made on
// first use in any store, beside the demo data of sim_demo_data.h.

#include <string>
#include <vector>

#include "platform/dataset/dataset.h"
#include "tools/appserver-sim/sim_store.h"

namespace appserver_sim {

void EnsureCommonData(TSimStore& Store);

// One column of a dataset answer: its name and type (text columns are 100
// characters wide).
struct TSimColumn {
  const char* Name;
  dataset::TFieldType Type;
};

// The 22 columns of the server's employee lists (a unit's managers), in the
// order of the gateway's mapping.
const std::vector<TSimColumn>& EmployeeListColumns();

// A day the tables hold as "yyyy-mm-dd" text, as a TDateTime.
double SimDay(const std::string& IsoDay);

// The rows of a query as the binary dataset stream the server sends, one
// column per selected value, in order. A null value stays null; a date
// column reads the tables' "yyyy-mm-dd" text.
std::string DatasetStream(TSimStore& Store, const std::vector<TSimColumn>& Columns,
                          const std::string& Sql, const std::vector<TSimValue>& Params = {});

}  // namespace appserver_sim
