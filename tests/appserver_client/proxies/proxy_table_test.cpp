// Every operation of every typed client, the web-methods client and the
// server-methods client, called against the simulator: the command text, the
// worker flag, each position's wire type and value, and the values read
// back, compared with a table of the operations' rows.
//
// Each row gives the operation's wire signature in the simulator's notation
// (tools/appserver-sim/sim_signatures.h) and a call of the operation. Inputs
// and answers follow one rule per type and position, chosen so that a
// too-narrow getter fails (an Int64 above 2^32, a negative Integer, a Word
// above 32767) and a value read from the wrong position shows.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tests/appserver_client/proxies/simulator_client_fixture.h"
#include "tools/appserver-sim/sim_signatures.h"

namespace kavet {
namespace {

using appserver_sim::TSimPosition;

// Bundles the three entry points that the rows call, so that a row's lambda needs one argument
// whichever client it exercises. SetUp fills the members before a test body runs, and the rows use
// them without a null check. The shared pointers keep the clients alive for as long as the fixture
// holds this struct.
struct TClients {
  // Rows reach a typed client through a getter on the hub for every call, for example
  // GetAbsSumsDataSnap(), and don't keep the result. A row therefore covers the getter as well as
  // the operation behind it.
  std::shared_ptr<IDataSnapServerMethodsHubWeb> Hub;
  // Obtained from Hub in SetUp, so Hub has to be set first. The rows whose command text starts
  // with TKavetServerWebModuleMethods go through it.
  std::shared_ptr<IKavetWebMethods> Web;
  // Comes from the connection manager and not from the hub. Four rows use it (EchoString, Login,
  // GetAddFields and GetAddFieldItems), and so does the test that sends one parameter too many.
  std::shared_ptr<IServerMethodsClient> Server;
};

// What the caller got back, by position, in the order read.
class TReadBack {
 public:
  // Each setter stores the value under the wire type of the C++ variable it was read into, not the
  // type the row declares. An answer of another type is then caught by SameValue, except that
  // integers of different widths are compared by value.
  void Int32(int p, int32_t v) { Add(p).SetInt32(v); }
  void Int64(int p, int64_t v) { Add(p).SetInt64(v); }
  void UInt16(int p, uint16_t v) { Add(p).SetUInt16(v); }
  void UInt8(int p, uint8_t v) { Add(p).SetUInt8(v); }
  void Bool(int p, bool v) { Add(p).SetBoolean(v); }
  void Double(int p, double v) { Add(p).SetDouble(v); }
  // Kept apart from Double although both hold a floating-point number: the value is stored with
  // the date-time type, so the comparison can tell a date answer from a plain number.
  void DateTime(int p, rtl::TDateTime v) { Add(p).SetDateTime(v); }
  void String(int p, const std::string& v) { Add(p).SetString(v); }
  void Stream(int p, std::stringstream* v) {
    if (v == nullptr) {
      // A null stream is stored as a string, a type that no stream answer has. The row then fails
      // in the comparison with a readable "nil stream" and does not crash on the dereference in
      // the other branch.
      Add(p).SetString("nil stream");
    } else {
      // The position has to be checked by itself, because str() below returns the whole buffer
      // wherever the read position stands. A stream handed back at its end would have the right
      // bytes here but read as empty for a real caller.
      EXPECT_EQ(v->tellg(), 0) << "a stream result starts at position 0";
      // The view points into the temporary string that str() returns, which lives until the end of
      // this statement. Splitting the expression over two statements would leave the view
      // dangling.
      Add(p).SetStream(std::string_view(v->str()));
    }
  }
  void Object(int p, const dbx::TMarshalObject* v) {
    // Objects are compared by class name alone, in the form ReadBackOf builds: "object " and the
    // class, or "nil". QualifiedClassName() is asked of the object itself, so a variable of the
    // base type still reports the class that the answer created.
    Add(p).SetString(v == nullptr ? "nil" : "object " + v->QualifiedClassName());
  }
  void Serial(int p, const TSerialNumData* v) {
    // TSerialNumData is recorded under a fixed name, written as the AnswerWireId of the GetSerial
    // row. What this checks is that an object came back at all; a null pointer is stored as "nil"
    // and fails the comparison.
    Add(p).SetString(v == nullptr ? "nil" : "object KavetDefs.Types.TSerialNumData");
  }
  void IntList(int p, const std::vector<int32_t>&) {
    // A plain vector has no class name to ask for, so the name of the wrapper that travels on the
    // wire is stored in its place. It must stay equal to the AnswerWireId of the GetCorrectedItems
    // row, the row that reads its result this way.
    Add(p).SetString("object KavetDSCommon.TArrayWrapper<System.Integer>");
  }
  // An object freed by the call: the caller's variable is empty.
  void Gone(int p, const dbx::TMarshalObject* v) {
    // Nothing is added to Values here. The position is an input in its row, so the expected list
    // has no entry for it, and an extra one would break the size check.
    EXPECT_EQ(v, nullptr) << "position " << p << " is freed once sent";
  }

  // The test compares this list element by element with one built in position order, result last.
  // A row must therefore read its variables back in ascending position, and the order of the calls
  // on out in a lambda is part of the check.
  std::vector<std::pair<int, dbx::TDBXValue>> Values;

 private:
  dbx::TDBXValue& Add(int p) {
    // The returned reference points into the vector and is valid until the next Add, which may
    // move the elements. The setters use it at once within one statement and don't keep it.
    Values.emplace_back(p, dbx::TDBXValue());
    return Values.back().second;
  }
};

// Inputs: what the caller passes at a position (also the first value of
// its out and var variables, so that a neutral value sent instead shows).
int32_t InInt32(int p) { return -(100 + p); }
// Above 2^32 on purpose: position 2 gives 5000000002, and cutting that to 32 bits would leave
// 705032706. A 32-bit setter on the way out therefore changes the number and can't pass.
int64_t InInt64(int p) { return 5000000000LL + p; }
// Above the signed 16-bit limit of 32767: position 1 gives 40001, which would show as -25535 if it
// were handled as a signed word. The sum fits the type up to position 25535.
uint16_t InUInt16(int p) { return static_cast<uint16_t>(40000 + p); }
// Position 3 gives 103. The sum stays within a byte up to position 155, far beyond the longest
// row, so the cast loses nothing and neighbouring positions keep different values.
uint8_t InUInt8(int p) { return static_cast<uint8_t>(100 + p); }
// The position is ignored because a boolean has no room for it. True is chosen since false is the
// neutral value, so a false sent for an input shows.
bool InBool(int) { return true; }
// A half is exact in binary floating point, so the number can be compared with plain equality
// after its trip. Position 3 gives 3.5, while the answer at the same position is 3.75.
double InDouble(int p) { return p + 0.5; }
// The whole part counts days and the fraction is the time of day, so .25 is six in the morning. A
// conversion that drops the time would turn 45001.25 at position 1 into 45001 and fail.
rtl::TDateTime InDateTime(int p) { return 45000.25 + p; }
// The Cyrillic prefix makes a wrong text encoding visible, and the number ties the text to its
// position: two strings passed in the wrong order, say "вход-1" at position 0, don't compare
// equal.
std::string InString(int p) { return "вход-" + std::to_string(p); }
// Kept separate from InStream so that Sent can state the expected bytes without building a stream.
// The text differs from InString, so a string sent where a stream belongs shows in the content
// too.
std::string InStreamBytes(int p) { return "поток-вход-" + std::to_string(p); }
// Returns an owning pointer that the row must hold in a local variable until the operation
// returns, because the operations receive just the raw pointer from get().
std::unique_ptr<std::istringstream> InStream(int p) {
  auto stream = std::make_unique<std::istringstream>(InStreamBytes(p));
  stream->seekg(3);  // the whole stream travels, wherever it stands
  return stream;
}
// Builds the object passed at an object position. It is default-constructed and takes no position,
// because sent objects are compared by wire type and not by content. The type is named in the row,
// since it can't be deduced from the argument.
template <class T>
std::unique_ptr<T> InObject(int) {
  return std::make_unique<T>();
}

// Answers: what the server writes at a position.
dbx::TDBXValue Answer(char Type, int p, const std::string& WireId) {
  // Stays default-constructed when the letter has no case below, and for an object with an empty
  // WireId. For the other letters the value is in a range different from the caller's input at the
  // same position, booleans excepted, so an untouched variable isn't mistaken for an answer.
  dbx::TDBXValue value;
  switch (Type) {
    case 'i':
      // Negative and with seven digits, so a getter that is too narrow or unsigned changes it.
      // Position 2 gives -2000002, while the caller's variable there started at -102.
      value.SetInt32(-(2000000 + p));
      break;
    case 'I':
      // Position 1 gives 6000000001, again above 2^32. Rows such as GetDriveInfo read two of these
      // in a row, and the last digit shows whether they were swapped.
      value.SetInt64(6000000000LL + p);
      break;
    case 'w':
      // Position 0 gives 60000, which would be -5536 as a signed word. The sum fits up to position
      // 5535.
      value.SetUInt16(static_cast<uint16_t>(60000 + p));
      break;
    case 'b':
      // Above 127, so a signed byte getter would show: the result of CalculateEmployeePmtItems at
      // position 5 is 205, which a signed byte reads as -51. The sum fits up to position 55.
      value.SetUInt8(static_cast<uint8_t>(200 + p));
      break;
    case 'B':
      value.SetBoolean(true);
      break;
    case 'f':
      // Three quarters is exact in binary and differs from the half used for inputs, so position 4
      // answers 4.75 where the caller would have passed 4.5.
      value.SetDouble(p + 0.75);
      break;
    case 'd':
      // Half a day is noon. Both the day and the fraction differ from the input dates, so position
      // 2 answers 46002.5 against an input of 45002.25.
      value.SetDateTime(46000.5 + p);
      break;
    case 's':
      value.SetString("ответ-" + std::to_string(p));
      break;
    case 'S':
      // The view refers to a temporary string that lives until the end of this statement, so the
      // text has to be built inside the call and not returned through a view.
      value.SetStream(std::string_view("поток-отговор-" + std::to_string(p)));
      break;
    case 'o':
      // An empty WireId means that the server answers null. The value is then left as it was
      // constructed, and ReadBackOf expects "nil" for the same position.
      if (!WireId.empty()) {
        // This is the JSON form of a marshalled object: its class name under "type", an
        // identifier, and its fields. The fields are left empty, because the rows check which
        // class the client creates from the name and not what it holds.
        json::Value object = json::Value::NewObject();
        object.AddPair("type", json::Value(WireId));
        object.AddPair("id", json::Value(1LL));
        object.AddPair("fields", json::Value::NewObject());
        // The object is finished before it is moved into the value; the local must not be used
        // afterwards.
        value.SetJSONValue(std::move(object));
      }
      break;
  }
  return value;
}

// What the caller reads from an answer.
dbx::TDBXValue ReadBackOf(char Type, int p, const std::string& WireId) {
  // Turns a server answer into what TReadBack would have recorded for it. Scalars, strings and
  // streams come back as they were sent, so Answer is reused; objects need the translation below.
  dbx::TDBXValue value;
  if (Type == 'o') {
    // Must match the text made in TReadBack::Object. For the WebInit row that is "object
    // KavetWebIO.TWebInitReturnData". A client that returns null or creates another class gives a
    // different string.
    value.SetString(WireId.empty() ? "nil" : "object " + WireId);
  } else {
    value = Answer(Type, p, WireId);
  }
  return value;
}

// What a position carries on the way to the server.
dbx::TDBXValue Sent(const TSimPosition& Position, int p) {
  // Computes what the log should show at a parameter position before the server has written
  // anything. The result depends on the mode as much as on the type: an input carries the caller's
  // value, an out position carries something else in spite of what the variable holds.
  dbx::TDBXValue value;
  using TMode = TSimPosition::TMode;
  // These two modes carry no typed value to the server, so the default-constructed value is
  // expected. The caller's variable usually holds text or a number by then, and a client that
  // copied it into the parameter would be caught.
  if (Position.Mode == TMode::OutNull || Position.Mode == TMode::OutNotSent) {
    return value;
  }
  // A plain Out position goes out typed but neutral: zero, false or empty text. Modes not handled
  // here or above carry the caller's own value. For an Integer at position 7 that is 0 when the
  // mode is Out and -107 when the value travels in.
  const bool neutral = Position.Mode == TMode::Out;
  switch (Position.Type) {
    case 'i':
      value.SetInt32(neutral ? 0 : InInt32(p));
      break;
    case 'I':
      value.SetInt64(neutral ? 0 : InInt64(p));
      break;
    case 'w':
      value.SetUInt16(neutral ? 0 : InUInt16(p));
      break;
    case 'b':
      value.SetUInt8(neutral ? 0 : InUInt8(p));
      break;
    case 'B':
      value.SetBoolean(neutral ? false : InBool(p));
      break;
    case 'f':
      // The zero is an int and is converted to double by the conditional operator, so both
      // branches give the setter the same type.
      value.SetDouble(neutral ? 0 : InDouble(p));
      break;
    case 'd':
      value.SetDateTime(neutral ? 0 : InDateTime(p));
      break;
    case 's':
      // The two branches have different types, and the conditional operator converts the literal
      // to std::string. The neutral text still has the string type, which is what tells an Out
      // position from one sent without a value.
      value.SetString(neutral ? "" : InString(p));
      break;
    case 'S':
      // There is no neutral branch, since the rows use streams as parameters just for input. The
      // full text is expected from its first byte although InStream leaves the read position at 3,
      // so a client that sends from the current position loses three bytes and fails.
      value.SetStream(std::string_view(InStreamBytes(p)));
      break;
    case 'o':
      value.SetJSONValue(json::Value::NewObject());  // only its wire type is compared
      break;
  }
  return value;
}

// Positions whose text or number the operation builds from other values
// (an id list joined by commas, a set as its integer): what they carry.
std::optional<dbx::TDBXValue> BuiltSent(const std::string& CommandText, std::size_t p) {
  // Applies to one operation, the only one whose row passes a record with an id list and a set.
  // Returning nullopt lets the caller fall back to the general rule in Sent, both for other
  // commands and for the remaining positions of this one.
  if (CommandText != "TKavetServerMethods.ProcessTemplateDocument") return std::nullopt;
  dbx::TDBXValue value;
  switch (p) {
    // The row fills Ids1 with 1, 2 and 3. The operation joins them with commas and no spaces, and
    // Sent would have expected "вход-0" here.
    case 0:
      value.SetString("1,2,3");
      return value;
    case 4:
      // The set travels as an integer with one bit for each member, so two members that give 3
      // hold the bits 1 and 2. The general rule would have expected -104.
      value.SetInt32(3);  // dpoConv2PDF and dpoSkipReportIF
      return value;
    // The row's call assigns no record member for this position, so the general rule, which
    // expects InString(10), can't apply to it.
    case 10:
      value.SetString("");
      return value;
    default:
      return std::nullopt;
  }
}

// Compares a logged or read-back value with the expected one and returns a plain bool, so that the
// caller can print both through Show. The order of the arguments matters: the JSON shortcut looks
// at Expected.
bool SameValue(const dbx::TDBXValue& Got, const dbx::TDBXValue& Expected) {
  using dbx::TDBXDataType;
  // Groups the four whole-number types. Boolean is left out on purpose, so true isn't taken as
  // equal to 1.
  auto integral = [](TDBXDataType type) {
    return type == TDBXDataType::Int32 || type == TDBXDataType::Int64 ||
           type == TDBXDataType::UInt16 || type == TDBXDataType::UInt8;
  };
  // For JSON the type is enough, because the expected side is an empty object made in Sent and
  // could not equal a marshalled one. This branch comes first so that the general equality at the
  // end isn't asked to compare the contents.
  if (Expected.GetDataType() == TDBXDataType::JSONValue) {
    return Got.GetDataType() == TDBXDataType::JSONValue;
  }
  // A 32-bit answer widened into a 64-bit variable keeps its value.
  if (integral(Got.GetDataType()) && integral(Expected.GetDataType()) &&
      Got.GetDataType() != Expected.GetDataType()) {
    // GetFileInfo needs this: its wire type is Integer but its variable has 64 bits. The answer
    // -2000001 is recorded as Int64 and must equal the Int32 expectation, which also proves that
    // the sign was extended.
    return Got.GetInt64() == Expected.GetInt64();
  }
  // Equality without a tolerance works for doubles and dates because the test values end in halves
  // and quarters, which binary floating point holds exactly.
  return Got == Expected;
}

// Used in failure messages, where the type matters as much as the value: it turns a mismatch into
// text such as the type name followed by ":-2000002". No comparison depends on it.
std::string Show(const dbx::TDBXValue& Value) {
  std::string text = dbx::DataTypeName(Value.GetDataType());
  switch (Value.GetDataType()) {
    case dbx::TDBXDataType::Null:
    // For null there is nothing to add, and for JSON the content plays no part in the comparison,
    // so the type name alone is printed.
    case dbx::TDBXDataType::JSONValue:
      return text;
    case dbx::TDBXDataType::Stream:
      // The bytes are copied into a string as they are. Streams in this test hold text, so the
      // message stays readable.
      return text + ":" +
             std::string(Value.GetStreamBytes()->begin(), Value.GetStreamBytes()->end());
    case dbx::TDBXDataType::String:
      return text + ":" + Value.GetString();
    case dbx::TDBXDataType::Boolean:
      return text + (Value.GetBoolean() ? ":true" : ":false");
    case dbx::TDBXDataType::Double:
    case dbx::TDBXDataType::DateTime:
      // Dates are printed as their day number, which is how the expected values are written in
      // this file. std::to_string gives six decimals, enough for the quarters used here.
      return text + ":" + std::to_string(Value.GetDouble());
    default:
      // What remains are the whole-number types. They are read through the 64-bit getter, so one
      // branch prints them without cutting off a large value.
      return text + ":" + std::to_string(Value.GetInt64());
  }
}

// One operation with everything the test needs to call it and judge the result. Params, Result and
// the lambda in Call describe the same signature separately, so they must be changed together: the
// indexes used in the lambda are the places of the tokens in Params, and the result follows the
// last one.
struct TOperationRow {
  // Class and method as sent to the server. It is also the name under which the test installs its
  // handler and finds the simulator's signature. It isn't a unique key: CalculateDueDays appears
  // twice because two typed clients offer it.
  const char* CommandText;
  // True when the client runs the operation on a worker and waits for it. The test doesn't see the
  // thread itself; it checks that the fixture's wait counter rose during the call.
  bool Worker;
  // One token for each position, separated by spaces, numbered from 0. The letter is the type as
  // in Answer and Sent. A token without a prefix is an input; one with a prefix is answered by the
  // server and has to be read back in Call.
  const char* Params;  // the simulator's notation
  // Empty for an operation without a result. A leading '>' says that the result position is also
  // sent with the call, which makes the logged parameter list one longer.
  const char* Result;
  // One name serves all the object answers of a row, so a row with several of them, such as
  // DumpLocks with three, gets the same class at each.
  const char* AnswerWireId;  // the class of the object answers ("" for null)
  // Calls the operation with the inputs for its positions, then hands the changed variables and
  // the result to TReadBack. The lambdas capture nothing and take the clients as an argument, so
  // the table can be built once and used with the clients of whichever test runs.
  std::function<void(TClients&, TReadBack&)> Call;
};

// clang-format off
const std::vector<TOperationRow>& OperationRows() {
  // Built at the first call and kept until the program ends, so the returned reference stays valid
  // and both tests that walk the table see the same rows.
  static const std::vector<TOperationRow> rows = {
    {"TKavetServerWebModuleMethods.CheckVersion", false, "s >~s", "B", "",
     [](TClients& c, TReadBack& out) {
       // The variable starts with a recognisable text although the operation overwrites it. If the
       // client sent that text for a position that should carry no value, the log would show
       // "вход-1".
       std::string p1 = InString(1);
       auto r = c.Web->CheckVersion(InString(0), p1);
       out.String(1, p1);
       out.Bool(2, r);
     }},
    {"TKavetServerWebModuleMethods.GetVersion", false, "", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Web->GetVersion();
       out.String(0, r);
     }},
    {"TKavetServerWebModuleMethods.Login", false, "&o >0s", "B", "KavetDSCommon.TLoginData",
     [](TClients& c, TReadBack& out) {
       // Login receives the owning pointer by reference: the object goes to the server and the
       // answer comes back through the same variable. For this reason p0.get() has to be called
       // after the operation and not saved before it.
       std::unique_ptr<TLoginData> p0 = InObject<TLoginData>(0);
       std::string p1 = InString(1);
       auto r = c.Web->Login(p0, p1);
       out.Object(0, p0.get());
       out.String(1, p1);
       out.Bool(2, r);
     }},
    {"TKavetServerWebModuleMethods.WebInit", false, "o", "o", "KavetWebIO.TWebInitReturnData",
     [](TClients& c, TReadBack& out) {
       // Here the operation gets a raw pointer, and the row's unique_ptr frees the object when the
       // lambda ends. Compare GetEmployeeByUserRoles, where the operation takes over the object.
       auto p0 = InObject<TWebMethodInputData>(0);
       auto r = c.Web->WebInit(p0.get());
       out.Object(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.WebLogin", false, "o", "o", "WebPortal.MethodsIO.TWebLoginReturnData",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TWebLoginInputData>(0);
       auto r = c.Web->WebLogin(p0.get());
       out.Object(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.GetData", false, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TWebMethodBaseInputData>(0);
       auto r = c.Web->GetData(p0.get());
       // The result goes to position 1, directly after the single parameter. The raw pointer is
       // passed on while r still owns the stream, and TReadBack checks both its position and its
       // bytes.
       out.Stream(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.GetTemplateFile", false, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetTemplateFileInputData>(0);
       auto r = c.Web->GetTemplateFile(p0.get());
       out.Stream(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.GetEmailMessagesList", false, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetListEmailMessageInputData>(0);
       auto r = c.Web->GetEmailMessagesList(p0.get());
       out.Stream(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.SaveEmailMessage", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TSaveEmailMessageInputData>(0);
       auto r = c.Web->SaveEmailMessage(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetEmailMessage", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetDeleteEmailMessageInputData>(0);
       auto r = c.Web->GetEmailMessage(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.DeleteEmailMessage", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetDeleteEmailMessageInputData>(0);
       auto r = c.Web->DeleteEmailMessage(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetEddosierDocument", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEddosierDocumentGetDeleteInputData>(0);
       auto r = c.Web->GetEddosierDocument(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetEddosierDocumentsList", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEddosierDocumentGetListInputData>(0);
       auto r = c.Web->GetEddosierDocumentsList(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.DeleteEddosierDocument", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEddosierDocumentGetDeleteInputData>(0);
       auto r = c.Web->DeleteEddosierDocument(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerWebModuleMethods.SaveEddosierDocument", false, "o", "i", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEddosierDocumentPutInputData>(0);
       auto r = c.Web->SaveEddosierDocument(p0.get());
       out.Int32(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetEddosierLog", false, "o", "o", "System.Generics.Collections.TObjectList<EddosierLogClasses.TEddosierLog>",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetEddosierLogInputData>(0);
       auto r = c.Web->GetEddosierLog(p0.get());
       out.Object(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.SaveEddosierLog", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEddosierLogPostInputData>(0);
       auto r = c.Web->SaveEddosierLog(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerWebModuleMethods.UpdateCloudSigning", false, "o", "", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEDossierCloudSigningPutInputData>(0);
       // There is no result and no answered position, so nothing is handed to out. The expected
       // list is empty as well, and the row checks the command, its parameter and the worker flag.
       c.Web->UpdateCloudSigning(p0.get());
     }},
    {"TKavetServerWebModuleMethods.GetEddosierDocumentByRequestId", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetEddosierDocumentByRequestInputData>(0);
       auto r = c.Web->GetEddosierDocumentByRequestId(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetDeletedUsers", false, "i i", "S", "",
     [](TClients& c, TReadBack& out) {
       // With two parameters the result has index 2. The inputs are -100 and -101, so passing them
       // in the wrong order is seen in the log.
       auto r = c.Web->GetDeletedUsers(InInt32(0), InInt32(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerWebModuleMethods.DeleteUser", false, "i i i", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Web->DeleteUser(InInt32(0), InInt32(1), InInt32(2));
       out.Bool(3, r);
     }},
    {"TKavetServerWebModuleMethods.GetEmployeeDocument", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEmployeeDocumentGetDeleteInputData>(0);
       auto r = c.Web->GetEmployeeDocument(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetEmployeeDocumentsList", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEmployeeDocumentGetListInputData>(0);
       auto r = c.Web->GetEmployeeDocumentsList(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.DeleteEmployeeDocument", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEmployeeDocumentGetDeleteInputData>(0);
       auto r = c.Web->DeleteEmployeeDocument(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerWebModuleMethods.SaveEmployeeDocument", false, "o", "i", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEmployeeDocumentPutInputData>(0);
       auto r = c.Web->SaveEmployeeDocument(p0.get());
       out.Int32(1, r);
     }},
    {"TKavetServerWebModuleMethods.SaveKavetWebModuleInfo", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TKavetWebInfoInputData>(0);
       auto r = c.Web->SaveKavetWebModuleInfo(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetListItem", false, "o", "o", "ListItem.TListItem",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetListItemInputData>(0);
       auto r = c.Web->GetListItem(p0.get());
       out.Object(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.SaveListItem", false, "o", "i", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TPutListItemInputData>(0);
       auto r = c.Web->SaveListItem(p0.get());
       out.Int32(1, r);
     }},
    {"TKavetServerWebModuleMethods.DeleteListItem", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetListItemInputData>(0);
       auto r = c.Web->DeleteListItem(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetEntityList", false, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TCRUDMethodGetListInputData>(0);
       auto r = c.Web->GetEntityList(p0.get());
       out.Stream(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.GetEntity", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TCRUDMethodGetDelInputData>(0);
       auto r = c.Web->GetEntity(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.SaveEntity", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TCRUDMethodPutPostInputData>(0);
       auto r = c.Web->SaveEntity(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.DeleteEntity", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TCRUDMethodGetDelInputData>(0);
       auto r = c.Web->DeleteEntity(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetEntityReferences", false, "o", "i", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TCRUDMethodReferencesInputData>(0);
       auto r = c.Web->GetEntityReferences(p0.get());
       out.Int32(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetSelection", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetSelectionInputData>(0);
       auto r = c.Web->GetSelection(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetRoles", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TWebMethodBaseInputData>(0);
       auto r = c.Web->GetRoles(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetUnitManagers", false, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetUnitManagersInputData>(0);
       auto r = c.Web->GetUnitManagers(p0.get());
       out.Stream(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.SaveFormScore", false, "o", "f", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TCalculateFormScoreInputData>(0);
       auto r = c.Web->SaveFormScore(p0.get());
       out.Double(1, r);
     }},
    {"TKavetServerWebModuleMethods.SaveFormScoreCategory", false, "o", "f", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TCalculateFormScoreCategoryInputData>(0);
       auto r = c.Web->SaveFormScoreCategory(p0.get());
       out.Double(1, r);
     }},
    {"TKavetServerWebModuleMethods.SaveCategoryAnswers", false, "o", "i", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TCategoryAnswersInputData>(0);
       auto r = c.Web->SaveCategoryAnswers(p0.get());
       out.Int32(1, r);
     }},
    {"TKavetServerWebModuleMethods.IsElementEditable", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TElementWebInputData>(0);
       auto r = c.Web->IsElementEditable(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetEDocsToSign", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEDocsToSignInputData>(0);
       auto r = c.Web->GetEDocsToSign(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerWebModuleMethods.GetEmployeesAndManagers", false, "i i i i B", "s", "",
     [](TClients& c, TReadBack& out) {
       // Four integers of the same type follow one another, the case where a swapped argument is
       // easiest to miss. They travel as -100, -101, -102 and -103.
       auto r = c.Web->GetEmployeesAndManagers(InInt32(0), InInt32(1), InInt32(2), InInt32(3), InBool(4));
       out.String(5, r);
     }},
    {"TKavetServerWebModuleMethods.GetEmployeesWithAdditionalMails", false, "o", "o", "EmployeesCollectionReturnData.TEmployeesCollection",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetEmployeesInputData>(0);
       auto r = c.Web->GetEmployeesWithAdditionalMails(p0.get());
       out.Object(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.GetEmpHRRequestItem", false, "o", "o", "EmpHRRequests.Classes.TEmpHRRequest",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetDelEmpHRRequestInputData>(0);
       auto r = c.Web->GetEmpHRRequestItem(p0.get());
       out.Object(1, r.get());
     }},
    {"TKavetServerWebModuleMethods.DeleteEmpHRRequestItem", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetDelEmpHRRequestInputData>(0);
       auto r = c.Web->DeleteEmpHRRequestItem(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerWebModuleMethods.SaveEmpHRRequestItem", false, "o", "i", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TPutPostEmpHRRequestInputData>(0);
       auto r = c.Web->SaveEmpHRRequestItem(p0.get());
       out.Int32(1, r);
     }},
    {"TKavetServerMethods.EchoString", false, "s", "s", "",
     [](TClients& c, TReadBack& out) {
       // In spite of the operation's name, the text that returns is not the one sent: the test's
       // handler answers by position, so "вход-0" goes out and "ответ-1" comes back.
       auto r = c.Server->EchoString(InString(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.Login", false, "&o >0s", "B", "KavetDSCommon.TLoginData",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<TLoginData> p0 = InObject<TLoginData>(0);
       std::string p1 = InString(1);
       // Same signature as the web-methods Login but another command text. The two rows together
       // show that each client sends the call under its own server class.
       auto r = c.Server->Login(p0, p1);
       out.Object(0, p0.get());
       out.String(1, p1);
       out.Bool(2, r);
     }},
    {"TKavetServerMethods.GetAddFields", false, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       auto r = c.Server->GetAddFields(p0.get());
       out.Stream(1, r.get());
     }},
    {"TKavetServerMethods.GetAddFieldItems", false, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       auto r = c.Server->GetAddFieldItems(p0.get());
       out.Stream(1, r.get());
     }},
    {"TKavetServerMethods.BindAbsence", false, "i B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAbsSumsDataSnap()->BindAbsence(InInt32(0), InBool(1));
     }},
    {"TKavetServerMethods.CalculateDueDays", false, "i d i f", "f", "",
     [](TClients& c, TReadBack& out) {
       // Every parameter differs from its neighbour in type or value: -100, 45001.25, -102 and
       // 3.5. The result at position 4 is 4.75.
       auto r = c.Hub->GetAbsSumsDataSnap()->CalculateDueDays(InInt32(0), InDateTime(1), InInt32(2), InDouble(3));
       out.Double(4, r);
     }},
    {"TKavetServerMethods.TestAbsence", false, "i i f d d &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       // Declared with the base class because the operation takes
       // std::unique_ptr<dbx::TMarshalObject> by reference, and such a reference can't bind to a
       // pointer to a derived class. The class of the answer comes from the wire, so the base type
       // is also all that the caller can rely on.
       std::unique_ptr<dbx::TMarshalObject> p5 = InObject<TIntegerArrayWrapper>(5);
       c.Hub->GetAbsSumsDataSnap()->TestAbsence(InInt32(0), InInt32(1), InDouble(2), InDateTime(3), InDateTime(4), p5);
       out.Object(5, p5.get());
     }},
    {"TKavetServerMethods.DeleteEmailsFromQueue", false, "o", "", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       c.Hub->GetEmailCommonDataSnap()->DeleteEmailsFromQueue(p0.get());
     }},
    {"TKavetServerMethods.FetchSenderEmail", false, "i B >i", "s", "",
     [](TClients& c, TReadBack& out) {
       // A complete example of an out position: the variable starts at -102, the wire must carry
       // 0, the server answers -2000002, and that number must be in the variable before it is
       // handed to out.
       int32_t p2 = InInt32(2);
       auto r = c.Hub->GetEmailCommonDataSnap()->FetchSenderEmail(InInt32(0), InBool(1), p2);
       out.Int32(2, p2);
       out.String(3, r);
     }},
    {"TKavetServerMethods.SetEmailForSending", false, "s s s s s s S B s i", "i", "",
     [](TClients& c, TReadBack& out) {
       // The stream is held in a local so that it outlives the call; the operation gets a raw
       // pointer. It sits between strings and a boolean, so the log also shows whether the
       // positions after it are shifted.
       auto p6 = InStream(6);
       auto r = c.Hub->GetEmailCommonDataSnap()->SetEmailForSending(InString(0), InString(1), InString(2), InString(3), InString(4), InString(5), p6.get(), InBool(7), InString(8), InInt32(9));
       out.Int32(10, r);
     }},
    {"TKavetServerMethods.CalcAccSum", true, "i i i i &o", "f", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       // One of the rows that run on a worker. The object written by the server and the result
       // both have to be back in the caller's variables once the call returns, just as for a
       // direct call.
       std::unique_ptr<dbx::TMarshalObject> p4 = InObject<TIntegerArrayWrapper>(4);
       auto r = c.Hub->GetRecapitulationsDataSnap()->CalcAccSum(InInt32(0), InInt32(1), InInt32(2), InInt32(3), p4);
       out.Object(4, p4.get());
       out.Double(5, r);
     }},
    {"TKavetServerMethods.CalculateStdRecap", true, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       auto r = c.Hub->GetRecapitulationsDataSnap()->CalculateStdRecap(p0.get());
       out.Stream(1, r.get());
     }},
    {"TKavetServerMethods.CalculateSvedenie", false, "o o &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       auto p1 = InObject<TIntegerArrayWrapper>(1);
       // Two inputs are plain pointers and the third is passed as an owning pointer by reference.
       // The difference follows the row: only the last token has a prefix, and only that position
       // is read back.
       std::unique_ptr<dbx::TMarshalObject> p2 = InObject<TIntegerArrayWrapper>(2);
       c.Hub->GetRecapitulationsDataSnap()->CalculateSvedenie(p0.get(), p1.get(), p2);
       out.Object(2, p2.get());
     }},
    {"TKavetServerMethods.CalculateUnvRecap", true, "d i", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetRecapitulationsDataSnap()->CalculateUnvRecap(InDateTime(0), InInt32(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.GetRowName", false, "i b >b", "s", "",
     [](TClients& c, TReadBack& out) {
       // Position 1 sends 101 as a byte. Position 2 starts at 102, goes out as 0 and returns as
       // 202, a value that a signed byte would make negative.
       uint8_t p2 = InUInt8(2);
       auto r = c.Hub->GetRecapitulationsDataSnap()->GetRowName(InInt32(0), InUInt8(1), p2);
       out.UInt8(2, p2);
       out.String(3, r);
     }},
    {"TKavetServerMethods.GetRowVal", false, "i i B B", "f", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetRecapitulationsDataSnap()->GetRowVal(InInt32(0), InInt32(1), InBool(2), InBool(3));
       out.Double(4, r);
     }},
    {"TKavetServerMethods.InitAccTable", true, "i d d o i i", "", "",
     [](TClients& c, TReadBack& out) {
       auto p3 = InObject<TIntegerArrayWrapper>(3);
       c.Hub->GetRecapitulationsDataSnap()->InitAccTable(InInt32(0), InDateTime(1), InDateTime(2), p3.get(), InInt32(4), InInt32(5));
     }},
    {"TKavetServerMethods.InitRecapitulations", true, "B i o d d i i", "", "",
     [](TClients& c, TReadBack& out) {
       auto p2 = InObject<TIntegerArrayWrapper>(2);
       c.Hub->GetRecapitulationsDataSnap()->InitRecapitulations(InBool(0), InInt32(1), p2.get(), InDateTime(3), InDateTime(4), InInt32(5), InInt32(6));
     }},
    {"TKavetServerMethods.GenerateStatisticForms", true, ">s", "B", "",
     [](TClients& c, TReadBack& out) {
       std::string p0 = InString(0);
       // The sole parameter is an out text, so the call carries an empty string at position 0. The
       // boolean result is at position 1.
       auto r = c.Hub->GetRecapitulationsDataSnap()->GenerateStatisticForms(p0);
       out.String(0, p0);
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.GenerateStatisticFormForPeriod", true, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       auto r = c.Hub->GetRecapitulationsDataSnap()->GenerateStatisticFormForPeriod(p0.get());
       out.Stream(1, r.get());
     }},
    {"TKavetServerMethods.CheckAndDeactivateStatisticForms", false, "", "", "",
     [](TClients& c, TReadBack& out) {
       // The shortest form: no parameters, no result, an empty log entry apart from the command
       // text, and nothing read back.
       c.Hub->GetRecapitulationsDataSnap()->CheckAndDeactivateStatisticForms();
     }},
    {"TKavetServerMethods.BeginDeclarationSix", true, "i i d", "o", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetNoiNapDataSnap()->BeginDeclarationSix(InInt32(0), InInt32(1), InDateTime(2));
       out.Object(3, r.get());
     }},
    {"TKavetServerMethods.CommitDeclarationSix", true, "i s s i o i s &i &s", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p4 = InObject<TD6Data>(4);
       // Positions 7 and 8 are read back after the call, ahead of the stream at position 9.
       // Reading the stream first would fail the order check even with correct values.
       int32_t p7 = InInt32(7);
       std::string p8 = InString(8);
       auto r = c.Hub->GetNoiNapDataSnap()->CommitDeclarationSix(InInt32(0), InString(1), InString(2), InInt32(3), p4.get(), InInt32(5), InString(6), p7, p8);
       out.Int32(7, p7);
       out.String(8, p8);
       out.Stream(9, r.get());
     }},
    {"TKavetServerMethods.ProduceUved123", true, "i d i b s i s &i &s", "S", "",
     [](TClients& c, TReadBack& out) {
       int32_t p7 = InInt32(7);
       std::string p8 = InString(8);
       auto r = c.Hub->GetNoiNapDataSnap()->ProduceUved123(InInt32(0), InDateTime(1), InInt32(2), InUInt8(3), InString(4), InInt32(5), InString(6), p7, p8);
       out.Int32(7, p7);
       out.String(8, p8);
       out.Stream(9, r.get());
     }},
    {"TKavetServerMethods.ProduceUved62", true, "o >~o", "S", "NoiNap.KavetServer.MethodsIO.TNAPDocsOutputData",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       // Starts empty, unlike the other answered objects, so there is nothing of the caller's to
       // send. After the call it must hold an object of the class named in the row, created by the
       // client from the answer.
       std::unique_ptr<TNAPDocsOutputData> p1 = nullptr;
       auto r = c.Hub->GetNoiNapDataSnap()->ProduceUved62(p0.get(), p1);
       out.Object(1, p1.get());
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.ProduceSprav73", true, "o o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       auto p1 = InObject<TIntegerArrayWrapper>(1);
       auto r = c.Hub->GetNoiNapDataSnap()->ProduceSprav73(p0.get(), p1.get());
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.GetNoiSickParams", false, "i i i d d d d", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetNoiNapDataSnap()->GetNoiSickParams(InInt32(0), InInt32(1), InInt32(2), InDateTime(3), InDateTime(4), InDateTime(5), InDateTime(6));
       out.String(7, r);
     }},
    {"TKavetServerMethods.GetNoiSickWorkHours", false, "i d d", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetNoiNapDataSnap()->GetNoiSickWorkHours(InInt32(0), InDateTime(1), InDateTime(2));
       out.String(3, r);
     }},
    {"TKavetServerMethods.MakeNOI", true, "i s d b b B i s &i &s", "S", "",
     [](TClients& c, TReadBack& out) {
       int32_t p8 = InInt32(8);
       std::string p9 = InString(9);
       auto r = c.Hub->GetNoiNapDataSnap()->MakeNOI(InInt32(0), InString(1), InDateTime(2), InUInt8(3), InUInt8(4), InBool(5), InInt32(6), InString(7), p8, p9);
       out.Int32(8, p8);
       out.String(9, p9);
       out.Stream(10, r.get());
     }},
    {"TKavetServerMethods.MakeSickNOI", true, "i w w d d i i B B i >i >s", "S", "",
     [](TClients& c, TReadBack& out) {
       int32_t p10 = InInt32(10);
       std::string p11 = InString(11);
       // Twelve parameters of six types, the values numbered by position. The two words travel as
       // 40001 and 40002, beyond the signed 16-bit range, and the last two positions are out
       // variables that go out neutral.
       auto r = c.Hub->GetNoiNapDataSnap()->MakeSickNOI(InInt32(0), InUInt16(1), InUInt16(2), InDateTime(3), InDateTime(4), InInt32(5), InInt32(6), InBool(7), InBool(8), InInt32(9), p10, p11);
       out.Int32(10, p10);
       out.String(11, p11);
       out.Stream(12, r.get());
     }},
    {"TKavetServerMethods.UploadNAPDeclarations", true, "o S", "o", "NoiNap.KavetServer.MethodsIO.TNAPDocsOutputData",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       auto p1 = InStream(1);
       // Both inputs are owned by this lambda. The result is a new object owned by r, which the
       // client builds from the class name in the answer.
       auto r = c.Hub->GetNoiNapDataSnap()->UploadNAPDeclarations(p0.get(), p1.get());
       out.Object(2, r.get());
     }},
    {"TKavetServerMethods.CalcEmployeeWorkRec", false, "i d", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWorkRecDataSnap()->CalcEmployeeWorkRec(InInt32(0), InDateTime(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.CodeWorkRec", false, "i i i", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWorkRecDataSnap()->CodeWorkRec(InInt32(0), InInt32(1), InInt32(2));
       out.Int32(3, r);
     }},
    {"TKavetServerMethods.DecodeWorkRec", false, "i >i >i >i", "", "",
     [](TClients& c, TReadBack& out) {
       // Three out integers with nothing but their position to tell them apart. They return as
       // -2000001, -2000002 and -2000003, so a client that reads one index too far gives a wrong
       // number.
       int32_t p1 = InInt32(1);
       int32_t p2 = InInt32(2);
       int32_t p3 = InInt32(3);
       c.Hub->GetWorkRecDataSnap()->DecodeWorkRec(InInt32(0), p1, p2, p3);
       out.Int32(1, p1);
       out.Int32(2, p2);
       out.Int32(3, p3);
     }},
    {"TKavetServerMethods.FetchSQL", false, "s i", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetSQLServicesDataSnap()->FetchSQL(InString(0), InInt32(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.ExecSQLBatch", false, "s s i i", "i", "",
     [](TClients& c, TReadBack& out) {
       // An operation that returns a count: the result at position 4 is -2000004. A negative
       // number is used although a count would not be, to show that the sign is kept.
       auto r = c.Hub->GetSQLServicesDataSnap()->ExecSQLBatch(InString(0), InString(1), InInt32(2), InInt32(3));
       out.Int32(4, r);
     }},
    {"TKavetServerMethods.ExecuteSQL", false, "s i i", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetSQLServicesDataSnap()->ExecuteSQL(InString(0), InInt32(1), InInt32(2));
       out.Int32(3, r);
     }},
    {"TKavetServerMethods.ExecStoredProc", false, "s s B", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetSQLServicesDataSnap()->ExecStoredProc(InString(0), InString(1), InBool(2));
       out.String(3, r);
     }},
    {"TKavetServerMethods.UpdateClientDataSet", false, "s s S i", "", "",
     [](TClients& c, TReadBack& out) {
       auto p2 = InStream(2);
       c.Hub->GetSQLServicesDataSnap()->UpdateClientDataSet(InString(0), InString(1), p2.get(), InInt32(3));
     }},
    {"TKavetServerMethods.CloseExports", false, "", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetImportExportDataSnap()->CloseExports();
     }},
    {"TKavetServerMethods.ExportUsedDays", false, "s i", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetImportExportDataSnap()->ExportUsedDays(InString(0), InInt32(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.GetExportData", true, "i d d d d >i >s", "S", "",
     [](TClients& c, TReadBack& out) {
       int32_t p5 = InInt32(5);
       std::string p6 = InString(6);
       auto r = c.Hub->GetImportExportDataSnap()->GetExportData(InInt32(0), InDateTime(1), InDateTime(2), InDateTime(3), InDateTime(4), p5, p6);
       // An integer, a text and a stream are read in position order from a call made on a worker.
       // The four dates before them differ by one day each, from 45001.25 to 45004.25.
       out.Int32(5, p5);
       out.String(6, p6);
       out.Stream(7, r.get());
     }},
    {"TKavetServerMethods.ImportData", true, "i s i i i i d i S >i", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p8 = InStream(8);
       int32_t p9 = InInt32(9);
       auto r = c.Hub->GetImportExportDataSnap()->ImportData(InInt32(0), InString(1), InInt32(2), InInt32(3), InInt32(4), InInt32(5), InDateTime(6), InInt32(7), p8.get(), p9);
       // The stream at position 8 is input, while the one in r is the server's answer at position
       // 10. Their texts begin differently, so a client that returned the sent stream would be
       // noticed.
       out.Int32(9, p9);
       out.Stream(10, r.get());
     }},
    {"TKavetServerMethods.InitExports", false, "&o &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p0 = InObject<TIntegerArrayWrapper>(0);
       std::unique_ptr<dbx::TMarshalObject> p1 = InObject<TIntegerArrayWrapper>(1);
       c.Hub->GetImportExportDataSnap()->InitExports(p0, p1);
       // Both variables are replaced by the call. Their answers have the same class, so the check
       // here is that each variable holds an object once the call is over.
       out.Object(0, p0.get());
       out.Object(1, p1.get());
     }},
    {"TKavetServerMethods.DeleteFile", false, "s", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetFileManagerDataSnap()->DeleteFile(InString(0));
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.FileExists", false, "s", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetFileManagerDataSnap()->FileExists(InString(0));
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.GetFileInfo", false, "s >i >d", "", "",
     [](TClients& c, TReadBack& out) {
       // The operation wants a 64-bit variable while the wire type is a 32-bit Integer. The start
       // value is the 32-bit input -101, and the answer is read back through Int64 so that
       // SameValue compares it across the two widths.
       int64_t p1 = InInt32(1);
       rtl::TDateTime p2 = InDateTime(2);
       c.Hub->GetFileManagerDataSnap()->GetFileInfo(InString(0), p1, p2);
       out.Int64(1, p1);
       out.DateTime(2, p2);
     }},
    {"TKavetServerMethods.RenameFile", false, "s s", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetFileManagerDataSnap()->RenameFile(InString(0), InString(1));
       out.Bool(2, r);
     }},
    {"TKavetServerMethods.SetFileDate", false, "s d", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetFileManagerDataSnap()->SetFileDate(InString(0), InDateTime(1));
     }},
    {"TKavetServerMethods.GetDriveInfo", false, "s >I >I", "", "",
     [](TClients& c, TReadBack& out) {
       // These are true 64-bit positions. The answers 6000000001 and 6000000002 don't fit in 32
       // bits, so they would be cut by the getter that suits GetFileInfo above.
       int64_t p1 = InInt64(1);
       int64_t p2 = InInt64(2);
       c.Hub->GetFileManagerDataSnap()->GetDriveInfo(InString(0), p1, p2);
       out.Int64(1, p1);
       out.Int64(2, p2);
     }},
    {"TKavetServerMethods.DirectoryExists", false, "s", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetFileManagerDataSnap()->DirectoryExists(InString(0));
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.GetDirectory", false, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       // An integer selects what the server returns, and the answer is text at position 1. The
       // test's handler doesn't look at the selector; the log is where -100 is checked.
       auto r = c.Hub->GetFileManagerDataSnap()->GetDirectory(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.ListDir", false, "s s &o", "S", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p2 = InObject<TIntegerArrayWrapper>(2);
       auto r = c.Hub->GetFileManagerDataSnap()->ListDir(InString(0), InString(1), p2);
       out.Object(2, p2.get());
       out.Stream(3, r.get());
     }},
    {"TKavetServerMethods.CanEndMonth", false, "i B", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetFileManagerDataSnap()->CanEndMonth(InInt32(0), InBool(1));
       out.Bool(2, r);
     }},
    {"TKavetServerMethods.GetCompanyWorkbook", false, "s i", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetFileManagerDataSnap()->GetCompanyWorkbook(InString(0), InInt32(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.PutCompanyWorkbook", false, "s S i", "", "",
     [](TClients& c, TReadBack& out) {
       auto p1 = InStream(1);
       c.Hub->GetFileManagerDataSnap()->PutCompanyWorkbook(InString(0), p1.get(), InInt32(2));
     }},
    {"TKavetServerMethods.GetApplicationPath", false, "", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetFileManagerDataSnap()->GetApplicationPath();
       out.String(0, r);
     }},
    {"TKavetServerMethods.CreateDefaultZOConfigs", true, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetZOConfigsDataSnap()->CreateDefaultZOConfigs(InInt32(0));
     }},
    {"TKavetServerMethods.InitZOConfigsItems", false, "d &o &o &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       // Three separate owning pointers, one for each answered position. Using one variable for
       // several positions would let a later answer replace an earlier one.
       std::unique_ptr<dbx::TMarshalObject> p1 = InObject<TIntegerArrayWrapper>(1);
       std::unique_ptr<dbx::TMarshalObject> p2 = InObject<TIntegerArrayWrapper>(2);
       std::unique_ptr<dbx::TMarshalObject> p3 = InObject<TIntegerArrayWrapper>(3);
       c.Hub->GetZOConfigsDataSnap()->InitZOConfigsItems(InDateTime(0), p1, p2, p3);
       out.Object(1, p1.get());
       out.Object(2, p2.get());
       out.Object(3, p3.get());
     }},
    {"TKavetServerMethods.AddTaxYearToDB", false, "i d d i i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetTaxYearsDataSnap()->AddTaxYearToDB(InInt32(0), InDateTime(1), InDateTime(2), InInt32(3), InInt32(4));
     }},
    {"TKavetServerMethods.CheckTaxYearsExist", false, "i i", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetTaxYearsDataSnap()->CheckTaxYearsExist(InInt32(0), InInt32(1));
       out.Bool(2, r);
     }},
    {"TKavetServerMethods.GenerateVedom", true, "i o i B", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p1 = InObject<TIntegerArrayWrapper>(1);
       auto r = c.Hub->GetVedomostDataSnap()->GenerateVedom(InInt32(0), p1.get(), InInt32(2), InBool(3));
       out.Stream(4, r.get());
     }},
    {"TKavetServerMethods.GenerateVedomRaw", true, "i d &o >i >i >i >i >i >i", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p2 = InObject<TIntegerArrayWrapper>(2);
       // Six integers follow the object. They come back as -2000003 to -2000008, and each has its
       // own variable so that a skipped or doubled position can be found from the message.
       int32_t p3 = InInt32(3);
       int32_t p4 = InInt32(4);
       int32_t p5 = InInt32(5);
       int32_t p6 = InInt32(6);
       int32_t p7 = InInt32(7);
       int32_t p8 = InInt32(8);
       c.Hub->GetVedomostDataSnap()->GenerateVedomRaw(InInt32(0), InDateTime(1), p2, p3, p4, p5, p6, p7, p8);
       out.Object(2, p2.get());
       out.Int32(3, p3);
       out.Int32(4, p4);
       out.Int32(5, p5);
       out.Int32(6, p6);
       out.Int32(7, p7);
       out.Int32(8, p8);
     }},
    {"TKavetServerMethods.GenerateVedomRaw2", true, "d B", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetVedomostDataSnap()->GenerateVedomRaw2(InDateTime(0), InBool(1));
       out.String(2, r);
     }},
    {"TKavetServerMethods.GenerateVedomRawOsig", true, "i d &o >i >i", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p2 = InObject<TIntegerArrayWrapper>(2);
       int32_t p3 = InInt32(3);
       int32_t p4 = InInt32(4);
       c.Hub->GetVedomostDataSnap()->GenerateVedomRawOsig(InInt32(0), InDateTime(1), p2, p3, p4);
       out.Object(2, p2.get());
       out.Int32(3, p3);
       out.Int32(4, p4);
     }},
    {"TKavetServerMethods.GenerateVedomRawOsig2", true, "d B B", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetVedomostDataSnap()->GenerateVedomRawOsig2(InDateTime(0), InBool(1), InBool(2));
       out.String(3, r);
     }},
    {"TKavetServerMethods.GetEmpOverpaidAmount", true, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetVedomostDataSnap()->GetEmpOverpaidAmount(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.GetVedomData", false, "i i i i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetVedomostDataSnap()->GetVedomData(InInt32(0), InInt32(1), InInt32(2), InInt32(3));
       out.String(4, r);
     }},
    {"TKavetServerMethods.GetSalaryVedomData", false, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetVedomostDataSnap()->GetSalaryVedomData(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.GetPmtItemsVedomData", false, "i o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p1 = InObject<TIntegerArrayWrapper>(1);
       auto r = c.Hub->GetVedomostDataSnap()->GetPmtItemsVedomData(InInt32(0), p1.get());
       out.String(2, r);
     }},
    {"TKavetServerMethods.GetEmpSumItems", false, "i i o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p2 = InObject<TIntegerArrayWrapper>(2);
       auto r = c.Hub->GetVedomostDataSnap()->GetEmpSumItems(InInt32(0), InInt32(1), p2.get());
       out.String(3, r);
     }},
    {"TKavetServerMethods.GetCorrectionPmtItemsVedomData", false, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetVedomostDataSnap()->GetCorrectionPmtItemsVedomData(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.GetCorrectedItems", false, "i", "o", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       // The operation returns a vector of integers by value and not a wrapper object, so there is
       // no pointer to test for null. The read-back uses the helper that stands for the wrapper's
       // class name.
       auto r = c.Hub->GetVedomostDataSnap()->GetCorrectedItems(InInt32(0));
       out.IntList(1, r);
     }},
    {"TKavetServerMethods.GetOneDayContractSums", false, "i d", "o", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       // The wire signature and answer class are of the same kind as in the row above, but this
       // operation hands the wrapper object itself to the caller, so the class name is asked of
       // it.
       auto r = c.Hub->GetVedomostDataSnap()->GetOneDayContractSums(InInt32(0), InDateTime(1));
       out.Object(2, r.get());
     }},
    {"TKavetServerMethods.CheckBankAccount", true, "i s s", "o", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetOthersDataSnap()->CheckBankAccount(InInt32(0), InString(1), InString(2));
       out.Object(3, r.get());
     }},
    {"TKavetServerMethods.DelDocument", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->DelDocument(InInt32(0));
     }},
    {"TKavetServerMethods.DeleteAbsentSumDetails", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->DeleteAbsentSumDetails(InInt32(0));
     }},
    {"TKavetServerMethods.LogicalDeleteEmployee", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->LogicalDeleteEmployee(InInt32(0));
     }},
    {"TKavetServerMethods.PhysicalDeleteEmployee", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->PhysicalDeleteEmployee(InInt32(0));
     }},
    {"TKavetServerMethods.ReviveDeletedEmployee", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->ReviveDeletedEmployee(InInt32(0));
     }},
    {"TKavetServerMethods.DeleteEmployeeAbsentSums", false, "i d B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->DeleteEmployeeAbsentSums(InInt32(0), InDateTime(1), InBool(2));
     }},
    {"TKavetServerMethods.GetPmtItmParms", false, "i i &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p2 = InObject<TIntegerArrayWrapper>(2);
       c.Hub->GetOthersDataSnap()->GetPmtItmParms(InInt32(0), InInt32(1), p2);
       out.Object(2, p2.get());
     }},
    {"TKavetServerMethods.GetElFileDocument", false, "i", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetOthersDataSnap()->GetElFileDocument(InInt32(0));
       out.Stream(1, r.get());
     }},
    {"TKavetServerMethods.PutElFileDocument", false, "i i s S", "", "",
     [](TClients& c, TReadBack& out) {
       auto p3 = InStream(3);
       c.Hub->GetOthersDataSnap()->PutElFileDocument(InInt32(0), InInt32(1), InString(2), p3.get());
     }},
    {"TKavetServerMethods.GetUnit", false, "i B", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetOthersDataSnap()->GetUnit(InInt32(0), InBool(1));
       out.Int32(2, r);
     }},
    {"TKavetServerMethods.GetSerial", false, "i i B i", "o", "KavetDefs.Types.TSerialNumData",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetOthersDataSnap()->GetSerial(InInt32(0), InInt32(1), InBool(2), InInt32(3));
       // The result type has its own read-back helper because TReadBack::Object takes a
       // dbx::TMarshalObject. The position is 4, after four parameters.
       out.Serial(4, r.get());
     }},
    {"TKavetServerMethods.GetVersion", false, "", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetOthersDataSnap()->GetVersion();
       out.String(0, r);
     }},
    {"TKavetServerMethods.GetDbmsVersion", false, "", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetOthersDataSnap()->GetDbmsVersion();
       out.String(0, r);
     }},
    {"TKavetServerMethods.GetDocument", false, "i", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetOthersDataSnap()->GetDocument(InInt32(0));
       out.Stream(1, r.get());
     }},
    {"TKavetServerMethods.PutDocument", false, "i S", "", "",
     [](TClients& c, TReadBack& out) {
       auto p1 = InStream(1);
       c.Hub->GetOthersDataSnap()->PutDocument(InInt32(0), p1.get());
     }},
    {"TKavetServerMethods.SetCompDataFlags2", false, "i B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->SetCompDataFlags2(InInt32(0), InBool(1));
     }},
    {"TKavetServerMethods.SetDocPmtItems", false, "o", "", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       c.Hub->GetOthersDataSnap()->SetDocPmtItems(p0.get());
     }},
    {"TKavetServerMethods.SetKavetServerOptions", false, "i s", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->SetKavetServerOptions(InInt32(0), InString(1));
     }},
    {"TKavetServerMethods.GetKavetServerOptions", false, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetOthersDataSnap()->GetKavetServerOptions(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.SetSerial", false, "i i i i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->SetSerial(InInt32(0), InInt32(1), InInt32(2), InInt32(3));
     }},
    {"TKavetServerMethods.TransliterateEmployee", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->TransliterateEmployee(InInt32(0));
     }},
    {"TKavetServerMethods.UpdateCurrentDBEmployeesCountStatus", false, "i", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetOthersDataSnap()->UpdateCurrentDBEmployeesCountStatus(InInt32(0));
       out.Int32(1, r);
     }},
    {"TKavetServerMethods.UpdateDivisions", false, "", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->UpdateDivisions();
     }},
    {"TKavetServerMethods.UpdateEmployeeAbsentSums", false, "i d", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->UpdateEmployeeAbsentSums(InInt32(0), InDateTime(1));
     }},
    {"TKavetServerMethods.UpdateTownCodesByEKATTE", false, "B B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetOthersDataSnap()->UpdateTownCodesByEKATTE(InBool(0), InBool(1));
     }},
    {"TKavetServerMethods.EraseGDPRDataByCategory", true, "i B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetGDPRCommonDataSnap()->EraseGDPRDataByCategory(InInt32(0), InBool(1));
     }},
    {"TKavetServerMethods.IsAgreementPending", false, "", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->IsAgreementPending();
       out.Bool(0, r);
     }},
    {"TKavetServerMethods.GetLicenseAgreements", false, "", "o", "System.Generics.Collections.TObjectList<Administrator.Types.LicenseAgreement.TLicenseAgreement>",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->GetLicenseAgreements();
       out.Object(0, r.get());
     }},
    {"TKavetServerMethods.AcceptAgreement", false, "i s", "o", "Administrator.Types.AcceptLicenseAgreementResult.TAcceptLicenseAgreementResult",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->AcceptAgreement(InInt32(0), InString(1));
       out.Object(2, r.get());
     }},
    {"TKavetServerMethods.OpenDatabase", true, "i >s B", "", "",
     [](TClients& c, TReadBack& out) {
       std::string p1 = InString(1);
       // The out text stands between two inputs. It leaves as an empty string and returns as
       // "ответ-1", and the boolean after it must still be sent at position 2.
       c.Hub->GetAdministratorDataSnap()->OpenDatabase(InInt32(0), p1, InBool(2));
       out.String(1, p1);
     }},
    {"TKavetServerMethods.Dump", false, "&s &s", "", "",
     [](TClients& c, TReadBack& out) {
       std::string p0 = InString(0);
       std::string p1 = InString(1);
       // Two texts that are both read back. Their start values and answers carry the position, so
       // an exchange of the two shows in the log or in the values returned.
       c.Hub->GetAdministratorDataSnap()->Dump(p0, p1);
       out.String(0, p0);
       out.String(1, p1);
     }},
    {"TKavetServerMethods.DumpSystemInfo", false, "", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->DumpSystemInfo();
       out.String(0, r);
     }},
    {"TKavetServerMethods.DumpPerfData", false, "", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->DumpPerfData();
       out.String(0, r);
     }},
    {"TKavetServerMethods.QueryClient", false, "i >~s >~s", "", "",
     [](TClients& c, TReadBack& out) {
       std::string p1 = InString(1);
       std::string p2 = InString(2);
       // Both texts have the same mode as the second parameter of CheckVersion, which sends no
       // value. The variables hold "вход-1" and "вход-2" before the call, and neither text may
       // appear in the log.
       c.Hub->GetAdministratorDataSnap()->QueryClient(InInt32(0), p1, p2);
       out.String(1, p1);
       out.String(2, p2);
     }},
    {"TKavetServerMethods.DumpClients", false, "", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->DumpClients();
       out.String(0, r);
     }},
    {"TKavetServerMethods.SendClientMessage", false, "i s", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->SendClientMessage(InInt32(0), InString(1));
     }},
    {"TKavetServerMethods.KillClient", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->KillClient(InInt32(0));
     }},
    {"TKavetServerMethods.BackupDatabase", true, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->BackupDatabase(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.RestoreDatabase", true, "s i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->RestoreDatabase(InString(0), InInt32(1));
     }},
    {"TKavetServerMethods.GetBackupList", false, "", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->GetBackupList();
       out.String(0, r);
     }},
    {"TKavetServerMethods.SynchronizeDatabase", false, "i i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->SynchronizeDatabase(InInt32(0), InInt32(1));
     }},
    {"TKavetServerMethods.SynchronizeOfflineDatabase", false, "i i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->SynchronizeOfflineDatabase(InInt32(0), InInt32(1));
     }},
    {"TKavetServerMethods.GetDatabaseState", false, "i >~i", "", "",
     [](TClients& c, TReadBack& out) {
       // The integer form of a position that is sent without a value. The variable starts at -101,
       // and sending either that or a typed 0 would differ from the expected default value.
       int32_t p1 = InInt32(1);
       c.Hub->GetAdministratorDataSnap()->GetDatabaseState(InInt32(0), p1);
       out.Int32(1, p1);
     }},
    {"TKavetServerMethods.AddDatabase", true, "s i i B", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->AddDatabase(InString(0), InInt32(1), InInt32(2), InBool(3));
       out.Int32(4, r);
     }},
    {"TKavetServerMethods.DropDatabase", false, "i B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->DropDatabase(InInt32(0), InBool(1));
     }},
    {"TKavetServerMethods.ListSqlDatabases", false, "", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->ListSqlDatabases();
       out.String(0, r);
     }},
    {"TKavetServerMethods.Get_LoggingLevel", false, "", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetAdministratorDataSnap()->Get_LoggingLevel();
       out.Int32(0, r);
     }},
    {"TKavetServerMethods.AppendBlackBoxEntry", false, "i i i i s s B B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->AppendBlackBoxEntry(InInt32(0), InInt32(1), InInt32(2), InInt32(3), InString(4), InString(5), InBool(6), InBool(7));
     }},
    {"TKavetServerMethods.AppendLog", false, "s", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->AppendLog(InString(0));
     }},
    {"TKavetServerMethods.SwapBankAccounts", false, "B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->SwapBankAccounts(InBool(0));
     }},
    {"TKavetServerMethods.ClearStoredCalculatedValues", false, "", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->ClearStoredCalculatedValues();
     }},
    {"TKavetServerMethods.GetWindowsLogsEvents", false, "i >B", "S", "",
     [](TClients& c, TReadBack& out) {
       // Starts true while an out position has to travel as false, so a client that passes on the
       // caller's variable is caught by the log.
       bool p1 = InBool(1);
       auto r = c.Hub->GetAdministratorDataSnap()->GetWindowsLogsEvents(InInt32(0), p1);
       out.Bool(1, p1);
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.GroupOperationEventLog", false, "s i i i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetAdministratorDataSnap()->GroupOperationEventLog(InString(0), InInt32(1), InInt32(2), InInt32(3));
     }},
    {"TKavetServerMethods.InitGlobals", true, "i d", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->InitGlobals(InInt32(0), InDateTime(1));
       out.String(2, r);
     }},
    {"TKavetServerMethods.GetCalculatedAbsStatus", false, "i", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->GetCalculatedAbsStatus(InInt32(0));
       out.Stream(1, r.get());
     }},
    {"TKavetServerMethods.GetCalcNeeded", false, "", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->GetCalcNeeded();
       out.Bool(0, r);
     }},
    {"TKavetServerMethods.GetPayrollCalcEngineType", false, "", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->GetPayrollCalcEngineType();
       out.Int32(0, r);
     }},
    {"TKavetServerMethods.SetPayrollCalcEngineType", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->SetPayrollCalcEngineType(InInt32(0));
     }},
    {"TKavetServerMethods.ApplyBackChanges", true, "i B S", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p2 = InStream(2);
       // A stream in each direction in one call. The result takes position 3, and its text shows
       // that it is the server's answer and not the stream at position 2 handed back.
       auto r = c.Hub->GetCalculationsDataSnap()->ApplyBackChanges(InInt32(0), InBool(1), p2.get());
       out.Stream(3, r.get());
     }},
    {"TKavetServerMethods.ApplyPaymentScheme", false, "i i B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->ApplyPaymentScheme(InInt32(0), InInt32(1), InBool(2));
     }},
    {"TKavetServerMethods.CalculateAllEmployees", true, "", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->CalculateAllEmployees();
     }},
    {"TKavetServerMethods.CalcEmployeeInsItems", false, "i d i &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p3 = InObject<TIntegerArrayWrapper>(3);
       c.Hub->GetCalculationsDataSnap()->CalcEmployeeInsItems(InInt32(0), InDateTime(1), InInt32(2), p3);
       out.Object(3, p3.get());
     }},
    {"TKavetServerMethods.CalcEmployeeWDays", false, "i i B d d B >f >f", "", "",
     [](TClients& c, TReadBack& out) {
       double p6 = InDouble(6);
       double p7 = InDouble(7);
       // The two doubles start at 6.5 and 7.5, are sent as 0, and return as 6.75 and 7.75.
       c.Hub->GetCalculationsDataSnap()->CalcEmployeeWDays(InInt32(0), InInt32(1), InBool(2), InDateTime(3), InDateTime(4), InBool(5), p6, p7);
       out.Double(6, p6);
       out.Double(7, p7);
     }},
    {"TKavetServerMethods.CalcIBANCheckSum", false, "s", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->CalcIBANCheckSum(InString(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.CalculateEmpFee", false, "S B", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InStream(0);
       auto r = c.Hub->GetCalculationsDataSnap()->CalculateEmpFee(p0.get(), InBool(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.CalculateEmpFeeItems", false, "S B", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InStream(0);
       auto r = c.Hub->GetCalculationsDataSnap()->CalculateEmpFeeItems(p0.get(), InBool(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.CalculateEmployeePmtItems", false, "i d b i &o", "b", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p4 = InObject<TIntegerArrayWrapper>(4);
       auto r = c.Hub->GetCalculationsDataSnap()->CalculateEmployeePmtItems(InInt32(0), InDateTime(1), InUInt8(2), InInt32(3), p4);
       out.Object(4, p4.get());
       // The result is a byte and is read as one. At position 5 the answer is 205, which fits an
       // unsigned byte but not a signed one.
       out.UInt8(5, r);
     }},
    {"TKavetServerMethods.CheckEmplSocIns", false, "i B &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p2 = InObject<TIntegerArrayWrapper>(2);
       c.Hub->GetCalculationsDataSnap()->CheckEmplSocIns(InInt32(0), InBool(1), p2);
       out.Object(2, p2.get());
     }},
    {"TKavetServerMethods.CheckPmtItem", false, "S &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       auto p0 = InStream(0);
       std::unique_ptr<dbx::TMarshalObject> p1 = InObject<TIntegerArrayWrapper>(1);
       c.Hub->GetCalculationsDataSnap()->CheckPmtItem(p0.get(), p1);
       out.Object(1, p1.get());
     }},
    {"TKavetServerMethods.ClearCalculatedFlag", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->ClearCalculatedFlag(InInt32(0));
     }},
    {"TKavetServerMethods.CloneEmployee", false, "i i i", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->CloneEmployee(InInt32(0), InInt32(1), InInt32(2));
       out.Int32(3, r);
     }},
    {"TKavetServerMethods.CopySalaryFromActiveDocument", true, "i i B &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p3 = InObject<TIntegerArrayWrapper>(3);
       c.Hub->GetCalculationsDataSnap()->CopySalaryFromActiveDocument(InInt32(0), InInt32(1), InBool(2), p3);
       out.Object(3, p3.get());
     }},
    {"TKavetServerMethods.CopySalaryFromDocument", false, "i i B", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->CopySalaryFromDocument(InInt32(0), InInt32(1), InBool(2));
       out.Bool(3, r);
     }},
    {"TKavetServerMethods.CreateEmployee", false, "i o", "i", "",
     [](TClients& c, TReadBack& out) {
       auto p1 = InObject<TIntegerArrayWrapper>(1);
       auto r = c.Hub->GetCalculationsDataSnap()->CreateEmployee(InInt32(0), p1.get());
       out.Int32(2, r);
     }},
    {"TKavetServerMethods.CreatePersonalDailyProjects", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->CreatePersonalDailyProjects(InInt32(0));
     }},
    {"TKavetServerMethods.DisintegrateBrutSalary", true, "i B", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->DisintegrateBrutSalary(InInt32(0), InBool(1));
       out.Int32(2, r);
     }},
    {"TKavetServerMethods.EndMonth", true, "i s", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->EndMonth(InInt32(0), InString(1));
     }},
    {"TKavetServerMethods.FixPersVnFromOldSums", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->FixPersVnFromOldSums(InInt32(0));
     }},
    {"TKavetServerMethods.GenerateStat2006", true, "i i i i i s &o >B", "S", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p6 = InObject<TIntegerArrayWrapper>(6);
       bool p7 = InBool(7);
       // An object, a boolean and a stream are all answered in one call on a worker. The object
       // travels in with the caller's content, while the boolean leaves as false whatever p7
       // holds.
       auto r = c.Hub->GetCalculationsDataSnap()->GenerateStat2006(InInt32(0), InInt32(1), InInt32(2), InInt32(3), InInt32(4), InString(5), p6, p7);
       out.Object(6, p6.get());
       out.Bool(7, p7);
       out.Stream(8, r.get());
     }},
    {"TKavetServerMethods.GetEmpCalculatedValue", false, "s", "f", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->GetEmpCalculatedValue(InString(0));
       out.Double(1, r);
     }},
    {"TKavetServerMethods.GetEmpProvisStatus", false, "i B >f >f >f &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       double p2 = InDouble(2);
       double p3 = InDouble(3);
       double p4 = InDouble(4);
       std::unique_ptr<dbx::TMarshalObject> p5 = InObject<TIntegerArrayWrapper>(5);
       // Three doubles and an object come back without a result. The doubles are 2.75, 3.75 and
       // 4.75, so the order in which the client reads them is fixed by their values.
       c.Hub->GetCalculationsDataSnap()->GetEmpProvisStatus(InInt32(0), InBool(1), p2, p3, p4, p5);
       out.Double(2, p2);
       out.Double(3, p3);
       out.Double(4, p4);
       out.Object(5, p5.get());
     }},
    {"TKavetServerMethods.GetPItemFlags", false, "i B", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->GetPItemFlags(InInt32(0), InBool(1));
       out.Int32(2, r);
     }},
    {"TKavetServerMethods.GetPItemMeasure", false, "i b b", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->GetPItemMeasure(InInt32(0), InUInt8(1), InUInt8(2));
       out.String(3, r);
     }},
    {"TKavetServerMethods.GetPmtItemFlagsByEntry", false, "b", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->GetPmtItemFlagsByEntry(InUInt8(0));
       out.Int32(1, r);
     }},
    {"TKavetServerMethods.GetPmtItemSet", false, "i &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p1 = InObject<TIntegerArrayWrapper>(1);
       c.Hub->GetCalculationsDataSnap()->GetPmtItemSet(InInt32(0), p1);
       out.Object(1, p1.get());
     }},
    {"TKavetServerMethods.GetStandartWorkDaysInMonth", false, "d i", "f", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->GetStandartWorkDaysInMonth(InDateTime(0), InInt32(1));
       out.Double(2, r);
     }},
    {"TKavetServerMethods.GetLastFullTaxYear", false, "", "w", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->GetLastFullTaxYear();
       // A word as the result, with no parameters. The answer is 60000 at position 0, which a
       // signed 16-bit getter would turn negative.
       out.UInt16(0, r);
     }},
    {"TKavetServerMethods.GetSimilarPmtItems", false, "i &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p1 = InObject<TIntegerArrayWrapper>(1);
       c.Hub->GetCalculationsDataSnap()->GetSimilarPmtItems(InInt32(0), p1);
       out.Object(1, p1.get());
     }},
    {"TKavetServerMethods.GetTblCol", false, "i i I i >s >f", "", "",
     [](TClients& c, TReadBack& out) {
       std::string p4 = InString(4);
       double p5 = InDouble(5);
       // The table's 64-bit input is here: position 2 sends 5000000002 between 32-bit integers. A
       // client that declared it as Integer would cut the number.
       c.Hub->GetCalculationsDataSnap()->GetTblCol(InInt32(0), InInt32(1), InInt64(2), InInt32(3), p4, p5);
       out.String(4, p4);
       out.Double(5, p5);
     }},
    {"TKavetServerMethods.IncreaseMonthlyEmpItem", true, "i i i i i f f d", "i", "",
     [](TClients& c, TReadBack& out) {
       // Two doubles side by side travel as 5.5 and 6.5, followed by the date 45007.25. Five
       // integers come before them, all negative and all different.
       auto r = c.Hub->GetCalculationsDataSnap()->IncreaseMonthlyEmpItem(InInt32(0), InInt32(1), InInt32(2), InInt32(3), InInt32(4), InDouble(5), InDouble(6), InDateTime(7));
       out.Int32(8, r);
     }},
    {"TKavetServerMethods.InitProfThresholds", false, "i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->InitProfThresholds(InInt32(0));
     }},
    {"TKavetServerMethods.IsValidIBAN", false, "s", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->IsValidIBAN(InString(0));
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.PayEmpFee", false, "i i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->PayEmpFee(InInt32(0), InInt32(1));
     }},
    {"TKavetServerMethods.PreEndMonth", true, "B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->PreEndMonth(InBool(0));
     }},
    {"TKavetServerMethods.RecalculationHonorari", true, "i d", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalculationsDataSnap()->RecalculationHonorari(InInt32(0), InDateTime(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.TaxComp", true, "o i B", "", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       c.Hub->GetCalculationsDataSnap()->TaxComp(p0.get(), InInt32(1), InBool(2));
     }},
    {"TKavetServerMethods.TaxCompEmpFee", false, "S i", "f", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InStream(0);
       auto r = c.Hub->GetCalculationsDataSnap()->TaxCompEmpFee(p0.get(), InInt32(1));
       out.Double(2, r);
     }},
    {"TKavetServerMethods.UnpayEmpFee", false, "i i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalculationsDataSnap()->UnpayEmpFee(InInt32(0), InInt32(1));
     }},
    {"TKavetServerMethods.ValidateDistributableProjects", false, "&o", "B", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p0 = InObject<TIntegerArrayWrapper>(0);
       auto r = c.Hub->GetCalculationsDataSnap()->ValidateDistributableProjects(p0);
       out.Object(0, p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.CalculateNonUsedLeave", false, "i &f &f", "", "",
     [](TClients& c, TReadBack& out) {
       double p1 = InDouble(1);
       double p2 = InDouble(2);
       c.Hub->GetCalculationsDataSnap()->CalculateNonUsedLeave(InInt32(0), p1, p2);
       out.Double(1, p1);
       out.Double(2, p2);
     }},
    {"TKavetServerMethods.CalculateDueDays", false, "i d i f", "f", "",
     [](TClients& c, TReadBack& out) {
       // The same command text and signature as in the row of the absence client. Each client has
       // its own method for it, so both have to be called, even though the simulator knows the
       // operation once.
       auto r = c.Hub->GetCalculationsDataSnap()->CalculateDueDays(InInt32(0), InDateTime(1), InInt32(2), InDouble(3));
       out.Double(4, r);
     }},
    {"TKavetServerMethods.GetKavetServerDate", false, "", "d", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalendarDataSnap()->GetKavetServerDate();
       // A date result is read with DateTime and not Double, because the type recorded has to
       // match the answer. At position 0 the value is 46000.5.
       out.DateTime(0, r);
     }},
    {"TKavetServerMethods.GetKavetSalaryDate", false, "", "d", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalendarDataSnap()->GetKavetSalaryDate();
       out.DateTime(0, r);
     }},
    {"TKavetServerMethods.GetAbsTrackDate", false, "", "d", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalendarDataSnap()->GetAbsTrackDate();
       out.DateTime(0, r);
     }},
    {"TKavetServerMethods.GetHonYear", false, "", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalendarDataSnap()->GetHonYear();
       out.Int32(0, r);
     }},
    {"TKavetServerMethods.GetKavetSystemDate", false, "", "d", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetCalendarDataSnap()->GetKavetSystemDate();
       out.DateTime(0, r);
     }},
    {"TKavetServerMethods.GetExpandedMonthlyEmplCalendar", false, "i i i &o", "", "KavetDSCommon.TArrayWrapper<Calendar.Types.TExpandedDayCalendarRec>",
     [](TClients& c, TReadBack& out) {
       // The variable has the wrapper's own type because this operation takes a reference to a
       // pointer to that class. InObject is told the same type, so the caller's object and the
       // answer are of one class.
       std::unique_ptr<TExpandedDayCalendarArrayWrapper> p3 = InObject<TExpandedDayCalendarArrayWrapper>(3);
       c.Hub->GetCalendarDataSnap()->GetExpandedMonthlyEmplCalendar(InInt32(0), InInt32(1), InInt32(2), p3);
       out.Object(3, p3.get());
     }},
    {"TKavetServerMethods.CopyUnitCalendar", false, "i w w i w w B", "", "",
     [](TClients& c, TReadBack& out) {
       // Four words and two integers are mixed here, with the words at 40001, 40002, 40004 and
       // 40005. Their values exceed 32767, so a signed 16-bit setter shows, and an exchange of two
       // positions shows as well.
       c.Hub->GetCalendarDataSnap()->CopyUnitCalendar(InInt32(0), InUInt16(1), InUInt16(2), InInt32(3), InUInt16(4), InUInt16(5), InBool(6));
     }},
    {"TKavetServerMethods.InitGlobalCalendar", false, "w w", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalendarDataSnap()->InitGlobalCalendar(InUInt16(0), InUInt16(1));
     }},
    {"TKavetServerMethods.GetCalendar", false, "i w w i &o", "", "KavetDSCommon.TArrayWrapper<Calendar.Types.TDayCalendarRec>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<TDayCalendarArrayWrapper> p4 = InObject<TDayCalendarArrayWrapper>(4);
       c.Hub->GetCalendarDataSnap()->GetCalendar(InInt32(0), InUInt16(1), InUInt16(2), InInt32(3), p4);
       out.Object(4, p4.get());
     }},
    {"TKavetServerMethods.GetDayCalendar", false, "i i w w i &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p5 = InObject<TIntegerArrayWrapper>(5);
       c.Hub->GetCalendarDataSnap()->GetDayCalendar(InInt32(0), InInt32(1), InUInt16(2), InUInt16(3), InInt32(4), p5);
       out.Object(5, p5.get());
     }},
    {"TKavetServerMethods.PutCalendar", false, "i w w i B o", "", "",
     [](TClients& c, TReadBack& out) {
       auto p5 = InObject<TIntegerArrayWrapper>(5);
       // The object is the last input and is not changed by the call, so a raw pointer is passed
       // and nothing is read back.
       c.Hub->GetCalendarDataSnap()->PutCalendar(InInt32(0), InUInt16(1), InUInt16(2), InInt32(3), InBool(4), p5.get());
     }},
    {"TKavetServerMethods.SetCalendars", false, "i d B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalendarDataSnap()->SetCalendars(InInt32(0), InDateTime(1), InBool(2));
     }},
    {"TKavetServerMethods.SetKavetSystemDate", false, "d", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetCalendarDataSnap()->SetKavetSystemDate(InDateTime(0));
     }},
    {"TKavetServerMethods.ApplySelection", false, "i s i d s s i >i", "S", "",
     [](TClients& c, TReadBack& out) {
       int32_t p7 = InInt32(7);
       auto r = c.Hub->GetSelectionsDataSnap()->ApplySelection(InInt32(0), InString(1), InInt32(2), InDateTime(3), InString(4), InString(5), InInt32(6), p7);
       out.Int32(7, p7);
       out.Stream(8, r.get());
     }},
    {"TKavetServerMethods.ApplyMultiSelection", false, "o i d B", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       auto r = c.Hub->GetSelectionsDataSnap()->ApplyMultiSelection(p0.get(), InInt32(1), InDateTime(2), InBool(3));
       out.Stream(4, r.get());
     }},
    {"TKavetServerMethods.CheckSelectionExist", false, "i", ">B", "",
     [](TClients& c, TReadBack& out) {
       // The result of this row is written with '>', so the call carries two positions although
       // the method has one parameter. The caller sees no difference: the answer is still read at
       // position 1.
       auto r = c.Hub->GetSelectionsDataSnap()->CheckSelectionExist(InInt32(0));
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.GetHonList", false, "i i B i d d", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetSelectionsDataSnap()->GetHonList(InInt32(0), InInt32(1), InBool(2), InInt32(3), InDateTime(4), InDateTime(5));
       out.String(6, r);
     }},
    {"TKavetServerMethods.GetEmployeesForCalculation", false, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       auto r = c.Hub->GetSelectionsDataSnap()->GetEmployeesForCalculation(p0.get());
       out.Stream(1, r.get());
     }},
    {"TKavetServerMethods.GetEmployeesForCalculation2", false, "", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetSelectionsDataSnap()->GetEmployeesForCalculation2();
       out.Int32(0, r);
     }},
    {"TKavetServerMethods.GetStdSelectionsCount", false, "", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetSelectionsDataSnap()->GetStdSelectionsCount();
       out.Int32(0, r);
     }},
    {"TKavetServerMethods.IsSelectionCalculated", false, "i >i", "B", "",
     [](TClients& c, TReadBack& out) {
       int32_t p1 = InInt32(1);
       auto r = c.Hub->GetSelectionsDataSnap()->IsSelectionCalculated(InInt32(0), p1);
       out.Int32(1, p1);
       out.Bool(2, r);
     }},
    {"TKavetServerMethods.GetIncludeGoneEmpl", false, "", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetSelectionsDataSnap()->GetIncludeGoneEmpl();
       out.Bool(0, r);
     }},
    {"TKavetServerMethods.SetIncludeGoneEmpl", false, "B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetSelectionsDataSnap()->SetIncludeGoneEmpl(InBool(0));
     }},
    {"TKavetServerMethods.GetIncludeDeadEmpl", false, "", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetSelectionsDataSnap()->GetIncludeDeadEmpl();
       out.Bool(0, r);
     }},
    {"TKavetServerMethods.SetIncludeDeadEmpl", false, "B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetSelectionsDataSnap()->SetIncludeDeadEmpl(InBool(0));
     }},
    {"TKavetServerMethods.GetSelActiveDoc", false, "", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetSelectionsDataSnap()->GetSelActiveDoc();
       out.Bool(0, r);
     }},
    {"TKavetServerMethods.SetSelActiveDoc", false, "B", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetSelectionsDataSnap()->SetSelActiveDoc(InBool(0));
     }},
    {"TKavetServerMethods.LockUnit", false, "i", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetLockManagerDataSnap()->LockUnit(InInt32(0));
       out.Int32(1, r);
     }},
    {"TKavetServerMethods.LockDocument", false, "i", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetLockManagerDataSnap()->LockDocument(InInt32(0));
       out.Int32(1, r);
     }},
    {"TKavetServerMethods.LockEmployee", false, "i >i", "i", "",
     [](TClients& c, TReadBack& out) {
       int32_t p1 = InInt32(1);
       auto r = c.Hub->GetLockManagerDataSnap()->LockEmployee(InInt32(0), p1);
       out.Int32(1, p1);
       out.Int32(2, r);
     }},
    {"TKavetServerMethods.LockList", false, "i >i", "i", "",
     [](TClients& c, TReadBack& out) {
       int32_t p1 = InInt32(1);
       auto r = c.Hub->GetLockManagerDataSnap()->LockList(InInt32(0), p1);
       out.Int32(1, p1);
       out.Int32(2, r);
     }},
    {"TKavetServerMethods.LockItem", false, "i >i >i >i", "i", "",
     [](TClients& c, TReadBack& out) {
       int32_t p1 = InInt32(1);
       int32_t p2 = InInt32(2);
       int32_t p3 = InInt32(3);
       // Three out integers and an integer result, four numbers of one type. They return as
       // -2000001 to -2000004, the result being the last, so a client that reads the result from
       // an out position fails.
       auto r = c.Hub->GetLockManagerDataSnap()->LockItem(InInt32(0), p1, p2, p3);
       out.Int32(1, p1);
       out.Int32(2, p2);
       out.Int32(3, p3);
       out.Int32(4, r);
     }},
    {"TKavetServerMethods.UnlockItem", false, "i i", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetLockManagerDataSnap()->UnlockItem(InInt32(0), InInt32(1));
     }},
    {"TKavetServerMethods.DumpLocks", false, "&o &o &o", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p0 = InObject<TIntegerArrayWrapper>(0);
       std::unique_ptr<dbx::TMarshalObject> p1 = InObject<TIntegerArrayWrapper>(1);
       std::unique_ptr<dbx::TMarshalObject> p2 = InObject<TIntegerArrayWrapper>(2);
       c.Hub->GetLockManagerDataSnap()->DumpLocks(p0, p1, p2);
       out.Object(0, p0.get());
       out.Object(1, p1.get());
       out.Object(2, p2.get());
     }},
    {"TKavetServerMethods.ChangeEmplPwd", false, "i i s s i &s", "i", "",
     [](TClients& c, TReadBack& out) {
       std::string p5 = InString(5);
       auto r = c.Hub->GetWebPortalDataSnap()->ChangeEmplPwd(InInt32(0), InInt32(1), InString(2), InString(3), InInt32(4), p5);
       out.String(5, p5);
       out.Int32(6, r);
     }},
    {"TKavetServerMethods.DeleteEmpAbsRequest", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TDeleteLeaveRequestInputData>(0);
       auto r = c.Hub->GetWebPortalDataSnap()->DeleteEmpAbsRequest(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.DeleteEmpAddField", false, "i i", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->DeleteEmpAddField(InInt32(0), InInt32(1));
       out.Bool(2, r);
     }},
    {"TKavetServerMethods.FillSubstEmplList", false, "i i i i s", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->FillSubstEmplList(InInt32(0), InInt32(1), InInt32(2), InInt32(3), InString(4));
       out.Stream(5, r.get());
     }},
    {"TKavetServerMethods.GetCurrentAbsSumStatus", false, "i o i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p1 = InObject<TIntegerArrayWrapper>(1);
       auto r = c.Hub->GetWebPortalDataSnap()->GetCurrentAbsSumStatus(InInt32(0), p1.get(), InInt32(2));
       out.String(3, r);
     }},
    {"TKavetServerMethods.GetEmpAbsList", false, "o B", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TEmployeesLeaveRequestInputData>(0);
       auto r = c.Hub->GetWebPortalDataSnap()->GetEmpAbsList(p0.get(), InBool(1));
       out.String(2, r);
     }},
    {"TKavetServerMethods.GetEmpAbsRequest", false, "o", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetLeaveRequestInputData>(0);
       auto r = c.Hub->GetWebPortalDataSnap()->GetEmpAbsRequest(p0.get());
       out.String(1, r);
     }},
    {"TKavetServerMethods.GetEmpBaseData", false, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetEmpBaseData(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.GetEmpList", false, "i d", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetEmpList(InInt32(0), InDateTime(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.GetEmployeeByUserRoles", false, "o", "o", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       // Written with its full type because the operation takes this pointer by reference. The
       // other wrapper inputs are passed with get(); here the client frees the object after
       // sending it, and the row checks that the variable was emptied too.
       std::unique_ptr<TIntegerArrayWrapper> p0 = InObject<TIntegerArrayWrapper>(0);
       auto r = c.Hub->GetWebPortalDataSnap()->GetEmployeeByUserRoles(p0);
       // Comes before the result is read, but leaves no entry in the list. The position counts as
       // an input, and the object sent there is still compared in the log.
       out.Gone(0, p0.get());
       out.Object(1, r.get());
     }},
    {"TKavetServerMethods.GetEmployees", false, "i i i B", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetEmployees(InInt32(0), InInt32(1), InInt32(2), InBool(3));
       out.Stream(4, r.get());
     }},
    {"TKavetServerMethods.GetEmpManagers", false, "i B i s i &i &i &i &i", "S", "",
     [](TClients& c, TReadBack& out) {
       int32_t p5 = InInt32(5);
       int32_t p6 = InInt32(6);
       int32_t p7 = InInt32(7);
       int32_t p8 = InInt32(8);
       // Nine parameters, the last four of which are read back. The start values -105 to -108
       // differ from the answers -2000005 to -2000008, so a variable the client forgot to update
       // keeps its old number and fails.
       auto r = c.Hub->GetWebPortalDataSnap()->GetEmpManagers(InInt32(0), InBool(1), InInt32(2), InString(3), InInt32(4), p5, p6, p7, p8);
       out.Int32(5, p5);
       out.Int32(6, p6);
       out.Int32(7, p7);
       out.Int32(8, p8);
       out.Stream(9, r.get());
     }},
    {"TKavetServerMethods.GetEmpPersonalSubs", false, "i s", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetEmpPersonalSubs(InInt32(0), InString(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.GetEventManager", false, "i B", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetEventManager(InInt32(0), InBool(1));
       out.Int32(2, r);
     }},
    {"TKavetServerMethods.GetHoldingUnitId", false, "i", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetHoldingUnitId(InInt32(0));
       out.Int32(1, r);
     }},
    {"TKavetServerMethods.GetManagedUnits", false, "i i B i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetManagedUnits(InInt32(0), InInt32(1), InBool(2), InInt32(3));
       out.String(4, r);
     }},
    {"TKavetServerMethods.GetNextMonthStudentAbsStatus", false, "i B", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetNextMonthStudentAbsStatus(InInt32(0), InBool(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.GetNextYearAbsStatus", false, "i B", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetNextYearAbsStatus(InInt32(0), InBool(1));
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.GetNotAvailEmps", true, "i i d d i B i i B", "S", "",
     [](TClients& c, TReadBack& out) {
       // A long signature of inputs on a worker. Integers and dates are told apart by position;
       // the booleans are checked for type and for being true.
       auto r = c.Hub->GetWebPortalDataSnap()->GetNotAvailEmps(InInt32(0), InInt32(1), InDateTime(2), InDateTime(3), InInt32(4), InBool(5), InInt32(6), InInt32(7), InBool(8));
       out.Stream(9, r.get());
     }},
    {"TKavetServerMethods.GetNotLoadedEmp", false, "i", "S", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetNotLoadedEmp(InInt32(0));
       out.Stream(1, r.get());
     }},
    {"TKavetServerMethods.GetPortalSettings", false, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetPortalSettings(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.GetPortalUserRoles", false, "i", "o", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetPortalUserRoles(InInt32(0));
       out.Object(1, r.get());
     }},
    {"TKavetServerMethods.GetPrintPresentForm76", false, "o i s d s", "s", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TIntegerArrayWrapper>(0);
       auto r = c.Hub->GetWebPortalDataSnap()->GetPrintPresentForm76(p0.get(), InInt32(1), InString(2), InDateTime(3), InString(4));
       out.String(5, r);
     }},
    {"TKavetServerMethods.GetSubEmpIdxList", false, "i i i s", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetSubEmpIdxList(InInt32(0), InInt32(1), InInt32(2), InString(3));
       out.String(4, r);
     }},
    {"TKavetServerMethods.GetUnitList", false, "i i i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetUnitList(InInt32(0), InInt32(1), InInt32(2));
       out.String(3, r);
     }},
    {"TKavetServerMethods.GetUserFlags", false, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetUserFlags(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.IsEmpAbsentForPeriod", false, "i d d &i", "B", "",
     [](TClients& c, TReadBack& out) {
       int32_t p3 = InInt32(3);
       auto r = c.Hub->GetWebPortalDataSnap()->IsEmpAbsentForPeriod(InInt32(0), InDateTime(1), InDateTime(2), p3);
       out.Int32(3, p3);
       out.Bool(4, r);
     }},
    {"TKavetServerMethods.IsEmpAbsentToday", false, "i d &i", "B", "",
     [](TClients& c, TReadBack& out) {
       int32_t p2 = InInt32(2);
       auto r = c.Hub->GetWebPortalDataSnap()->IsEmpAbsentToday(InInt32(0), InDateTime(1), p2);
       out.Int32(2, p2);
       out.Bool(3, r);
     }},
    {"TKavetServerMethods.IsExtEmployee", false, "i", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->IsExtEmployee(InInt32(0));
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.IsGDPRCategoryEnabled", false, "i", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->IsGDPRCategoryEnabled(InInt32(0));
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.LoadEmpAddFields", false, "s i &s", "", "",
     [](TClients& c, TReadBack& out) {
       std::string p2 = InString(2);
       c.Hub->GetWebPortalDataSnap()->LoadEmpAddFields(InString(0), InInt32(1), p2);
       out.String(2, p2);
     }},
    {"TKavetServerMethods.LoginWebUser", false, "o", "o", "WebPortal.MethodsIO.TWebLoginReturnData",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TPortalLoginInputData>(0);
       auto r = c.Hub->GetWebPortalDataSnap()->LoginWebUser(p0.get());
       out.Object(1, r.get());
     }},
    {"TKavetServerMethods.PendingRequests", false, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->PendingRequests(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.PrintEmpAbs", true, "o >B", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TPrintEmpAbsInputData>(0);
       bool p1 = InBool(1);
       auto r = c.Hub->GetWebPortalDataSnap()->PrintEmpAbs(p0.get(), p1);
       out.Bool(1, p1);
       out.Stream(2, r.get());
     }},
    {"TKavetServerMethods.SaveEmpAbsRequest", false, "s", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->SaveEmpAbsRequest(InString(0));
       out.Int32(1, r);
     }},
    {"TKavetServerMethods.SaveEmpAddField", false, "s", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetWebPortalDataSnap()->SaveEmpAddField(InString(0));
     }},
    {"TKavetServerMethods.SaveEmpBaseData", false, "s", "", "",
     [](TClients& c, TReadBack& out) {
       c.Hub->GetWebPortalDataSnap()->SaveEmpBaseData(InString(0));
     }},
    {"TKavetServerMethods.SavePortalEmailMessage", false, "s s s s i i", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->SavePortalEmailMessage(InString(0), InString(1), InString(2), InString(3), InInt32(4), InInt32(5));
       out.Int32(6, r);
     }},
    {"TKavetServerMethods.SavePortalEvent", false, "i i i i s i", "i", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->SavePortalEvent(InInt32(0), InInt32(1), InInt32(2), InInt32(3), InString(4), InInt32(5));
       out.Int32(6, r);
     }},
    {"TKavetServerMethods.SavePortalSettings", false, "s i", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->SavePortalSettings(InString(0), InInt32(1));
       out.Bool(2, r);
     }},
    {"TKavetServerMethods.SetLeaveRequestStatus", false, "o", "i", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TSetLeaveRequestStatusInputData>(0);
       auto r = c.Hub->GetWebPortalDataSnap()->SetLeaveRequestStatus(p0.get());
       out.Int32(1, r);
     }},
    {"TKavetServerMethods.UpdatePortalSettings", false, "s i", "B", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->UpdatePortalSettings(InString(0), InInt32(1));
       out.Bool(2, r);
     }},
    {"TKavetServerMethods.ValidateAbsenceRequest", false, "i i i i d d i &f", "i", "",
     [](TClients& c, TReadBack& out) {
       double p7 = InDouble(7);
       auto r = c.Hub->GetWebPortalDataSnap()->ValidateAbsenceRequest(InInt32(0), InInt32(1), InInt32(2), InInt32(3), InDateTime(4), InDateTime(5), InInt32(6), p7);
       out.Double(7, p7);
       out.Int32(8, r);
     }},
    {"TKavetServerMethods.ValidatePortalVer", false, "i &i &d &i &s", "B", "",
     [](TClients& c, TReadBack& out) {
       int32_t p1 = InInt32(1);
       rtl::TDateTime p2 = InDateTime(2);
       int32_t p3 = InInt32(3);
       std::string p4 = InString(4);
       // Four answered positions of three types in one call. The two integers are separated by a
       // date, so a client that reads them by counting integers rather than by position is
       // exposed.
       auto r = c.Hub->GetWebPortalDataSnap()->ValidatePortalVer(InInt32(0), p1, p2, p3, p4);
       out.Int32(1, p1);
       out.DateTime(2, p2);
       out.Int32(3, p3);
       out.String(4, p4);
       out.Bool(5, r);
     }},
    {"TKavetServerMethods.GetPersonalManagedEmployees", false, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetPersonalManagedEmployees(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.GetCompanyInfo", false, "", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetWebPortalDataSnap()->GetCompanyInfo();
       out.String(0, r);
     }},
    {"TKavetServerMethods.GetUserHasEDossier", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TGetUserHasEDossierInputData>(0);
       auto r = c.Hub->GetWebPortalDataSnap()->GetUserHasEDossier(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.CalcOneMacroForForm76", true, "d i B", "f", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetReportsDataSnap()->CalcOneMacroForForm76(InDateTime(0), InInt32(1), InBool(2));
       out.Double(3, r);
     }},
    {"TKavetServerMethods.GenerateForm76", true, "i d", "o", "Reports.KavetServer.Form76Classes.TForm76",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetReportsDataSnap()->GenerateForm76(InInt32(0), InDateTime(1));
       out.Object(2, r.get());
     }},
    {"TKavetServerMethods.GenerateAccProt", true, "i S d d d d i", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p1 = InStream(1);
       auto r = c.Hub->GetReportsDataSnap()->GenerateAccProt(InInt32(0), p1.get(), InDateTime(2), InDateTime(3), InDateTime(4), InDateTime(5), InInt32(6));
       out.Stream(7, r.get());
     }},
    {"TKavetServerMethods.GeneratePaymentDoc", true, "i i i i i s i i d d &o &f &s", "", "KavetDSCommon.TArrayWrapper<System.Integer>",
     [](TClients& c, TReadBack& out) {
       std::unique_ptr<dbx::TMarshalObject> p10 = InObject<TIntegerArrayWrapper>(10);
       double p11 = InDouble(11);
       std::string p12 = InString(12);
       // The three last positions return an object, 11.75 and "ответ-12". The ten inputs before
       // them include one text and two dates, so an argument that is left out shifts every later
       // position.
       c.Hub->GetReportsDataSnap()->GeneratePaymentDoc(InInt32(0), InInt32(1), InInt32(2), InInt32(3), InInt32(4), InString(5), InInt32(6), InInt32(7), InDateTime(8), InDateTime(9), p10, p11, p12);
       out.Object(10, p10.get());
       out.Double(11, p11);
       out.String(12, p12);
     }},
    {"TKavetServerMethods.GenerateTableDocument", true, "i i d d i i B i i i", "S", "",
     [](TClients& c, TReadBack& out) {
       // The braces fill the record in the order of its members, so the indexes here must follow
       // the declaration of TGenerateTableDocumentParams. A member moved in that struct would
       // change which value travels at which position.
       TGenerateTableDocumentParams p{InInt32(0), InInt32(1), InDateTime(2), InDateTime(3), InInt32(4), InInt32(5), InBool(6), InInt32(7), InInt32(8), InInt32(9)};
       auto r = c.Hub->GetReportsDataSnap()->GenerateTableDocument(p);
       out.Stream(10, r.get());
     }},
    // Positions 0, 4 and 10 are built from the record (kBuiltPositions).
    {"TKavetServerMethods.ProcessTemplateDocument", true, "s B i i i i i d d s s i B s B B d i B >i", "S", "",
     [](TClients& c, TReadBack& out) {
       TProcessTemplateDocumentParams p;
       p.Ids1 = {1, 2, 3};
       // From here the number in a member's name is one above its wire position: A2 is position 1
       // and A19 is position 18. The inputs are built from the position, so the two numbers on a
       // line must differ by one.
       p.A2 = InBool(1);
       p.A3 = InInt32(2);
       p.A4 = InInt32(3);
       // Two members are set so that the conversion to an integer is really exercised: a client
       // that sent just the first member, or the number of members, would not give the expected 3.
       p.Options = TDocProcessOptions{dpoConv2PDF, dpoSkipReportIF};
       p.A6 = InInt32(5);
       p.A7 = InInt32(6);
       p.A8 = InDateTime(7);
       p.A9 = InDateTime(8);
       p.A10 = InString(9);
       p.A12 = InInt32(11);
       p.A13 = InBool(12);
       p.A14 = InString(13);
       p.A15 = InBool(14);
       p.A16 = InBool(15);
       p.A17 = InDateTime(16);
       p.A18 = InInt32(17);
       p.A19 = InBool(18);
       int32_t p19 = InInt32(19);
       // The record carries the inputs, while the out variable is a separate argument because it
       // must be written back to the caller. It goes out as 0 and returns as -2000019, and the
       // stream follows at position 20.
       auto r = c.Hub->GetReportsDataSnap()->ProcessTemplateDocument(p, p19);
       out.Int32(19, p19);
       out.Stream(20, r.get());
     }},
    {"TKavetServerMethods.SetFormsStatusUpdate", false, "o", "o",
     "KavetWebIO.TPostFormsStatusUpdateReturnData",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TPostFormsStatusUpdateInputData>(0);
       auto r = c.Hub->GetPerformanceReview()->SetFormsStatusUpdate(p0.get());
       // The answer's class differs from that of the input, so an object that was sent and handed
       // back unchanged would be recorded under another name.
       out.Object(1, r.get());
     }},
    {"TKavetServerMethods.GetPerformanceReviewSettings", false, "i", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetPerformanceReview()->GetPerformanceReviewSettings(InInt32(0));
       out.String(1, r);
     }},
    {"TKavetServerMethods.GetPerformanceReviewLog", false, "o", "S", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TWebMethodEmpIdInputData>(0);
       auto r = c.Hub->GetPerformanceReview()->GetPerformanceReviewLog(p0.get());
       out.Stream(1, r.get());
     }},
    {"TKavetServerMethods.SavePerformanceReviewLog", false, "o", "B", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TPostPerformanceReviewLogInputData>(0);
       auto r = c.Hub->GetPerformanceReview()->SavePerformanceReviewLog(p0.get());
       out.Bool(1, r);
     }},
    {"TKavetServerMethods.ElementExist", false, "o", "i", "",
     [](TClients& c, TReadBack& out) {
       auto p0 = InObject<TElementExistInputData>(0);
       auto r = c.Hub->GetPerformanceReview()->ElementExist(p0.get());
       out.Int32(1, r);
     }},
    {"TKavetServerMethods.GetPerformanceHomeScreen", false, "i B", "s", "",
     [](TClients& c, TReadBack& out) {
       auto r = c.Hub->GetPerformanceReview()->GetPerformanceHomeScreen(InInt32(0), InBool(1));
       out.String(2, r);
     }},  };
  return rows;
}
// clang-format on

class ProxyTableTest : public SimulatorClientTest {
 protected:
  void SetUp() override {
    // The base fixture has to run first, since it provides hub_ and manager_. A fatal failure
    // inside it would otherwise just return from that function; the macro stops here as well, and
    // the members below are not read half set up.
    ASSERT_NO_FATAL_FAILURE(SimulatorClientTest::SetUp());
    clients_.Hub = hub_;
    // Taken from clients_.Hub, so the line above can't be moved below this one.
    clients_.Web = clients_.Hub->GetKavetWebMethods();
    clients_.Server = manager_->ServerMethodsClient();
  }

  // Passed to the lambdas by reference and not changed by the tests. As a member of the derived
  // class it is released before the members of the base fixture, when the test object is
  // destroyed.
  TClients clients_;
};

// Takes each row through one real call. FetchSenderEmail, "i B >i" with result "s", must log -100,
// true and 0, and the caller must end up with -2000002 at position 2 and "ответ-3" at position 3.
TEST_F(ProxyTableTest, EveryOperationTravelsAsItsRowSays) {
  for (const TOperationRow& row : OperationRows()) {
    // All rows share one test, so a failure has to name its row. The trace adds the command text
    // to each message raised until the end of this pass of the loop.
    SCOPED_TRACE(row.CommandText);
    const std::vector<TSimPosition> positions = appserver_sim::ParseSimSignature(row.Params);
    std::string_view result = row.Result;
    // The mark belongs to the whole result and is not a type. It is noted here and then removed,
    // so that result.front() below gives the letter: ">B" becomes "B".
    const bool result_sent = !result.empty() && result.front() == '>';
    if (result_sent) {
      result.remove_prefix(1);
    }
    // Copied once because the handler and the expectations both need a std::string. Using the same
    // value on both sides keeps the answer and the expected class name together.
    const std::string wire_id = row.AnswerWireId;

    // The simulator answers from the row, after checking the call against
    // its own signature of the method.
    std::string simulator_check;
    // The handler captures this pass's local variables by reference, so it must not outlive them.
    // It replaces the simulator's own reply for this method until it is taken away after the call.
    simulator_.SetMethod(row.CommandText, [&](dbx::TServerCall& call) {
      std::optional<appserver_sim::TSimSignature> own =
          appserver_sim::FindSimSignature(row.CommandText);
      if (!own) {
        // Recorded as text and not reported from inside the handler. The comparison after the call
        // then fails and prints this message beside the row's signature.
        simulator_check = "no signature";
      } else {
        // Both parts are joined so that one comparison covers them; for CalcAccSum the text is "i
        // i i i &o=f". It is stored before the call is checked, so it is available even if that
        // check ends the handler.
        simulator_check = std::string(own->Params) + "=" + own->Result;
        appserver_sim::CheckSimCall(*own, call);
      }
      for (std::size_t p = 0; p < positions.size(); ++p) {
        // Inputs are left alone. The other positions get a value made from their own type and
        // index, the same that ReadBackOf uses later.
        if (positions[p].Mode != TSimPosition::TMode::In) {
          call.Out(p) = Answer(positions[p].Type, static_cast<int>(p), wire_id);
        }
      }
      if (!result.empty()) {
        // The result has no token in Params, so its index is the number of parameters. An
        // operation without a result skips this, as there is no such position to write.
        call.Out(positions.size()) =
            Answer(result.front(), static_cast<int>(positions.size()), wire_id);
      }
    });
    // Removes the calls logged by the connection and by earlier rows, so that the log can be
    // required to hold exactly one.
    simulator_.CallLog().Clear();
    // The counter belongs to the fixture and keeps growing over the rows, so the difference across
    // the call is what counts, not its value.
    const int waits_before = wait_calls_;
    TReadBack read_back;
    try {
      row.Call(clients_, read_back);
    } catch (const std::exception& e) {
      // Recorded without leaving the loop, so the handler is still removed below. The checks that
      // follow then report what did arrive before the exception.
      ADD_FAILURE() << "the call raised: " << e.what();
    }
    // Must happen before this pass ends, since the handler refers to variables that are about to
    // disappear. It is done ahead of the assertions because a failing ASSERT returns from the test
    // at once.
    simulator_.SetMethod(row.CommandText, nullptr);
    // Keeps the two descriptions of the operation equal, character by character. It also shows
    // that the handler ran: otherwise the text is still empty, while the expected side contains at
    // least the "=".
    EXPECT_EQ(simulator_check, std::string(row.Params) + "=" + row.Result)
        << "the simulator's signature";
    // Checked in both directions: a row marked for a worker must have waited at least once, and an
    // unmarked one must not have waited at all.
    EXPECT_EQ(wait_calls_ > waits_before, row.Worker) << "runs on a worker";

    auto calls = simulator_.CallLog().Calls();
    // Fatal because the next lines read the first entry. More than one entry would mean that the
    // operation makes a further call to the server, which the rows don't describe.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].CommandText, row.CommandText);
    // Fatal too, as the loop below indexes by position. For CheckSelectionExist the count is 2,
    // one parameter and the sent result; a row whose result has no mark logs just its parameters.
    ASSERT_EQ(calls[0].Params.size(), positions.size() + (result_sent ? 1 : 0));
    for (std::size_t p = 0; p < positions.size(); ++p) {
      // The special values come first and the general rule fills in for the rest. Sent is
      // evaluated in either case, which does no harm because it just builds a value.
      const dbx::TDBXValue expected =
          BuiltSent(row.CommandText, p).value_or(Sent(positions[p], static_cast<int>(p)));
      EXPECT_TRUE(SameValue(calls[0].Params[p], expected))
          << "position " << p << " sent " << Show(calls[0].Params[p]) << ", expected "
          << Show(expected);
    }
    if (result_sent) {
      // The result position has no input of the caller to compare with, so the requirement is that
      // it has a type. back() exists here because the size was checked with the extra position
      // counted.
      EXPECT_TRUE(calls[0].Params.back().GetDataType() != dbx::TDBXDataType::Null)
          << "the result position is sent neutral";
    }

    // Built from the row alone, without looking at what the lambda did. A lambda that forgets to
    // read a variable, or reads one too many, is therefore found by the size check and not passed
    // over.
    std::vector<std::pair<int, dbx::TDBXValue>> expected_back;
    for (std::size_t p = 0; p < positions.size(); ++p) {
      if (positions[p].Mode != TSimPosition::TMode::In) {
        // The same condition as in the handler, so each value the server wrote is expected back
        // exactly once and in the same order.
        expected_back.emplace_back(p, ReadBackOf(positions[p].Type, static_cast<int>(p), wire_id));
      }
    }
    if (!result.empty()) {
      expected_back.emplace_back(
          positions.size(),
          ReadBackOf(result.front(), static_cast<int>(positions.size()), wire_id));
    }
    // Fatal because the loop reads both lists with one index. After an exception in the call the
    // list of values read is usually empty, and the test ends here with this row in the trace.
    ASSERT_EQ(read_back.Values.size(), expected_back.size());
    for (std::size_t i = 0; i < expected_back.size(); ++i) {
      // Checks the position separately from the value. If this fails, the lambda names the wrong
      // index or reads in another order; if just the next check fails, the client delivered a
      // wrong value.
      EXPECT_EQ(read_back.Values[i].first, expected_back[i].first) << "read-back order";
      EXPECT_TRUE(SameValue(read_back.Values[i].second, expected_back[i].second))
          << "position " << expected_back[i].first << " read back "
          << Show(read_back.Values[i].second) << ", expected " << Show(expected_back[i].second);
    }
  }
}

// Guards the table itself: comparing the sets in both directions finds an operation the simulator
// supports without a row, and a row for which the simulator has no signature. No operation is
// called here.
TEST_F(ProxyTableTest, TheSimulatorKnowsExactlyTheOperationsOfTheClients) {
  std::set<std::string> rows;
  for (const TOperationRow& row : OperationRows()) {
    // The set absorbs the repeated CalculateDueDays. Two clients may share a command, so a
    // repetition among the rows is not an error.
    rows.insert(row.CommandText);
  }
  rows.insert("TKavetServerMethods.GetChannelId");  // called by every connect
  std::set<std::string> simulator;
  for (const appserver_sim::TSimSignature& signature : appserver_sim::SimSignatures()) {
    // On the simulator's side a repetition is an error, because a lookup by command text could not
    // tell two signatures apart. The insert reports it, and the test continues so that all
    // repetitions are listed.
    EXPECT_TRUE(simulator.insert(signature.CommandText).second)
        << signature.CommandText << " twice";
  }
  EXPECT_EQ(rows, simulator);
}

// Covers the reply that the simulator gives by itself. No handler is installed here, so the
// refusal comes from its check of the call against its own signature.
TEST_F(ProxyTableTest, TheGenericAnswerRefusesACallThatDoesNotFitTheSignature) {
  // GetHonYear takes no parameters; one sent is refused with the method's name.
  auto command = clients_.Server->CheckCommand("GetHonYear", false, "");
  // Clears the list before one value is placed at position 0, so the call carries exactly that
  // one. The typed client can't be used for this, as its GetHonYear has no argument to pass.
  command->GetParameters().SetCount(0);
  command->GetParameters()[0].Value().SetInt32(1);
  // Stays empty if the call is accepted, and the comparison at the end then fails. That makes a
  // separate check for a missing exception unnecessary.
  std::string message;
  try {
    command->ExecuteUpdate();
  } catch (const rtl::Exception& e) {
    // Just the text is kept, so the command can be released after the handler in both cases,
    // whether or not the call raised.
    message = e.Message();
  }
  clients_.Server->ReleaseCommand(command);
  // The method's name, the expected number and the sent number are all compared. The message must
  // lead to the operation at fault, because in other tests it may be the only trace of a wrong
  // parameter list.
  EXPECT_EQ(message, "TKavetServerMethods.GetHonYear: 0 parameters expected, 1 sent");
}

}  // namespace
}  // namespace kavet
