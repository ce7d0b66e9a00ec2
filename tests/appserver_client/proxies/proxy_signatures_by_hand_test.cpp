// A second, independent check of the typed clients' wire signatures: a
// sample of operations from every client, each row copied by hand from the
// operation's description in words (its server method, the type and mode
// of each parameter in order, its result and whether it runs on a worker),
// compared with what the client actually sends, as the simulator records
// it, and with what it reads back. The full table of
// proxy_table_test.cpp shares its notation with the simulator; this one
// does not, so a slip made once in both would show here.
//
// A parameter is "<type>" or "<type> <mode>": types Integer, Int64, Word,
// Byte, Boolean, Double, TDateTime, string, TStream, object; modes var (the
// caller's value sent and read back), out (sent neutral, read back),
// out-not-sent and out-null (nothing sent, read back).

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tests/appserver_client/proxies/hand_answers.h"
#include "tests/appserver_client/proxies/simulator_client_fixture.h"

namespace kavet {
namespace {

struct TClients {
  std::shared_ptr<IDataSnapServerMethodsHubWeb> Hub;
  std::shared_ptr<IKavetWebMethods> Web;
};

// What the client sends for a parameter of that description, as the call
// record names its type.
std::string WireType(const std::string& Parameter) {
  const std::string type = Parameter.substr(0, Parameter.find(' '));
  if (Parameter.find("out-not-sent") != std::string::npos ||
      Parameter.find("out-null") != std::string::npos) {
    return "null";
  }
  static const std::map<std::string, std::string> kTypes = {
      {"Integer", "int32"},   {"Int64", "int64"},   {"Word", "uint16"},        {"Byte", "uint8"},
      {"Boolean", "boolean"}, {"Double", "double"}, {"TDateTime", "datetime"}, {"string", "string"},
      {"TStream", "stream"},  {"object", "json"}};
  return kTypes.at(type);
}
bool ReadBack(const std::string& Parameter) { return Parameter.find(' ') != std::string::npos; }

// The server's answer of a type and how the caller's value reads as text.
dbx::TDBXValue Answer(const std::string& Type) { return HandAnswer(Type); }
const std::map<std::string, std::string> kAnswerText = [] {
  std::map<std::string, std::string> texts = kHandAnswerText;
  texts["none"] = "";
  return texts;
}();

std::string Text(double Value) {
  std::ostringstream out;
  out << Value;
  return out.str();
}
std::string Text(const TMemoryStreamPtr& Stream) { return Stream ? Stream->str() : "nil"; }

struct THandRow {
  const char* CommandText;
  std::vector<std::string> Parameters;
  const char* Result;  // a type, or "none"
  bool Worker;
  // Calls the operation; the result as text.
  std::function<std::string(TClients&)> Call;
};

// clang-format off
const std::vector<THandRow>& HandRows() {
  static const std::vector<THandRow> rows = {
    // The web module's methods.
    {"TKavetServerWebModuleMethods.GetVersion", {}, "string", false,
     [](TClients& c) { return c.Web->GetVersion(); }},
    {"TKavetServerWebModuleMethods.GetDeletedUsers", {"Integer", "Integer"}, "TStream", false,
     [](TClients& c) { return Text(c.Web->GetDeletedUsers(1, 0)); }},
    {"TKavetServerWebModuleMethods.DeleteUser", {"Integer", "Integer", "Integer"}, "Boolean", false,
     [](TClients& c) { return std::string(c.Web->DeleteUser(15, 1, 1) ? "true" : "false"); }},
    {"TKavetServerWebModuleMethods.GetEmployeesAndManagers",
     {"Integer", "Integer", "Integer", "Integer", "Boolean"}, "string", false,
     [](TClients& c) { return c.Web->GetEmployeesAndManagers(4, 1, -1, 0, true); }},
    {"TKavetServerWebModuleMethods.SaveFormScore", {"object"}, "Double", false,
     [](TClients& c) {
       TCalculateFormScoreInputData input;
       return Text(c.Web->SaveFormScore(&input));
     }},
    {"TKavetServerWebModuleMethods.UpdateCloudSigning", {"object"}, "none", false,
     [](TClients& c) {
       TEDossierCloudSigningPutInputData input;
       c.Web->UpdateCloudSigning(&input);
       return std::string();
     }},
    // Administration.
    {"TKavetServerMethods.OpenDatabase", {"Integer", "string var", "Boolean"}, "none", true,
     [](TClients& c) {
       std::string message;
       c.Hub->GetAdministratorDataSnap()->OpenDatabase(2, message, false);
       return std::string();
     }},
    {"TKavetServerMethods.QueryClient", {"Integer", "string out-not-sent", "string out-not-sent"},
     "none", false,
     [](TClients& c) {
       std::string a, b;
       c.Hub->GetAdministratorDataSnap()->QueryClient(3, a, b);
       return std::string();
     }},
    {"TKavetServerMethods.GetWindowsLogsEvents", {"Integer", "Boolean out"}, "TStream", false,
     [](TClients& c) {
       bool more = false;
       return Text(c.Hub->GetAdministratorDataSnap()->GetWindowsLogsEvents(10, more));
     }},
    // Selections.
    {"TKavetServerMethods.ApplySelection",
     {"Integer", "string", "Integer", "TDateTime", "string", "string", "Integer", "Integer out"},
     "TStream", false,
     [](TClients& c) {
       int32_t count = 0;
       return Text(c.Hub->GetSelectionsDataSnap()->ApplySelection(2, "", 5, 46373, "", "", 2,
                                                                  count));
     }},
    {"TKavetServerMethods.IsSelectionCalculated", {"Integer", "Integer out"}, "Boolean", false,
     [](TClients& c) {
       int32_t state = 0;
       return std::string(c.Hub->GetSelectionsDataSnap()->IsSelectionCalculated(2, state) ? "true"
                                                                                        : "false");
     }},
    {"TKavetServerMethods.GetHonList",
     {"Integer", "Integer", "Boolean", "Integer", "TDateTime", "TDateTime"}, "string", false,
     [](TClients& c) {
       return c.Hub->GetSelectionsDataSnap()->GetHonList(1, 2, true, 3, 46000, 46030);
     }},
    // The web portal.
    {"TKavetServerMethods.ChangeEmplPwd",
     {"Integer", "Integer", "string", "string", "Integer", "string var"}, "Integer", false,
     [](TClients& c) {
       std::string message;
       return std::to_string(
           c.Hub->GetWebPortalDataSnap()->ChangeEmplPwd(501, 17, "old", "new", 1, message));
     }},
    {"TKavetServerMethods.IsEmpAbsentToday", {"Integer", "TDateTime", "Integer var"}, "Boolean",
     false,
     [](TClients& c) {
       int32_t substitute = 0;
       return std::string(
           c.Hub->GetWebPortalDataSnap()->IsEmpAbsentToday(17, 46373, substitute) ? "true"
                                                                                 : "false");
     }},
    {"TKavetServerMethods.GetUnitList", {"Integer", "Integer", "Integer"}, "string", false,
     [](TClients& c) { return c.Hub->GetWebPortalDataSnap()->GetUnitList(1, 4, 0); }},
    {"TKavetServerMethods.GetCompanyInfo", {}, "string", false,
     [](TClients& c) { return c.Hub->GetWebPortalDataSnap()->GetCompanyInfo(); }},
    // The calendar.
    {"TKavetServerMethods.GetKavetServerDate", {}, "TDateTime", false,
     [](TClients& c) { return Text(c.Hub->GetCalendarDataSnap()->GetKavetServerDate()); }},
    {"TKavetServerMethods.CopyUnitCalendar",
     {"Integer", "Word", "Word", "Integer", "Word", "Word", "Boolean"}, "none", false,
     [](TClients& c) {
       c.Hub->GetCalendarDataSnap()->CopyUnitCalendar(1, 3, 2026, 2, 4, 2026, true);
       return std::string();
     }},
    {"TKavetServerMethods.InitGlobalCalendar", {"Word", "Word"}, "none", false,
     [](TClients& c) {
       c.Hub->GetCalendarDataSnap()->InitGlobalCalendar(2026, 1);
       return std::string();
     }},
    {"TKavetServerMethods.SetCalendars", {"Integer", "TDateTime", "Boolean"}, "none", false,
     [](TClients& c) {
       c.Hub->GetCalendarDataSnap()->SetCalendars(1, 46373, false);
       return std::string();
     }},
    // Calculations.
    {"TKavetServerMethods.InitGlobals", {"Integer", "TDateTime"}, "string", true,
     [](TClients& c) { return c.Hub->GetCalculationsDataSnap()->InitGlobals(1, 46373); }},
    {"TKavetServerMethods.GetLastFullTaxYear", {}, "Word", false,
     [](TClients& c) {
       return std::to_string(c.Hub->GetCalculationsDataSnap()->GetLastFullTaxYear());
     }},
    {"TKavetServerMethods.GetPmtItemFlagsByEntry", {"Byte"}, "Integer", false,
     [](TClients& c) {
       return std::to_string(c.Hub->GetCalculationsDataSnap()->GetPmtItemFlagsByEntry(7));
     }},
    {"TKavetServerMethods.GetTblCol",
     {"Integer", "Integer", "Int64", "Integer", "string out", "Double out"}, "none", false,
     [](TClients& c) {
       std::string text;
       double value = 0;
       c.Hub->GetCalculationsDataSnap()->GetTblCol(1, 2, 5000000000LL, 4, text, value);
       return std::string();
     }},
    {"TKavetServerMethods.CalcEmployeeWDays",
     {"Integer", "Integer", "Boolean", "TDateTime", "TDateTime", "Boolean", "Double out",
      "Double out"},
     "none", false,
     [](TClients& c) {
       double a = 0, b = 0;
       c.Hub->GetCalculationsDataSnap()->CalcEmployeeWDays(17, 1, true, 46000, 46030, false, a, b);
       return std::string();
     }},
    {"TKavetServerMethods.IncreaseMonthlyEmpItem",
     {"Integer", "Integer", "Integer", "Integer", "Integer", "Double", "Double", "TDateTime"},
     "Integer", true,
     [](TClients& c) {
       return std::to_string(c.Hub->GetCalculationsDataSnap()->IncreaseMonthlyEmpItem(
           1, 2, 3, 4, 5, 1.5, 2.5, 46373));
     }},
    // The small clients, SQL services, tax years.
    {"TKavetServerMethods.CalculateDueDays", {"Integer", "TDateTime", "Integer", "Double"}, "Double",
     false,
     [](TClients& c) {
       return Text(c.Hub->GetAbsSumsDataSnap()->CalculateDueDays(17, 46373, 2, 20.5));
     }},
    {"TKavetServerMethods.BindAbsence", {"Integer", "Boolean"}, "none", false,
     [](TClients& c) {
       c.Hub->GetAbsSumsDataSnap()->BindAbsence(9, true);
       return std::string();
     }},
    {"TKavetServerMethods.FetchSQL", {"string", "Integer"}, "TStream", false,
     [](TClients& c) { return Text(c.Hub->GetSQLServicesDataSnap()->FetchSQL("select 1", 0)); }},
    {"TKavetServerMethods.CheckTaxYearsExist", {"Integer", "Integer"}, "Boolean", false,
     [](TClients& c) {
       return std::string(c.Hub->GetTaxYearsDataSnap()->CheckTaxYearsExist(2025, 2026) ? "true"
                                                                                     : "false");
     }},
    {"TKavetServerMethods.AddTaxYearToDB",
     {"Integer", "TDateTime", "TDateTime", "Integer", "Integer"}, "none", false,
     [](TClients& c) {
       c.Hub->GetTaxYearsDataSnap()->AddTaxYearToDB(2027, 46388, 46752, 1, 2);
       return std::string();
     }},
  };
  return rows;
}
// clang-format on

class ProxySignaturesByHandTest : public SimulatorClientTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SimulatorClientTest::SetUp());
    clients_.Hub = hub_;
    clients_.Web = clients_.Hub->GetKavetWebMethods();
  }
  void TearDown() override {
    clients_ = {};
    SimulatorClientTest::TearDown();
  }

  TClients clients_;
};

TEST_F(ProxySignaturesByHandTest, TheSampleTravelsAsItsDescriptionSays) {
  for (const THandRow& row : HandRows()) {
    SCOPED_TRACE(row.CommandText);
    const size_t count = row.Parameters.size();
    const std::string result = row.Result;
    // The server answers every position the caller reads back with a value
    // of the described type, and the result after the parameters.
    simulator_.SetMethod(row.CommandText, [&](dbx::TServerCall& call) {
      for (size_t p = 0; p < count; ++p) {
        if (ReadBack(row.Parameters[p])) {
          const std::string& parameter = row.Parameters[p];
          call.Out(p) = Answer(parameter.substr(0, parameter.find(' ')));
        }
      }
      if (result != "none") call.Out(count) = Answer(result);
    });
    simulator_.CallLog().Clear();
    const int waits_before = wait_calls_;
    std::string got;
    try {
      got = row.Call(clients_);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the call raised: " << e.what();
    }
    simulator_.SetMethod(row.CommandText, nullptr);

    const auto calls = simulator_.CallLog().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].CommandText, row.CommandText);
    std::vector<std::string> sent, expected;
    for (size_t p = 0; p < calls[0].Params.size(); ++p) sent.push_back(calls[0].TypeName(p));
    for (const std::string& parameter : row.Parameters) expected.push_back(WireType(parameter));
    EXPECT_EQ(sent, expected) << "the parameters' wire types, in order";
    EXPECT_EQ(got, kAnswerText.at(result)) << "the result read back";
    EXPECT_EQ(wait_calls_ > waits_before, row.Worker) << "runs on a worker";
  }
}

// A stream answer that the server leaves null is an error that says which
// operation it was, from either kind of client.
TEST_F(ProxySignaturesByHandTest, ANullStreamNamesItsOperation) {
  for (const char* method :
       {"TKavetServerWebModuleMethods.GetDeletedUsers", "TKavetServerMethods.FetchSQL"}) {
    simulator_.SetMethod(
        method, [](dbx::TServerCall& call) { call.Out(call.ParameterCount() - 1).SetNull(); });
  }
  std::string web_error, server_error;
  try {
    clients_.Web->GetDeletedUsers(1, 0);
  } catch (const rtl::Exception& e) {
    web_error = e.Message();
  }
  try {
    clients_.Hub->GetSQLServicesDataSnap()->FetchSQL("select 1", 0);
  } catch (const rtl::Exception& e) {
    server_error = e.Message();
  }
  EXPECT_EQ(web_error, "TKavetServerWebModuleMethods.GetDeletedUsers returned no stream");
  EXPECT_EQ(server_error, "TKavetServerMethods.FetchSQL returned no stream");
}

}  // namespace
}  // namespace kavet
