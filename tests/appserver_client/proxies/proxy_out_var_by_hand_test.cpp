// A second, independent check of the operations whose positions are not
// plain inputs: every operation with an out, var or not-sent position, an
// object freed once sent, or an answer object copied for the caller. Each
// row is copied by hand from the operation's description in words (its
// parameters' types and modes in wire order, its result, whether it runs on
// a worker), not from proxy_table_test.cpp or the simulator's signatures,
// so that a slip made once in the client, the simulator and the table shows
// here.
//
// Each operation is called twice on one connection, so that a position the
// client does not write shows: it still holds the server's answer of the
// first call. What the description says is compared with what the client
// sends (as the simulator records it), with what it reads back, with the
// simulator's own signature of the method, and, where objects come back,
// with what a null answer gives.
//
// A parameter is "<type>" or "<type> <mode>": types Integer, Int64, Word,
// Byte, Boolean, Double, TDateTime, string, TStream, object; modes
//   var            the caller's value sent, read back
//   out            sent neutral (0, false, empty text, null), read back
//   out null       sent as null, read back
//   out not-sent   nothing written, read back
//   var freed      an object marshalled, freed, and the server's object read
//                  back into the caller's variable
//   freed          an input object freed once marshalled
//   ... copy       the object read back reaches the caller as a copy, so a
//                  null answer is an error
// A result is "none", a type, "object" or "object copy".

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json/json_value.h"
#include "tests/appserver_client/proxies/hand_answers.h"
#include "tests/appserver_client/proxies/simulator_client_fixture.h"
#include "tools/appserver-sim/sim_signatures.h"

namespace kavet {
namespace {

// The three entry points through which the rows reach a client: the hub for the typed clients, and
// the web-methods and server-methods clients for the rows that call those directly. SetUp fills
// it, and each row's Call receives it by reference.
struct TClients {
  std::shared_ptr<IDataSnapServerMethodsHubWeb> Hub;
  std::shared_ptr<IKavetWebMethods> Web;
  std::shared_ptr<IServerMethodsClient> Server;
};

// The values a caller passes in its out and var variables: never the
// neutral value, never the server's answer.
constexpr int32_t kInteger = 77;
// Too large for 32 bits, so a 64-bit variable that was written only in part shows up as a wrong
// number.
constexpr int64_t kInt64 = 7700000000LL;
constexpr uint8_t kByte = 7;
// 7.5 is exact in binary and prints as "7.5", so comparing texts is reliable. A replacement value
// should have the same property.
constexpr double kDouble = 7.5;
constexpr rtl::TDateTime kDateTime = 45007.5;
const std::string kString = "от-викащия";
// Makes a new object on every call, because many operations free the one they are given. A shared
// object would be gone after the first such row.
std::unique_ptr<TIntegerArrayWrapper> CallersObject() {
  return std::make_unique<TIntegerArrayWrapper>(std::vector<int32_t>{7});
}

// The stream's default precision is six significant digits. 45007.5 has exactly six and survives,
// but 45007.52 would also print as "45007.5", so test values must stay within six digits for a
// difference to show.
std::string Text(double Value) {
  std::ostringstream out;
  out << Value;
  return out.str();
}

// What the caller holds after the call, one text per value read back (and
// per object the call may free), in wire order, the result last.
class TBack {
 public:
  // The parameter is 64 bits wide so that Byte, Integer and Int64 variables can share this method.
  // A uint8_t of 7 becomes the text "7" here, not the character with code 7.
  TBack& I(int64_t v) { return Add(std::to_string(v)); }
  TBack& B(bool v) { return Add(v ? "true" : "false"); }
  TBack& F(double v) { return Add(Text(v)); }
  TBack& S(const std::string& v) { return Add(v); }
  // Copies the whole content of the stream, so a truncated stream differs from the expected text.
  // A null pointer gives "nil", which keeps it apart from an empty stream.
  TBack& Stream(const TMemoryStreamPtr& v) { return Add(v ? v->str() : "nil"); }
  // The text holds the class and not the content. A caller's wrapper left in place would read like
  // a server wrapper of the same class; the later call with a null answer tells them apart, since
  // the variable must then be "nil".
  TBack& Object(const dbx::TMarshalObject* v) {
    return Add(v ? "object " + v->QualifiedClassName() : "nil");
  }
  // The class name is a constant here, so this shows whether a serial number came back, not what
  // class it reports.
  TBack& Serial(const TSerialNumData* v) {
    return Add(v ? "object KavetDefs.Types.TSerialNumData" : "nil");
  }
  // An input object the call may free.
  TBack& Freed(const dbx::TMarshalObject* v) { return Add(v ? "kept" : "gone"); }
  // CallOnce takes the texts from here. The rows add them after their call has returned, so a call
  // that raises leaves the list empty.
  std::vector<std::string> Texts;

 private:
  TBack& Add(std::string text) {
    Texts.push_back(std::move(text));
    return *this;
  }
};

// One operation as described in words, with the code that calls it. Parameters are in wire order
// and the result takes the position after the last of them. Call must add one text for each
// position that is read back or freed, in that same order, with the result last, or the comparison
// with the expected list fails.
struct THandRow {
  const char* CommandText;
  std::vector<std::string> Parameters;
  std::string Result;
  // Tested through the wait callback: it must fire at least once over the first two calls when
  // this is true and not at all when it is false.
  bool Worker;
  // The class of the objects the server answers ("" when none come back).
  const char* ObjectClass;
  // Each Call makes its variables anew, so the second call starts from the caller's values again
  // and not from what the first one read.
  std::function<void(TClients&, TBack&)> Call;
};

// Without a space, find gives npos and substr returns the whole text, so "Integer" stays "Integer"
// while "object var freed" gives "object".
std::string TypeOf(const std::string& Parameter) {
  return Parameter.substr(0, Parameter.find(' '));
}
// Returns the mode without its copy mark, which Copied looks for separately. For "object out
// not-sent copy" the part after the first space is "out not-sent copy", and cutting at " copy"
// leaves "out not-sent". A plain "Integer" has the empty mode.
std::string ModeOf(const std::string& Parameter) {
  const size_t space = Parameter.find(' ');
  std::string mode = space == std::string::npos ? "" : Parameter.substr(space + 1);
  if (const size_t copy = mode.find(" copy"); copy != std::string::npos) mode.erase(copy);
  // The bare word "copy" has no space in front, so the search above misses it. It means an
  // ordinary mode plus a copy, hence empty.
  if (mode == "copy") mode.clear();
  return mode;
}
// Works on the full text of a parameter or a result, because ModeOf has already dropped the mark.
bool Copied(const std::string& Text) { return Text.find("copy") != std::string::npos; }
// The empty mode and "freed" are inputs alone. "var freed" does count as read back, because the
// server's object replaces the freed one.
bool ReadBack(const std::string& Mode) { return !Mode.empty() && Mode != "freed"; }

// The simulator's notation of a type and a mode.
const std::map<std::string, std::string> kLetters = {
    {"Integer", "i"}, {"Int64", "I"},     {"Word", "w"},   {"Byte", "b"},    {"Boolean", "B"},
    {"Double", "f"},  {"TDateTime", "d"}, {"string", "s"}, {"TStream", "S"}, {"object", "o"}};
// The mark written before the type letter, so "Integer out not-sent" becomes ">~i". "freed" has
// the same empty mark as a plain input, since freeing happens in the client and does not show in
// the signature. A misspelt mode makes at() throw instead of passing unnoticed.
const std::map<std::string, std::string> kModes = {
    {"", ""},     {"freed", ""},      {"var", "&"},          {"var freed", "&"},
    {"out", ">"}, {"out null", ">0"}, {"out not-sent", ">~"}};

// The wire type name of a type, as the call record names it.
const std::map<std::string, std::string> kWireTypes = {
    {"Integer", "int32"},   {"Int64", "int64"},   {"Word", "uint16"},        {"Byte", "uint8"},
    {"Boolean", "boolean"}, {"Double", "double"}, {"TDateTime", "datetime"}, {"string", "string"},
    {"TStream", "stream"},  {"object", "json"}};

// The server's answer of a type: never a caller's value, never neutral, and
// beyond what a narrower getter reads; an object of the class, or null.
dbx::TDBXValue Answer(const std::string& Type, const std::string& ObjectClass) {
  dbx::TDBXValue value = HandAnswer(Type);
  // An empty class name is how CallOnce asks for a null object. The value then stays as HandAnswer
  // made it.
  if (Type == "object" && !ObjectClass.empty()) {
    // Builds the marshalled form with no fields set, for example
    // {"type":"KavetDSCommon.TLoginData","id":1,"fields":{}}. That is enough here, because the
    // rows compare the class of what comes back and not its content.
    json::Value object = json::Value::NewObject();
    object.AddPair("type", json::Value(std::string(ObjectClass)));
    object.AddPair("id", json::Value(1LL));
    object.AddPair("fields", json::Value::NewObject());
    value.SetJSONValue(std::move(object));
  }
  return value;
}
// How the caller's variable reads the answer; the call record's text of it.
std::string AnswerText(const std::string& Type, const std::string& ObjectClass) {
  // For an object this is the text TBack::Object produces, so the two must keep the same form. For
  // other types one text serves both the caller's variable and the call record.
  return Type == "object" ? "object " + ObjectClass : kHandAnswerText.at(Type);
}
// These are the constants above as the call record writes them, so a changed constant needs its
// text changed here as well. Objects and streams have no entry and at() would throw for them; the
// test asks for non-object var positions alone.
std::string CallersText(const std::string& Type) {
  static const std::map<std::string, std::string> texts = {{"Integer", "77"},
                                                           {"Int64", "7700000000"},
                                                           {"Word", "7"},
                                                           {"Byte", "7"},
                                                           {"Boolean", "true"},
                                                           {"Double", "7.5"},
                                                           {"TDateTime", "45007.5"},
                                                           {"string", kString}};
  return texts.at(Type);
}
// The neutral string is the empty text, which the test elsewhere takes to mean that any value will
// do. The comparison of sent texts therefore treats mode "out" separately.
std::string NeutralText(const std::string& Type) {
  static const std::map<std::string, std::string> texts = {
      {"Integer", "0"},     {"Int64", "0"},  {"Word", "0"},      {"Byte", "0"},
      {"Boolean", "false"}, {"Double", "0"}, {"TDateTime", "0"}, {"string", ""}};
  return texts.at(Type);
}

// clang-format off
const std::vector<THandRow>& HandRows() {
  // Built on the first call and kept for the rest of the run, so the reference returned stays
  // valid.
  static const std::vector<THandRow> rows = {
    // The server-methods and web-methods clients.
    {"TKavetServerMethods.Login", {"object var freed", "string out null"}, "Boolean", false,
     "KavetDSCommon.TLoginData",
     [](TClients& c, TBack& back) {
       auto data = std::make_unique<TLoginData>();
       std::string message = kString;
       // The result is stored before anything is recorded. Put inside the chain below, the call
       // would run after Object and S had already read the variables, and their old values would
       // be recorded.
       const bool r = c.Server->Login(data, message);
       back.Object(data.get()).S(message).B(r);
     }},
    {"TKavetServerWebModuleMethods.Login", {"object var freed", "string out null"}, "Boolean", false,
     "KavetDSCommon.TLoginData",
     [](TClients& c, TBack& back) {
       // The same shape as the row before, but under the web module's own command text, so the
       // simulator needs a separate handler and the client a separate command.
       auto data = std::make_unique<TLoginData>();
       std::string message = kString;
       const bool r = c.Web->Login(data, message);
       back.Object(data.get()).S(message).B(r);
     }},
    {"TKavetServerWebModuleMethods.CheckVersion", {"string", "string out not-sent"}, "Boolean",
     false, "",
     [](TClients& c, TBack& back) {
       // Nothing is written to position 1. On the first call it goes out as null, and on the
       // second it still carries the text the server answered the first time, not this variable's
       // value.
       std::string message = kString;
       const bool r = c.Web->CheckVersion("1.0", message);
       back.S(message).B(r);
     }},
    // Administration.
    {"TKavetServerMethods.GetLicenseAgreements", {}, "object", false,
     "System.Generics.Collections.TObjectList<Administrator.Types.LicenseAgreement.TLicenseAgreement>",
     [](TClients& c, TBack& back) {
       // The returned pointer is a temporary that lives to the end of the full expression, so
       // Object can still read the class name through get().
       back.Object(c.Hub->GetAdministratorDataSnap()->GetLicenseAgreements().get());
     }},
    {"TKavetServerMethods.AcceptAgreement", {"Integer", "string"}, "object copy", false,
     "Administrator.Types.AcceptLicenseAgreementResult.TAcceptLicenseAgreementResult",
     [](TClients& c, TBack& back) {
       // A copied result: the two ordinary answers give an object of the named class, and the null
       // answer must raise an error instead of giving "nil".
       back.Object(c.Hub->GetAdministratorDataSnap()->AcceptAgreement(3, "x").get());
     }},
    // "var (sent as empty text)": whatever the caller's variable holds.
    {"TKavetServerMethods.OpenDatabase", {"Integer", "string out", "Boolean"}, "none", true, "",
     [](TClients& c, TBack& back) {
       std::string message = kString;
       c.Hub->GetAdministratorDataSnap()->OpenDatabase(2, message, false);
       back.S(message);
     }},
    {"TKavetServerMethods.Dump", {"string var", "string var"}, "none", false, "",
     [](TClients& c, TBack& back) {
       // Both positions are plain var, so each must go out with this text on both calls, although
       // the first call has already put an answer into the command.
       std::string a = kString, b = kString;
       c.Hub->GetAdministratorDataSnap()->Dump(a, b);
       back.S(a).S(b);
     }},
    {"TKavetServerMethods.QueryClient",
     {"Integer", "string out not-sent", "string out not-sent"}, "none", false, "",
     [](TClients& c, TBack& back) {
       std::string a = kString, b = kString;
       c.Hub->GetAdministratorDataSnap()->QueryClient(4, a, b);
       back.S(a).S(b);
     }},
    {"TKavetServerMethods.GetDatabaseState", {"Integer", "Integer out not-sent"}, "none", false, "",
     [](TClients& c, TBack& back) {
       // The caller's 77 must not be seen on the wire: position 1 is null on the first call and
       // holds the server's first answer as int32 on the second.
       int32_t state = kInteger;
       c.Hub->GetAdministratorDataSnap()->GetDatabaseState(4, state);
       back.I(state);
     }},
    {"TKavetServerMethods.GetWindowsLogsEvents", {"Integer", "Boolean out"}, "TStream", false, "",
     [](TClients& c, TBack& back) {
       // Starts as true so that the neutral false expected on the wire cannot have come from this
       // variable.
       bool more = true;
       auto r = c.Hub->GetAdministratorDataSnap()->GetWindowsLogsEvents(5, more);
       back.B(more).Stream(r);
     }},
    // Selections.
    {"TKavetServerMethods.ApplySelection",
     {"Integer", "string", "Integer", "TDateTime", "string", "string", "Integer", "Integer out"},
     "TStream", false, "",
     [](TClients& c, TBack& back) {
       // The count is sent as 0 and not 77, and it is recorded before the stream because the
       // result comes last.
       int32_t count = kInteger;
       auto r = c.Hub->GetSelectionsDataSnap()->ApplySelection(2, "", 5, 46373, "", "", 2, count);
       back.I(count).Stream(r);
     }},
    {"TKavetServerMethods.ApplyMultiSelection", {"object", "Integer", "TDateTime", "Boolean"},
     "TStream", false, "",
     [](TClients& c, TBack& back) {
       // A plain input object: the raw pointer is lent for the call and the row keeps ownership,
       // so nothing about the object is recorded afterwards.
       auto input = CallersObject();
       back.Stream(c.Hub->GetSelectionsDataSnap()->ApplyMultiSelection(input.get(), 1, 46373, true));
     }},
    {"TKavetServerMethods.GetEmployeesForCalculation", {"object"}, "TStream", false, "",
     [](TClients& c, TBack& back) {
       auto input = CallersObject();
       back.Stream(c.Hub->GetSelectionsDataSnap()->GetEmployeesForCalculation(input.get()));
     }},
    {"TKavetServerMethods.IsSelectionCalculated", {"Integer", "Integer out"}, "Boolean", false, "",
     [](TClients& c, TBack& back) {
       int32_t state = kInteger;
       const bool r = c.Hub->GetSelectionsDataSnap()->IsSelectionCalculated(2, state);
       back.I(state).B(r);
     }},
    // Recapitulations.
    {"TKavetServerMethods.CalcAccSum",
     {"Integer", "Integer", "Integer", "Integer", "object var freed"}, "Double", true,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       // Declared with the base class because the call replaces the pointer itself. A unique_ptr
       // to the wrapper class could not be bound to a reference to a unique_ptr of the base.
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       const double r = c.Hub->GetRecapitulationsDataSnap()->CalcAccSum(1, 2, 3, 4, object);
       back.Object(object.get()).F(r);
     }},
    {"TKavetServerMethods.CalculateSvedenie", {"object", "object", "object var freed"}, "none",
     false, "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       // The first two objects are lent and stay owned here; the third is handed over and replaced
       // by the server's, so it is the one recorded.
       auto a = CallersObject(), b = CallersObject();
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       c.Hub->GetRecapitulationsDataSnap()->CalculateSvedenie(a.get(), b.get(), object);
       back.Object(object.get());
     }},
    {"TKavetServerMethods.GetRowName", {"Integer", "Byte", "Byte out"}, "string", false, "",
     [](TClients& c, TBack& back) {
       uint8_t kind = kByte;
       const std::string r = c.Hub->GetRecapitulationsDataSnap()->GetRowName(1, 2, kind);
       back.I(kind).S(r);
     }},
    {"TKavetServerMethods.GenerateStatisticForms", {"string out"}, "Boolean", true, "",
     [](TClients& c, TBack& back) {
       std::string text = kString;
       const bool r = c.Hub->GetRecapitulationsDataSnap()->GenerateStatisticForms(text);
       back.S(text).B(r);
     }},
    // Declarations.
    {"TKavetServerMethods.CommitDeclarationSix",
     {"Integer", "string", "string", "Integer", "object", "Integer", "string", "Integer var",
      "string var"},
     "TStream", true, "",
     [](TClients& c, TBack& back) {
       // The object lives on the stack and the client gets its address, so the call must not free
       // it. That is why its mode is plain "object".
       TD6Data d6;
       int32_t count = kInteger;
       std::string message = kString;
       auto r = c.Hub->GetNoiNapDataSnap()->CommitDeclarationSix(1, "a", "b", 2, &d6, 3, "c",
                                                                 count, message);
       back.I(count).S(message).Stream(r);
     }},
    {"TKavetServerMethods.ProduceUved123",
     {"Integer", "TDateTime", "Integer", "Byte", "string", "Integer", "string", "Integer var",
      "string var"},
     "TStream", true, "",
     [](TClients& c, TBack& back) {
       // As a var position the count must go out as 77 on both calls, even though the first answer
       // has been stored in the same place in between.
       int32_t count = kInteger;
       std::string message = kString;
       auto r = c.Hub->GetNoiNapDataSnap()->ProduceUved123(1, 46000, 2, 3, "a", 4, "b", count,
                                                           message);
       back.I(count).S(message).Stream(r);
     }},
    {"TKavetServerMethods.ProduceUved62", {"object", "object out not-sent copy"}, "TStream", true,
     "NoiNap.KavetServer.MethodsIO.TNAPDocsOutputData",
     [](TClients& c, TBack& back) {
       auto input = CallersObject();
       // Starts empty, since the position is not sent. The answer reaches it as a copy, so a null
       // answer has no source and the call must fail.
       std::unique_ptr<TNAPDocsOutputData> docs;
       auto r = c.Hub->GetNoiNapDataSnap()->ProduceUved62(input.get(), docs);
       back.Object(docs.get()).Stream(r);
     }},
    {"TKavetServerMethods.MakeNOI",
     {"Integer", "string", "TDateTime", "Byte", "Byte", "Boolean", "Integer", "string",
      "Integer var", "string var"},
     "TStream", true, "",
     [](TClients& c, TBack& back) {
       int32_t count = kInteger;
       std::string message = kString;
       auto r = c.Hub->GetNoiNapDataSnap()->MakeNOI(1, "a", 46000, 2, 3, true, 4, "b", count,
                                                    message);
       back.I(count).S(message).Stream(r);
     }},
    {"TKavetServerMethods.MakeSickNOI",
     {"Integer", "Word", "Word", "TDateTime", "TDateTime", "Integer", "Integer", "Boolean",
      "Boolean", "Integer", "Integer out", "string out"},
     "TStream", true, "",
     [](TClients& c, TBack& back) {
       // Here the count and the message are out and not var as in MakeNOI, so the wire must show 0
       // and an empty text instead of 77 and the caller's string.
       int32_t count = kInteger;
       std::string message = kString;
       auto r = c.Hub->GetNoiNapDataSnap()->MakeSickNOI(1, 2, 3, 46000, 46001, 4, 5, true, false,
                                                        6, count, message);
       back.I(count).S(message).Stream(r);
     }},
    {"TKavetServerMethods.UploadNAPDeclarations", {"object", "TStream"}, "object copy", true,
     "NoiNap.KavetServer.MethodsIO.TNAPDocsOutputData",
     [](TClients& c, TBack& back) {
       auto input = CallersObject();
       // The stream is passed by address and is read during a worker call, so it has to stay alive
       // until that call returns, which this local does.
       std::istringstream file("файл");
       back.Object(c.Hub->GetNoiNapDataSnap()->UploadNAPDeclarations(input.get(), &file).get());
     }},
    // Import and export, files, ZO configurations, payroll sheets, locks.
    {"TKavetServerMethods.GetExportData",
     {"Integer", "TDateTime", "TDateTime", "TDateTime", "TDateTime", "Integer out", "string out"},
     "TStream", true, "",
     [](TClients& c, TBack& back) {
       int32_t count = kInteger;
       std::string message = kString;
       auto r = c.Hub->GetImportExportDataSnap()->GetExportData(1, 46000, 46001, 46002, 46003,
                                                                count, message);
       back.I(count).S(message).Stream(r);
     }},
    {"TKavetServerMethods.ImportData",
     {"Integer", "string", "Integer", "Integer", "Integer", "Integer", "TDateTime", "Integer",
      "TStream", "Integer out"},
     "TStream", true, "",
     [](TClients& c, TBack& back) {
       int32_t count = kInteger;
       std::istringstream data("данни");
       auto r = c.Hub->GetImportExportDataSnap()->ImportData(1, "a", 2, 3, 4, 5, 46000, 6, &data,
                                                             count);
       back.I(count).Stream(r);
     }},
    {"TKavetServerMethods.InitExports", {"object var freed", "object var freed"}, "none", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       // One ObjectClass serves the whole row, so both variables must come back with the same
       // class, and both must be "nil" after the null answer.
       std::unique_ptr<dbx::TMarshalObject> a = CallersObject(), b = CallersObject();
       c.Hub->GetImportExportDataSnap()->InitExports(a, b);
       back.Object(a.get()).Object(b.get());
     }},
    // The size is a 32-bit integer on the wire, widened into the caller's
    // 64-bit variable.
    {"TKavetServerMethods.GetFileInfo", {"string", "Integer out", "TDateTime out"}, "none", false,
     "",
     [](TClients& c, TBack& back) {
       // The upper 32 bits of 7700000000 hold 1. If a non-negative answer were written into the
       // lower half alone, the size would come out 4294967296 too large, so the widening has to
       // fill the whole variable.
       int64_t size = kInt64;
       rtl::TDateTime changed = kDateTime;
       c.Hub->GetFileManagerDataSnap()->GetFileInfo("a.txt", size, changed);
       back.I(size).F(changed);
     }},
    {"TKavetServerMethods.GetDriveInfo", {"string", "Int64 out", "Int64 out"}, "none", false, "",
     [](TClients& c, TBack& back) {
       // In contrast to the file size, these two are Int64 on the wire as well, and are sent as 0.
       int64_t total = kInt64, free = kInt64;
       c.Hub->GetFileManagerDataSnap()->GetDriveInfo("C:", total, free);
       back.I(total).I(free);
     }},
    {"TKavetServerMethods.ListDir", {"string", "string", "object var freed"}, "TStream", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       auto r = c.Hub->GetFileManagerDataSnap()->ListDir("a", "*", object);
       back.Object(object.get()).Stream(r);
     }},
    {"TKavetServerMethods.InitZOConfigsItems",
     {"TDateTime", "object var freed", "object var freed", "object var freed"}, "none", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       // The third variable is d because c already names the clients; the other rows skip the
       // letter for the same reason.
       std::unique_ptr<dbx::TMarshalObject> a = CallersObject(), b = CallersObject(),
                                            d = CallersObject();
       c.Hub->GetZOConfigsDataSnap()->InitZOConfigsItems(46000, a, b, d);
       back.Object(a.get()).Object(b.get()).Object(d.get());
     }},
    {"TKavetServerMethods.GenerateVedomRaw",
     {"Integer", "TDateTime", "object var freed", "Integer out", "Integer out", "Integer out",
      "Integer out", "Integer out", "Integer out"},
     "none", true, "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       // Six out positions follow the object. Each must be sent as 0 and read back, so a position
       // left out by the client keeps its 77 and shows.
       int32_t a = kInteger, b = kInteger, d = kInteger, e = kInteger, f = kInteger, g = kInteger;
       c.Hub->GetVedomostDataSnap()->GenerateVedomRaw(1, 46000, object, a, b, d, e, f, g);
       back.Object(object.get()).I(a).I(b).I(d).I(e).I(f).I(g);
     }},
    {"TKavetServerMethods.GenerateVedomRawOsig",
     {"Integer", "TDateTime", "object var freed", "Integer out", "Integer out"}, "none", true,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       int32_t a = kInteger, b = kInteger;
       c.Hub->GetVedomostDataSnap()->GenerateVedomRawOsig(1, 46000, object, a, b);
       back.Object(object.get()).I(a).I(b);
     }},
    {"TKavetServerMethods.LockEmployee", {"Integer", "Integer out"}, "Integer", false, "",
     [](TClients& c, TBack& back) {
       int32_t owner = kInteger;
       const int32_t r = c.Hub->GetLockManagerDataSnap()->LockEmployee(1, owner);
       back.I(owner).I(r);
     }},
    {"TKavetServerMethods.LockList", {"Integer", "Integer out"}, "Integer", false, "",
     [](TClients& c, TBack& back) {
       int32_t owner = kInteger;
       const int32_t r = c.Hub->GetLockManagerDataSnap()->LockList(1, owner);
       back.I(owner).I(r);
     }},
    {"TKavetServerMethods.LockItem", {"Integer", "Integer out", "Integer out", "Integer out"},
     "Integer", false, "",
     [](TClients& c, TBack& back) {
       // Three out positions and an Integer result: the result is the fourth position after the
       // input, at index 4, and is recorded last.
       int32_t a = kInteger, b = kInteger, d = kInteger;
       const int32_t r = c.Hub->GetLockManagerDataSnap()->LockItem(1, a, b, d);
       back.I(a).I(b).I(d).I(r);
     }},
    {"TKavetServerMethods.DumpLocks", {"object var freed", "object var freed", "object var freed"},
     "none", false, "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> a = CallersObject(), b = CallersObject(),
                                            d = CallersObject();
       c.Hub->GetLockManagerDataSnap()->DumpLocks(a, b, d);
       back.Object(a.get()).Object(b.get()).Object(d.get());
     }},
    // The web portal.
    {"TKavetServerMethods.ChangeEmplPwd",
     {"Integer", "Integer", "string", "string", "Integer", "string var"}, "Integer", false, "",
     [](TClients& c, TBack& back) {
       // The message is the sixth parameter, at index 5, so the result is answered at index 6.
       // Being var, the text must reach the server unchanged.
       std::string message = kString;
       const int32_t r =
           c.Hub->GetWebPortalDataSnap()->ChangeEmplPwd(501, 17, "old", "new", 1, message);
       back.S(message).I(r);
     }},
    {"TKavetServerMethods.GetEmployeeByUserRoles", {"object freed"}, "object", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       // The pointer itself is passed and the call empties it once the object is marshalled.
       // Nothing comes back into it, so "gone" is expected even when the server answers; the
       // object that does come back is the result.
       auto roles = CallersObject();
       auto r = c.Hub->GetWebPortalDataSnap()->GetEmployeeByUserRoles(roles);
       back.Freed(roles.get()).Object(r.get());
     }},
    {"TKavetServerMethods.GetEmpManagers",
     {"Integer", "Boolean", "Integer", "string", "Integer", "Integer var", "Integer var",
      "Integer var", "Integer var"},
     "TStream", false, "",
     [](TClients& c, TBack& back) {
       // Four neighbouring var positions must each go out as 77. One that the client left
       // unwritten would carry null on the first call.
       int32_t a = kInteger, b = kInteger, d = kInteger, e = kInteger;
       auto r = c.Hub->GetWebPortalDataSnap()->GetEmpManagers(17, true, 4, "", 1, a, b, d, e);
       back.I(a).I(b).I(d).I(e).Stream(r);
     }},
    {"TKavetServerMethods.IsEmpAbsentForPeriod", {"Integer", "TDateTime", "TDateTime", "Integer var"},
     "Boolean", false, "",
     [](TClients& c, TBack& back) {
       int32_t substitute = kInteger;
       const bool r =
           c.Hub->GetWebPortalDataSnap()->IsEmpAbsentForPeriod(17, 46000, 46010, substitute);
       back.I(substitute).B(r);
     }},
    {"TKavetServerMethods.IsEmpAbsentToday", {"Integer", "TDateTime", "Integer var"}, "Boolean",
     false, "",
     [](TClients& c, TBack& back) {
       int32_t substitute = kInteger;
       const bool r = c.Hub->GetWebPortalDataSnap()->IsEmpAbsentToday(17, 46000, substitute);
       back.I(substitute).B(r);
     }},
    {"TKavetServerMethods.LoadEmpAddFields", {"string", "Integer", "string var"}, "none", false,
     "",
     [](TClients& c, TBack& back) {
       std::string data = kString;
       c.Hub->GetWebPortalDataSnap()->LoadEmpAddFields("1,2", 17, data);
       back.S(data);
     }},
    {"TKavetServerMethods.PrintEmpAbs", {"object", "Boolean out"}, "TStream", true, "",
     [](TClients& c, TBack& back) {
       // The input is lent from the stack, while printed starts as true against the neutral false
       // that must be sent.
       TPrintEmpAbsInputData input;
       bool printed = true;
       auto r = c.Hub->GetWebPortalDataSnap()->PrintEmpAbs(&input, printed);
       back.B(printed).Stream(r);
     }},
    {"TKavetServerMethods.ValidateAbsenceRequest",
     {"Integer", "Integer", "Integer", "Integer", "TDateTime", "TDateTime", "Integer",
      "Double var"},
     "Integer", false, "",
     [](TClients& c, TBack& back) {
       // A Double var: 7.5 goes out on both calls, and the server's answer replaces it before the
       // result is recorded.
       double days = kDouble;
       const int32_t r = c.Hub->GetWebPortalDataSnap()->ValidateAbsenceRequest(17, 1, 2, 18, 46000,
                                                                               46010, 3, days);
       back.F(days).I(r);
     }},
    {"TKavetServerMethods.ValidatePortalVer",
     {"Integer", "Integer var", "TDateTime var", "Integer var", "string var"}, "Boolean", false,
     "",
     [](TClients& c, TBack& back) {
       // Four var positions of three types follow each other, so the order of recording must be
       // Integer, TDateTime, Integer, string and then the result, as on the wire.
       int32_t a = kInteger, d = kInteger;
       rtl::TDateTime date = kDateTime;
       std::string text = kString;
       const bool r = c.Hub->GetWebPortalDataSnap()->ValidatePortalVer(1, a, date, d, text);
       back.I(a).F(date).I(d).S(text).B(r);
     }},
    // Performance reviews, calendars, reports.
    {"TKavetServerMethods.SetFormsStatusUpdate", {"object"}, "object", false,
     "KavetWebIO.TPostFormsStatusUpdateReturnData",
     [](TClients& c, TBack& back) {
       // The result is a plain object and not a copy, so a null answer gives "nil" without an
       // error.
       TPostFormsStatusUpdateInputData input;
       back.Object(c.Hub->GetPerformanceReview()->SetFormsStatusUpdate(&input).get());
     }},
    {"TKavetServerMethods.GetExpandedMonthlyEmplCalendar",
     {"Integer", "Integer", "Integer", "object var freed"}, "none", false,
     "KavetDSCommon.TArrayWrapper<Calendar.Types.TExpandedDayCalendarRec>",
     [](TClients& c, TBack& back) {
       // The variable has the wrapper's own type here, so the class named in the row must be the
       // one this wrapper reports, or the texts differ.
       auto days = std::make_unique<TExpandedDayCalendarArrayWrapper>();
       c.Hub->GetCalendarDataSnap()->GetExpandedMonthlyEmplCalendar(17, 2026, 3, days);
       back.Object(days.get());
     }},
    {"TKavetServerMethods.GetCalendar", {"Integer", "Word", "Word", "Integer", "object var freed"},
     "none", false, "KavetDSCommon.TArrayWrapper<Calendar.Types.TDayCalendarRec>",
     [](TClients& c, TBack& back) {
       auto days = std::make_unique<TDayCalendarArrayWrapper>();
       // The month and year positions must travel as uint16, although the arguments are written as
       // plain integers; the first and fourth travel as int32.
       c.Hub->GetCalendarDataSnap()->GetCalendar(-1, 3, 2026, 0, days);
       back.Object(days.get());
     }},
    {"TKavetServerMethods.GetDayCalendar",
     {"Integer", "Integer", "Word", "Word", "Integer", "object var freed"}, "none", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       c.Hub->GetCalendarDataSnap()->GetDayCalendar(1, 2, 3, 2026, 4, object);
       back.Object(object.get());
     }},
    {"TKavetServerMethods.GenerateForm76", {"Integer", "TDateTime"}, "object copy", true,
     "Reports.KavetServer.Form76Classes.TForm76",
     [](TClients& c, TBack& back) {
       // A copied result from a worker call, so the null answer must raise its error on the
       // calling side, where CallOnce can catch it.
       back.Object(c.Hub->GetReportsDataSnap()->GenerateForm76(17, 46082).get());
     }},
    {"TKavetServerMethods.GeneratePaymentDoc",
     {"Integer", "Integer", "Integer", "Integer", "Integer", "string", "Integer", "Integer",
      "TDateTime", "TDateTime", "object var freed", "Double var", "string var"},
     "none", true, "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       // The last three of thirteen parameters are read back. The object is freed and replaced,
       // while the sum and the text are var and must go out as 7.5 and the caller's string.
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       double sum = kDouble;
       std::string text = kString;
       c.Hub->GetReportsDataSnap()->GeneratePaymentDoc(1, 2, 3, 4, 5, "a", 6, 7, 46000, 46001,
                                                       object, sum, text);
       back.Object(object.get()).F(sum).S(text);
     }},
    // Calculations.
    {"TKavetServerMethods.CalcEmployeeInsItems",
     {"Integer", "TDateTime", "Integer", "object var freed"}, "none", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       c.Hub->GetCalculationsDataSnap()->CalcEmployeeInsItems(17, 46000, 1, object);
       back.Object(object.get());
     }},
    {"TKavetServerMethods.CalcEmployeeWDays",
     {"Integer", "Integer", "Boolean", "TDateTime", "TDateTime", "Boolean", "Double out",
      "Double out"},
     "none", false, "",
     [](TClients& c, TBack& back) {
       // Both are out, so 0 must be sent in place of 7.5; CalculateNonUsedLeave has the same two
       // types as var and must send 7.5.
       double a = kDouble, b = kDouble;
       c.Hub->GetCalculationsDataSnap()->CalcEmployeeWDays(17, 1, true, 46000, 46030, false, a, b);
       back.F(a).F(b);
     }},
    {"TKavetServerMethods.CalculateEmployeePmtItems",
     {"Integer", "TDateTime", "Byte", "Integer", "object var freed"}, "Byte", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       // The Byte result is stored first and recorded after the object, since the object's
       // position comes before the result.
       const uint8_t r =
           c.Hub->GetCalculationsDataSnap()->CalculateEmployeePmtItems(17, 46000, 1, 2, object);
       back.Object(object.get()).I(r);
     }},
    {"TKavetServerMethods.CheckEmplSocIns", {"Integer", "Boolean", "object var freed"}, "none",
     false, "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       c.Hub->GetCalculationsDataSnap()->CheckEmplSocIns(17, true, object);
       back.Object(object.get());
     }},
    {"TKavetServerMethods.CheckPmtItem", {"TStream", "object var freed"}, "none", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       // Here the stream is the first parameter and the object the second. The stream is only an
       // input and adds no text.
       std::istringstream item("перо");
       c.Hub->GetCalculationsDataSnap()->CheckPmtItem(&item, object);
       back.Object(object.get());
     }},
    {"TKavetServerMethods.CopySalaryFromActiveDocument",
     {"Integer", "Integer", "Boolean", "object var freed"}, "none", true,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       c.Hub->GetCalculationsDataSnap()->CopySalaryFromActiveDocument(1, 2, true, object);
       back.Object(object.get());
     }},
    {"TKavetServerMethods.GenerateStat2006",
     {"Integer", "Integer", "Integer", "Integer", "Integer", "string", "object var freed",
      "Boolean out"},
     "TStream", true, "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       // The object, the flag and the stream are recorded in that order: two parameters, then the
       // result. After a null answer the first becomes "nil" while the other two still carry their
       // answers.
       bool done = true;
       auto r = c.Hub->GetCalculationsDataSnap()->GenerateStat2006(1, 2, 3, 4, 5, "a", object, done);
       back.Object(object.get()).B(done).Stream(r);
     }},
    {"TKavetServerMethods.GetEmpProvisStatus",
     {"Integer", "Boolean", "Double out", "Double out", "Double out", "object var freed"}, "none",
     false, "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       // The three Doubles come before the object on the wire, so they are recorded first.
       double a = kDouble, b = kDouble, d = kDouble;
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       c.Hub->GetCalculationsDataSnap()->GetEmpProvisStatus(17, true, a, b, d, object);
       back.F(a).F(b).F(d).Object(object.get());
     }},
    {"TKavetServerMethods.GetPmtItemSet", {"Integer", "object var freed"}, "none", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       c.Hub->GetCalculationsDataSnap()->GetPmtItemSet(1, object);
       back.Object(object.get());
     }},
    {"TKavetServerMethods.GetSimilarPmtItems", {"Integer", "object var freed"}, "none", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       c.Hub->GetCalculationsDataSnap()->GetSimilarPmtItems(1, object);
       back.Object(object.get());
     }},
    {"TKavetServerMethods.GetTblCol",
     {"Integer", "Integer", "Int64", "Integer", "string out", "Double out"}, "none", false, "",
     [](TClients& c, TBack& back) {
       std::string text = kString;
       double value = kDouble;
       // 5000000000 does not fit in 32 bits, so the third argument needs the full Int64. As a
       // plain input it is compared by its wire type, int64, and not by its value.
       c.Hub->GetCalculationsDataSnap()->GetTblCol(1, 2, 5000000000LL, 4, text, value);
       back.S(text).F(value);
     }},
    {"TKavetServerMethods.ValidateDistributableProjects", {"object var freed"}, "Boolean", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       // The one parameter is the object, so the Boolean result is answered at index 1.
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       const bool r = c.Hub->GetCalculationsDataSnap()->ValidateDistributableProjects(object);
       back.Object(object.get()).B(r);
     }},
    {"TKavetServerMethods.CalculateNonUsedLeave", {"Integer", "Double var", "Double var"}, "none",
     false, "",
     [](TClients& c, TBack& back) {
       double a = kDouble, b = kDouble;
       c.Hub->GetCalculationsDataSnap()->CalculateNonUsedLeave(17, a, b);
       back.F(a).F(b);
     }},
    // The small clients.
    {"TKavetServerMethods.GetPmtItmParms", {"Integer", "Integer", "object var freed"}, "none",
     false, "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       c.Hub->GetOthersDataSnap()->GetPmtItmParms(1, 2, object);
       back.Object(object.get());
     }},
    {"TKavetServerMethods.GetSerial", {"Integer", "Integer", "Boolean", "Integer"}, "object copy",
     false, "KavetDefs.Types.TSerialNumData",
     [](TClients& c, TBack& back) {
       // Goes through Serial and not Object, which gives the same form of text. The null answer
       // must raise an error, since the caller gets a copy.
       back.Serial(c.Hub->GetOthersDataSnap()->GetSerial(21, 4, true, 0).get());
     }},
    {"TKavetServerMethods.TestAbsence",
     {"Integer", "Integer", "Double", "TDateTime", "TDateTime", "object var freed"}, "none", false,
     "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TBack& back) {
       std::unique_ptr<dbx::TMarshalObject> object = CallersObject();
       c.Hub->GetAbsSumsDataSnap()->TestAbsence(17, 1, 2.5, 46000, 46001, object);
       back.Object(object.get());
     }},
    {"TKavetServerMethods.FetchSenderEmail", {"Integer", "Boolean", "Integer out"}, "string",
     false, "",
     [](TClients& c, TBack& back) {
       // The id is read back from position 2 and recorded before the sender's text, which is the
       // result.
       int32_t id = kInteger;
       const std::string r = c.Hub->GetEmailCommonDataSnap()->FetchSenderEmail(1, true, id);
       back.I(id).S(r);
     }},
    {"TKavetServerMethods.DecodeWorkRec", {"Integer", "Integer out", "Integer out", "Integer out"},
     "none", false, "",
     [](TClients& c, TBack& back) {
       int32_t a = kInteger, b = kInteger, d = kInteger;
       c.Hub->GetWorkRecDataSnap()->DecodeWorkRec(1, a, b, d);
       back.I(a).I(b).I(d);
     }},
  };
  return rows;
}
// clang-format on

class ProxyOutVarByHandTest : public SimulatorClientTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SimulatorClientTest::SetUp());
    // The rows borrow the connection made by the base fixture, so all of them run on one set of
    // clients and a command left by one call is found again by the next.
    clients_.Hub = hub_;
    clients_.Web = hub_->GetKavetWebMethods();
    clients_.Server = manager_->ServerMethodsClient();
  }
  void TearDown() override {
    // Assigning an empty value drops all three shared pointers at once, before the base class
    // takes down what they refer to.
    clients_ = {};
    SimulatorClientTest::TearDown();
  }

  // One call of the row with the server answering every position it reads
  // back (objects as null when NullObjects); the caller's texts, or the
  // error's message.
  std::vector<std::string> CallOnce(const THandRow& Row, bool NullObjects, std::string& Error) {
    // The handler below refers to this local and to Row by reference, so it must be removed before
    // the function returns.
    const std::string object_class = NullObjects ? "" : Row.ObjectClass;
    simulator_.SetMethod(Row.CommandText, [&](dbx::TServerCall& call) {
      for (size_t p = 0; p < Row.Parameters.size(); ++p) {
        // Answers just the positions the description says are read back. The others are left as
        // they arrived.
        if (ReadBack(ModeOf(Row.Parameters[p]))) {
          call.Out(p) = Answer(TypeOf(Row.Parameters[p]), object_class);
        }
      }
      if (Row.Result != "none") {
        // The result has the index after the last parameter, so with no parameters it is 0.
        call.Out(Row.Parameters.size()) = Answer(TypeOf(Row.Result), object_class);
      }
    });
    TBack back;
    Error.clear();
    // Catching the exception here keeps the loop over the rows going and makes sure the handler is
    // removed after a failed call too. An empty Error means that nothing was caught.
    try {
      Row.Call(clients_, back);
    } catch (const std::exception& e) {
      Error = e.what();
    }
    // Must happen before the return: the handler holds references to locals that end with this
    // function.
    simulator_.SetMethod(Row.CommandText, nullptr);
    return back.Texts;
  }

  TClients clients_;
};

// Takes each row through three comparisons: its description against the simulator's signature, two
// calls against what the caller should hold, and the call record against what should have been
// sent. Rows with objects coming back then make a third call that is answered with null. The two
// ordinary calls must run back to back, since what the second sends at an unwritten position
// depends on the first.
TEST_F(ProxyOutVarByHandTest, EachPositionTravelsAndComesBackAsItsDescriptionSays) {
  for (const THandRow& row : HandRows()) {
    // Adds the command text to failures raised in this pass, which would otherwise not say which
    // row they belong to.
    SCOPED_TRACE(row.CommandText);
    const size_t count = row.Parameters.size();

    // The simulator's own signature of the method says the same.
    std::string own;
    // When the simulator does not know the method, own stays empty. The description contains at
    // least " = ", so the comparison then fails.
    if (auto signature = appserver_sim::FindSimSignature(row.CommandText)) {
      own = std::string(signature->Params) + " = " + signature->Result;
    }
    std::string described;
    for (const std::string& parameter : row.Parameters) {
      // Puts the mark before the letter and a space between parameters. GetRowName gives "i b >b =
      // s", and GetDatabaseState, which has no result, gives "i >~i = " with nothing after the
      // sign.
      described += (described.empty() ? "" : " ") + kModes.at(ModeOf(parameter)) +
                   kLetters.at(TypeOf(parameter));
    }
    described += " = " + (row.Result == "none" ? "" : kLetters.at(TypeOf(row.Result)));
    EXPECT_EQ(own, described) << "the simulator's signature";

    // The call record is emptied for each row so that exactly two calls are found below.
    simulator_.CallLog().Clear();
    const int waits_before = wait_calls_;
    std::string error;
    const std::vector<std::string> first = CallOnce(row, false, error);
    EXPECT_EQ(error, "") << "the first call";
    // The same row on the same connection: the command now carries the first call's values, which
    // is what makes an unwritten position visible.
    const std::vector<std::string> second = CallOnce(row, false, error);
    EXPECT_EQ(error, "") << "the second call";
    // Compares a yes or no with the description, not a number of ticks. One tick in either call is
    // enough for a worker, and a single tick is too many for the others.
    EXPECT_EQ(wait_calls_ > waits_before, row.Worker) << "runs on a worker";

    // What the caller holds afterwards.
    std::vector<std::string> expected;
    // Plain inputs add nothing. For GetEmployeeByUserRoles the list is "gone" followed by the
    // result's object; for "var freed" it is the object read back alone, since that mode is not
    // "freed".
    for (const std::string& parameter : row.Parameters) {
      const std::string mode = ModeOf(parameter);
      if (mode == "freed") expected.push_back("gone");
      if (ReadBack(mode)) expected.push_back(AnswerText(TypeOf(parameter), row.ObjectClass));
    }
    if (row.Result != "none") expected.push_back(AnswerText(TypeOf(row.Result), row.ObjectClass));
    EXPECT_EQ(first, expected) << "read back";
    EXPECT_EQ(second, expected) << "read back by the second call";

    // What each call sent.
    const auto calls = simulator_.CallLog().CallsOf(row.CommandText);
    // An assertion and not an expectation, because the loop below indexes both records. When it
    // fails the test ends, and the later rows are not run.
    ASSERT_EQ(calls.size(), 2u);
    for (size_t call = 0; call < 2; ++call) {
      // Stops before positions that were not recorded would be read.
      ASSERT_EQ(calls[call].Params.size(), count) << "call " << call;
      for (size_t p = 0; p < count; ++p) {
        const std::string type = TypeOf(row.Parameters[p]);
        const std::string mode = ModeOf(row.Parameters[p]);
        // Starts from the type's ordinary wire name, which is the full requirement for a plain
        // input. The modes below then replace it with null or add a text.
        std::string want_type = kWireTypes.at(type);
        std::string want_text;  // "" when any value of the type will do
        // Holds for the second call as well, because the row makes its variable anew and the
        // client must overwrite the first answer with it.
        if (mode == "var" && type != "object") want_text = CallersText(type);
        if (mode == "out" && type != "object") want_text = NeutralText(type);
        if (mode == "out" && type == "object") want_type = "null";
        if (mode == "out null") want_type = "null";
        if (mode == "out not-sent") {
          // Untouched: nothing yet on a new command, the first call's answer
          // the next time.
          want_type = call == 0 ? "null" : kWireTypes.at(type);
          // For GetDatabaseState, position 1 is null in the first call, and in the second it is an
          // int32 with the text of the first answer.
          if (call == 1 && type != "object") want_text = AnswerText(type, row.ObjectClass);
        }
        EXPECT_EQ(calls[call].TypeName(p), want_type) << "call " << call << " position " << p;
        // An empty want_text normally means no text was set. For mode "out" it can be the neutral
        // string itself, so the comparison is made there in any case.
        if (!want_text.empty() || mode == "out") {
          EXPECT_EQ(calls[call].Text(p), want_text) << "call " << call << " position " << p;
        }
      }
    }

    // A null where an object comes back: the caller's variable or result
    // holds nothing, except for a copy, which has no source and fails.
    bool copies = Copied(row.Result);
    bool objects = TypeOf(row.Result) == "object";
    for (const std::string& parameter : row.Parameters) {
      copies = copies || Copied(parameter);
      // Counts objects that come back. Objects that are merely sent, or sent and freed, do not
      // make a null answer possible.
      objects = objects || (TypeOf(parameter) == "object" && ReadBack(ModeOf(parameter)));
    }
    // With no object in the answer, a null round would be the same call a third time, so the row
    // is finished.
    if (!objects) continue;
    // Made after the call record was read and compared, so it does not upset the count of two.
    const std::vector<std::string> null_answer = CallOnce(row, true, error);
    if (copies) {
      // Any message will do, since the wording belongs to the client. The recorded texts are not
      // compared, because the row did not get as far as recording them.
      EXPECT_NE(error, "") << "a null answer leaves nothing to copy";
      continue;
    }
    EXPECT_EQ(error, "") << "a null answer";
    std::vector<std::string> expected_null;
    for (const std::string& parameter : row.Parameters) {
      const std::string mode = ModeOf(parameter);
      if (mode == "freed") expected_null.push_back("gone");
      // The null applies to objects alone; other positions are still answered. CalcAccSum should
      // therefore give "nil" followed by the text of its Double result.
      if (ReadBack(mode)) {
        expected_null.push_back(
            TypeOf(parameter) == "object" ? "nil" : AnswerText(TypeOf(parameter), row.ObjectClass));
      }
    }
    if (row.Result != "none") {
      expected_null.push_back(
          TypeOf(row.Result) == "object" ? "nil" : AnswerText(TypeOf(row.Result), row.ObjectClass));
    }
    // This also shows that a caller's own object was given up: if it were still in the variable,
    // its class name would stand where "nil" is expected.
    EXPECT_EQ(null_answer, expected_null) << "read back from a null answer";
  }
}

}  // namespace
}  // namespace kavet
