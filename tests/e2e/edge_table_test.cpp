// The WebGatewayService program at the edges of its states, over real
// sockets with the simulator behind it: every kind of client (one that
// reads its answers, one that pipelines, one that leaves at once, one that
// shuts its sending side, one that resets, one that never reads, one that
// stalls inside its head, and a newcomer) against a gateway that is idle,
// under load, held by one hung server call, full, and stopping (with its
// default workers and with one). Each state has a gateway of its own, and
// the kinds of client are a table that says what each must get in each
// state; a failure names its cell, the client and the state. In every state
// the salary-date calls the server gets are those of the clients that were
// answered, the gateway's descriptors stay within its connection limit plus
// a few and come back near where they began once its clients have gone, and
// the program exits 0 when it is stopped.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dbx/dbx_server.h"
#include "tests/e2e/client_load.h"
#include "tests/e2e/descriptors.h"
#include "tests/e2e/golden_envelopes.h"
#include "tests/e2e/hold_gate.h"
#include "tests/e2e/hung_call.h"
#include "tests/e2e/live_gateway.h"
#include "tests/platform/web/test_connection.h"
#include "tests/support/sanitized_build.h"

namespace kavet::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using TTime = Clock::time_point;
using std::chrono::milliseconds;
using namespace std::chrono_literals;
using test_support::kSanitized;
using web::test::TTestConnection;

// What must be prompt; a sanitized build gets ten times as long.
constexpr milliseconds kPrompt{kSanitized ? 10000 : 1000};
// The longest a client waits for any read: past every bound below.
constexpr int kReadTimeoutSec = kSanitized ? 60 : 15;

// The gateway's defaults: its connection limit, and what it may hold
// besides its clients (refusals and closes under way, 64; the listener, the
// event loops, the departure watch, the application server's connection,
// the log and the standard streams); how long a kept connection may wait
// for its next request, and how long a closing one lingers for the
// client's last bytes.
constexpr int kMaxConnections = 4096;
constexpr int kMostDescriptors = kMaxConnections + 128;
constexpr auto kKeepAlive = 5s;
constexpr auto kLinger = 1s;

const std::string kSalaryDateBody = Success(R"("2024-03-31")");
const std::string kBadRequestBody = Error(1, "Bad Request!");
const std::string kStoppingBody = Error(4, "The service is stopping!");
// The answer at the connection limit, whole: nothing of the request is read.
const std::string kRefusal =
    "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

std::string SalaryDateRequestHttp10() {
  return std::string("GET /salarydate?dbAlias=1 HTTP/1.0\r\nappId: ") + kPortalAppId + "\r\n\r\n";
}
constexpr const char* kNewcomerRequest =
    "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
// A head that is never finished.
constexpr const char* kUnfinishedHead = "GET /salarydate?dbAlias=1 HTTP/1.1\r\nHo";

long Ms(Clock::duration Duration) {
  return std::chrono::duration_cast<milliseconds>(Duration).count();
}

enum TState { kIdle, kUnderLoad, kOneCallHung, kFull, kStopping, kStoppingWithOneWorker, kStates };
constexpr const char* kStateNames[kStates] = {"idle", "under load", "one call hung",
                                              "full", "stopping",   "stopping with one worker"};

// The moments of a state that clients wait for or are judged by.
enum class TEvent { CallReturns, StopBegins, StopEnds, FloodEnds };

class TEvents {
 public:
  void Mark(TEvent Event) {
    std::lock_guard lock(mutex_);
    at_.emplace(Event, Clock::now());
    changed_.notify_all();
  }
  std::optional<TTime> At(TEvent Event) const {
    std::lock_guard lock(mutex_);
    const auto found = at_.find(Event);
    if (found == at_.end()) return std::nullopt;
    return found->second;
  }
  // Waits for the moment; none when the state ended without it.
  std::optional<TTime> Await(TEvent Event) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ended_ || at_.count(Event) > 0; });
    const auto found = at_.find(Event);
    if (found == at_.end()) return std::nullopt;
    return found->second;
  }
  // The state is over: no moment still to come will come.
  void End() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<TEvent, TTime> at_;
  bool ended_ = false;
};

struct TAnswer {
  web::test::TRawResponse Response;
  TTime Asked;  // when the request it answers went
  TTime Came;   // when it was read
};

std::string Whole(const web::test::TRawResponse& Response) {
  return Response.Head + "\r\n\r\n" + Response.Body;
}
bool IsSalaryDate(const TAnswer& Answer) {
  return Answer.Response.Status == 200 && Answer.Response.Body == kSalaryDateBody;
}
bool IsRefusal(const TAnswer& Answer) { return Whole(Answer.Response) == kRefusal; }
bool IsStopping(const TAnswer& Answer) {
  return Answer.Response.Status == 503 && Answer.Response.Body == kStoppingBody &&
         Answer.Response.Header("Connection") == "close";
}
bool IsBadRequest(const TAnswer& Answer) {
  return Answer.Response.Status == 400 && Answer.Response.Body == kBadRequestBody;
}

// What one connection of a client saw.
struct TSeen {
  std::string Label;      // which of a client's connections, when it has several
  bool Connected = true;  // false: the connection was refused
  TTime Asked{};          // when its (first) request went
  int Requests = 1;
  std::vector<TAnswer> Answers;
  std::string Rest;             // bytes that came after the whole answers, until the close
  std::optional<TTime> Closed;  // when the end of the connection was seen
  std::string Trouble;          // a read that ended with nothing, in time or at all
  std::optional<TTime> LetGo;   // when the gateway held no socket of it any more
  bool PastTheLimit = false;    // came when the gateway was full
};

std::string Describe(const TSeen& Seen) {
  std::string text = Seen.Label.empty() ? "" : Seen.Label + ": ";
  if (!Seen.Connected) return text + "connection refused";
  text += std::to_string(Seen.Requests) + (Seen.Requests == 1 ? " request" : " requests");
  if (Seen.Answers.empty()) text += ", no answer";
  for (const TAnswer& answer : Seen.Answers) {
    text += ", " + std::to_string(answer.Response.Status) + " after " +
            std::to_string(Ms(answer.Came - answer.Asked)) + " ms";
    if (answer.Response.Body != kSalaryDateBody) {
      text +=
          " (" + (answer.Response.Body.empty() ? answer.Response.Head : answer.Response.Body) + ")";
    }
  }
  if (!Seen.Rest.empty()) text += ", then \"" + Seen.Rest.substr(0, 120) + "\"";
  text += Seen.Closed ? ", closed after " + std::to_string(Ms(*Seen.Closed - Seen.Asked)) + " ms"
                      : ", not closed";
  if (Seen.LetGo) text += ", let go after " + std::to_string(Ms(*Seen.LetGo - Seen.Asked)) + " ms";
  if (!Seen.Trouble.empty()) text += " [" + Seen.Trouble + "]";
  return text;
}

// A read that ended short of an answer: the connection ended (the bytes
// that came before are kept), or nothing came in time.
void NoteShortRead(TSeen& Seen, const std::string& What) {
  static constexpr std::string_view kEnded = "connection ended before an answer: ";
  if (What.starts_with(kEnded)) {
    Seen.Closed = Clock::now();
    Seen.Rest += What.substr(kEnded.size());
  } else {
    if (What.starts_with("connection ended")) Seen.Closed = Clock::now();
    Seen.Trouble = What;
  }
}

// Reads until the gateway ends the connection; what came is kept.
void ReadToTheClose(TTestConnection& Connection, TSeen& Seen) {
  Seen.Rest += Connection.ReadToClose();
  if (Connection.ClosedByServer(0)) {
    Seen.Closed = Clock::now();
  } else {
    Seen.Trouble = "not closed within " + std::to_string(kReadTimeoutSec) + " s";
  }
}

// Reads the answers to Count requests sent at Asked as they come, and stops
// early at one that closes the connection. When the connection is to end
// (after such an answer, or ToClose), reads on until it does.
void ReadAnswers(TTestConnection& Connection, TSeen& Seen, int Count, TTime Asked, bool ToClose) {
  try {
    for (int i = 0; i < Count; ++i) {
      web::test::TRawResponse response = Connection.ReadResponse();
      const bool closes = response.Header("Connection") == "close";
      Seen.Answers.push_back({std::move(response), Asked, Clock::now()});
      if (closes) {
        ToClose = true;
        break;
      }
    }
  } catch (const std::exception& failure) {
    NoteShortRead(Seen, failure.what());
    return;
  }
  if (ToClose) ReadToTheClose(Connection, Seen);
}

std::unique_ptr<TTestConnection> Connect(int Port) {
  return TTestConnection::Plain(Port, kReadTimeoutSec);
}

// Watches until the gateway holds no socket of the connection from
// ClientPort; when that was, or none within a bound past every cell's.
std::optional<TTime> WatchLetGo(int Port, int ClientPort, TTime Since) {
  const TTime give_up = Since + kPrompt + 2s;
  for (;;) {
    if (!HoldsConnection(Port, ClientPort)) return Clock::now();
    if (Clock::now() > give_up) return std::nullopt;
    std::this_thread::sleep_for(5ms);
  }
}

// One kind of client in one state: what its connections saw, and the
// client's ports, by which the state finds their sockets in the gateway.
class TClientRun {
 public:
  TClientRun(TState State, int Port, TEvents& Events) : State(State), Port(Port), Events(Events) {}

  const TState State;
  const int Port;
  TEvents& Events;

  // Its requests are on their way.
  void Sent() { sent_ = true; }
  bool HasSent() const { return sent_; }
  void Opened(const TTestConnection& Connection) {
    std::lock_guard lock(mutex_);
    ports_.push_back(Connection.LocalPort());
  }
  std::vector<int> Ports() const {
    std::lock_guard lock(mutex_);
    return ports_;
  }
  void Add(TSeen Seen) {
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(Seen));
  }
  std::vector<TSeen> Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // Whether the gateway held every connection of it just before the hung
  // call returned.
  std::optional<bool> HeldWhileTheCallHung;

 private:
  std::atomic<bool> sent_{false};
  mutable std::mutex mutex_;
  std::vector<int> ports_;
  std::vector<TSeen> seen_;
};

// How each kind of client behaves. Each runs on a thread of its own.

// Sends a request on a kept connection and reads its answer, then sends a
// second and reads it; one answer that closes the connection ends it.
void Reader(TClientRun& Run) {
  TSeen seen;
  auto connection = Connect(Run.Port);
  Run.Opened(*connection);
  seen.Requests = 0;
  for (int i = 0; i < 2; ++i) {
    const TTime asked = Clock::now();
    if (i == 0) seen.Asked = asked;
    connection->Send(SalaryDateRequest());
    ++seen.Requests;
    Run.Sent();
    ReadAnswers(*connection, seen, 1, asked, false);
    if (static_cast<int>(seen.Answers.size()) != seen.Requests || seen.Closed ||
        !seen.Trouble.empty())
      break;
  }
  Run.Add(std::move(seen));
}

// Sends three requests in one write, then reads.
void Pipeliner(TClientRun& Run) {
  TSeen seen;
  auto connection = Connect(Run.Port);
  Run.Opened(*connection);
  seen.Requests = 3;
  seen.Asked = Clock::now();
  connection->Send(SalaryDateRequest() + SalaryDateRequest() + SalaryDateRequest());
  Run.Sent();
  ReadAnswers(*connection, seen, 3, seen.Asked, false);
  Run.Add(std::move(seen));
}

// Sends a request and goes without a word (Reset: with a reset); the
// gateway's socket of it is watched until it is gone.
void SendAndLeave(TClientRun& Run, bool Reset) {
  TSeen seen;
  auto connection = Connect(Run.Port);
  const int port = connection->LocalPort();
  seen.Asked = Clock::now();
  connection->Send(SalaryDateRequest());
  if (Reset) {
    connection->Abort();
  } else {
    connection.reset();
  }
  Run.Sent();
  seen.LetGo = WatchLetGo(Run.Port, port, seen.Asked);
  Run.Add(std::move(seen));
}
void SendAndClose(TClientRun& Run) { SendAndLeave(Run, false); }
void SendAndReset(TClientRun& Run) { SendAndLeave(Run, true); }

// Sends its request (HTTP/1.1 or 1.0, or two pipelined), shuts its sending
// side, and reads until the connection ends. Idle and under load it tries
// again and again, one try after the other; elsewhere each form once, all
// sent before any is read.
void HalfCloser(TClientRun& Run) {
  const int tries = Run.State == kIdle ? 20 : Run.State == kUnderLoad ? 200 : 3;
  const int together = Run.State == kIdle || Run.State == kUnderLoad ? 1 : tries;
  for (int first = 0; first < tries; first += together) {
    std::vector<std::pair<std::unique_ptr<TTestConnection>, TSeen>> open;
    for (int t = first; t < first + together; ++t) {
      TSeen seen;
      std::string bytes = SalaryDateRequest();
      if (t % 10 == 2) {
        seen.Label = "try " + std::to_string(t + 1) + ", two pipelined";
        seen.Requests = 2;
        bytes += SalaryDateRequest();
      } else if (t % 2 == 1) {
        seen.Label = "try " + std::to_string(t + 1) + ", HTTP/1.0";
        bytes = SalaryDateRequestHttp10();
      } else {
        seen.Label = "try " + std::to_string(t + 1) + ", HTTP/1.1";
      }
      auto connection = Connect(Run.Port);
      seen.Asked = Clock::now();
      connection->Send(bytes);
      connection->ShutdownSend();
      open.emplace_back(std::move(connection), std::move(seen));
    }
    Run.Sent();
    for (auto& [connection, seen] : open) {
      ReadAnswers(*connection, seen, seen.Requests, seen.Asked, true);
      Run.Add(std::move(seen));
    }
  }
}

// A client that sends its request and reads nothing until the test looks.
struct TNeverReadsClient {
  explicit TNeverReadsClient(int Port) {
    try {
      Connection = Connect(Port);
      Seen.Asked = Clock::now();
      Connection->Send(SalaryDateRequest());
    } catch (const std::exception& failure) {
      Seen.Trouble = failure.what();
      Connection.reset();
    }
  }
  // Its buffer: the answer that waits there (or comes by Deadline), and the
  // end of the connection when the answer closes it.
  void Look(TTime Deadline) {
    if (!Connection) return;
    if (Connection->HasInput(static_cast<int>(std::max<long>(0, Ms(Deadline - Clock::now()))))) {
      ReadAnswers(*Connection, Seen, 1, Seen.Asked, false);
    } else {
      Seen.Trouble = "nothing in its buffer";
    }
  }

  std::unique_ptr<TTestConnection> Connection;
  TSeen Seen;
};

// Idle and under load it looks once its answer is well past, then watches
// the kept connection until the gateway ends it; while a call hangs it
// looks once the call has returned; at a stop, once the stop has begun.
// (Full, the state makes a crowd of them itself.)
void NeverReads(TClientRun& Run) {
  TNeverReadsClient client(Run.Port);
  if (client.Connection) Run.Opened(*client.Connection);
  Run.Sent();
  switch (Run.State) {
    case kIdle:
    case kUnderLoad: {
      std::this_thread::sleep_until(client.Seen.Asked + 3500ms);
      client.Look(Clock::now());
      const TTime until = client.Seen.Asked + kKeepAlive + kLinger + 2 * kPrompt;
      if (client.Connection && !client.Seen.Closed &&
          client.Connection->ClosedByServer(static_cast<int>(Ms(until - Clock::now())))) {
        client.Seen.Closed = Clock::now();
      }
      break;
    }
    case kOneCallHung:
      if (Run.Events.Await(TEvent::CallReturns)) {
        client.Look(Clock::now() + std::chrono::seconds(kReadTimeoutSec));
      }
      break;
    default:
      if (Run.Events.Await(TEvent::StopBegins)) {
        client.Look(Clock::now() + std::chrono::seconds(kReadTimeoutSec));
      }
  }
  Run.Add(std::move(client.Seen));
}

// Sends the start of a head and nothing more. Idle, under load and while a call
// hangs it must still be open two seconds later (the header deadline, ten
// seconds from its first byte, is
// HostileClientTest.SlowHeadersAndSlowBodiesAreCutOffWhileOthersAreServed's);
// elsewhere it reads until the gateway ends the connection.
void Staller(TClientRun& Run) {
  TSeen seen;
  auto connection = Connect(Run.Port);
  seen.Asked = Clock::now();
  connection->Send(kUnfinishedHead);
  Run.Sent();
  if (Run.State == kIdle || Run.State == kUnderLoad || Run.State == kOneCallHung) {
    if (connection->HasInput(2000)) ReadToTheClose(*connection, seen);
  } else {
    ReadToTheClose(*connection, seen);
  }
  Run.Add(std::move(seen));
}

// A new connection with GET / and Connection: close. Full, it comes again
// every half second until the flood of clients ends; at a stop, every fifth
// of a second until the program has ended. Each on a connection of its
// own, whatever the one before still waits for.
void Newcomer(TClientRun& Run) {
  auto come = [&Run](int number) {
    TSeen seen;
    seen.Label = "newcomer " + std::to_string(number);
    seen.Asked = Clock::now();
    std::unique_ptr<TTestConnection> connection;
    try {
      connection = Connect(Run.Port);
    } catch (const std::exception&) {
      seen.Connected = false;
      return seen;
    }
    if (connection->TrySend(kNewcomerRequest)) {
      ReadAnswers(*connection, seen, 1, seen.Asked, true);
    } else {
      seen.Closed = Clock::now();
      seen.Trouble = "could not send";
    }
    return seen;
  };
  std::optional<TEvent> until;
  milliseconds every{0};
  if (Run.State == kFull) {
    until = TEvent::FloodEnds;
    every = 500ms;
  } else if (Run.State == kStopping || Run.State == kStoppingWithOneWorker) {
    until = TEvent::StopEnds;
    every = 200ms;
  }
  std::vector<std::future<TSeen>> tries;
  tries.push_back(std::async(std::launch::async, come, 1));
  Run.Sent();
  while (until && !Run.Events.At(*until)) {
    std::this_thread::sleep_for(every);
    if (Run.Events.At(*until)) break;
    tries.push_back(std::async(std::launch::async, come, static_cast<int>(tries.size()) + 1));
  }
  for (auto& newcomer : tries) Run.Add(newcomer.get());
}

// The grace a stop gives the call that runs (KAVET_STOP_GRACE_SEC below).
constexpr auto kStopGrace = std::chrono::seconds(1);

// What a cell must get: what the connections of the client must have seen.
// Server calls are counted for the whole state (ExpectClientCalls), and
// descriptors watched for it (TDescriptorWatch).
enum class TMustGet {
  // Each request answered 200 with the salary date within prompt of it; the
  // connection stays open.
  Served,
  // Nothing while the call hangs, its connection held; once the call
  // returns, each request answered 200, the first within prompt.
  ServedOnceTheCallReturns,
  // The bare 503 within prompt, nothing more, and the connection ends.
  Refused,
  // The stopping answer (503, Connection: close) within prompt of the stop,
  // nothing more, and the connection ends.
  ToldTheServiceStops,
  // The gateway holds no socket of it within prompt and a second; its
  // request may have been served (one call) before it was seen gone.
  LetGo,
  // The gateway holds no socket of it within prompt, while the call hangs.
  LetGoWhileTheCallHangs,
  // Nothing of the connection itself: its request makes no call, and the
  // descriptors stay bounded.
  Gone,
  // Every try: each request answered 200 within prompt, then the close.
  ServedThenClosedEveryTime,
  // At least 99 % of the tries so.
  ServedThenClosedNearlyEveryTime,
  // Closed without an answer within prompt, while the call hangs.
  ClosedUnanswered,
  // Closed without an answer, or told the service stops; never a 200.
  ClosedOrToldTheServiceStops,
  // The 200 waits in its buffer, and the kept connection ends at the
  // keep-alive deadline: not before 4 s, by 5 s and the linger and slack.
  ServedThenClosedAtTheKeepAliveDeadline,
  // Held while the call hangs; once it returns, the 200 in its buffer.
  HeldThenServed,
  // Within the connection limit, the 200 once the call returns; past it,
  // the bare 503.
  ServedOrRefusedByPlace,
  // No answer, and still open two seconds after its bytes.
  LeftWaiting,
  // Closed without an answer, or the bare 503.
  ClosedOrRefused,
  // Closed without an answer, within prompt of the stop.
  ClosedAtTheStop,
  // 400 Bad Request! within prompt.
  ToldItsRequestIsBad,
  // Every one answered within prompt: 400, or the bare 503 at the limit.
  AnsweredEveryTime,
  // Every one refused its connection, or answered or closed within prompt.
  NeverLeftWaiting,
};
using enum TMustGet;

// A kind of client: its name, how it behaves, whether it leaves at once
// after its request, and what it must get in each state.
struct TKind {
  const char* Name;
  void (*Behave)(TClientRun&);
  bool Leaves;
  std::array<TMustGet, kStates> Gets;  // by TState
};

// What each must get is by state: idle, under load, one call hung, full,
// stopping, stopping with one worker.
// clang-format off
const TKind kKinds[] = {
    {"reader", Reader, false,
     {Served, Served, ServedOnceTheCallReturns, Refused, ToldTheServiceStops, ToldTheServiceStops}},
    {"pipeliner", Pipeliner, false,
     {Served, Served, ServedOnceTheCallReturns, Refused, ToldTheServiceStops, ToldTheServiceStops}},
    {"send-and-close", SendAndClose, true,
     {LetGo, LetGo, LetGoWhileTheCallHangs, Gone, Gone, Gone}},
    {"half-closer", HalfCloser, true,
     {ServedThenClosedEveryTime, ServedThenClosedNearlyEveryTime, ClosedUnanswered, Refused,
      ClosedOrToldTheServiceStops, ClosedOrToldTheServiceStops}},
    {"send-and-reset", SendAndReset, true,
     {LetGo, LetGo, LetGoWhileTheCallHangs, Gone, Gone, Gone}},
    {"never-reads", NeverReads, false,
     {ServedThenClosedAtTheKeepAliveDeadline, ServedThenClosedAtTheKeepAliveDeadline,
      HeldThenServed, ServedOrRefusedByPlace, ToldTheServiceStops, ToldTheServiceStops}},
    {"staller", Staller, false,
     {LeftWaiting, LeftWaiting, LeftWaiting, ClosedOrRefused, ClosedAtTheStop, ClosedAtTheStop}},
    {"newcomer", Newcomer, false,
     {ToldItsRequestIsBad, ToldItsRequestIsBad, ToldItsRequestIsBad, AnsweredEveryTime,
      NeverLeftWaiting, NeverLeftWaiting}},
};
// clang-format on

const TKind& KindNamed(std::string_view Name) {
  for (const TKind& kind : kKinds) {
    if (kind.Name == Name) return kind;
  }
  throw std::logic_error("no such kind of client");
}

// Whether the cell's client waits for the hung call to return.
bool WaitsForTheCall(TMustGet Must) {
  return Must == ServedOnceTheCallReturns || Must == HeldThenServed;
}

// The connections of a cell whose seen fails Check, with the count: empty
// when none does.
template <class Check>
std::vector<std::string> EachMust(const std::vector<TSeen>& Seen, const char* What, Check check) {
  std::vector<std::string> problems;
  int failed = 0;
  for (const TSeen& seen : Seen) {
    if (check(seen)) continue;
    if (++failed <= 5) problems.push_back(std::string(What) + "; got " + Describe(seen));
  }
  if (failed > 5) {
    problems.push_back(std::to_string(failed) + " of " + std::to_string(Seen.size()) +
                       " connections in all did not");
  }
  if (Seen.empty()) problems.push_back("no connection was made");
  return problems;
}

// Each connection's first answer (its status, and when it came) or its end.
std::string Timeline(const std::vector<TSeen>& Seen) {
  std::string text;
  for (const TSeen& s : Seen) {
    if (!text.empty()) text += ", ";
    if (!s.Connected) {
      text += "refused";
    } else if (!s.Answers.empty()) {
      text += std::to_string(s.Answers[0].Response.Status) + " after " +
              std::to_string(Ms(s.Answers[0].Came - s.Asked)) + " ms";
    } else if (s.Closed) {
      text += "closed after " + std::to_string(Ms(*s.Closed - s.Asked)) + " ms";
    } else {
      text += "nothing";
    }
  }
  return text;
}

bool Within(std::optional<TTime> At, TTime Since, Clock::duration Bound) {
  return At && *At >= Since && *At - Since < Bound;
}

// Every request answered 200 and read within prompt of the moment Since
// (of its own request when none).
bool AllServed(const TSeen& Seen, std::optional<TTime> Since = std::nullopt) {
  if (Seen.Answers.size() != static_cast<size_t>(Seen.Requests) || !Seen.Rest.empty()) {
    return false;
  }
  for (const TAnswer& answer : Seen.Answers) {
    const TTime from = Since && answer.Asked < *Since ? *Since : answer.Asked;
    if (!IsSalaryDate(answer) || !Within(answer.Came, from, kPrompt)) return false;
  }
  return true;
}

std::vector<std::string> Problems(TMustGet Must, const TClientRun& Run, const TEvents& Events) {
  const std::vector<TSeen> all = Run.Seen();
  const std::optional<TTime> returns = Events.At(TEvent::CallReturns);
  const std::optional<TTime> stop = Events.At(TEvent::StopBegins);
  switch (Must) {
    case Served:
      return EachMust(
          all, "each request answered 200 within prompt, the connection kept",
          [](const TSeen& s) { return AllServed(s) && !s.Closed && s.Trouble.empty(); });
    case ServedOnceTheCallReturns: {
      std::vector<std::string> problems;
      if (Run.HeldWhileTheCallHung != true) {
        problems.push_back("its connection was not held while the call hung");
      }
      for (std::string& problem :
           EachMust(all, "each request answered 200 once the call returned, within prompt",
                    [&](const TSeen& s) {
                      return returns && AllServed(s, returns) && s.Answers[0].Came >= *returns &&
                             !s.Closed && s.Trouble.empty();
                    })) {
        problems.push_back(std::move(problem));
      }
      return problems;
    }
    case Refused:
      return EachMust(all, "the bare 503 within prompt, then the close", [](const TSeen& s) {
        return s.Answers.size() == 1 && IsRefusal(s.Answers[0]) &&
               Within(s.Answers[0].Came, s.Asked, kPrompt) && s.Rest.empty() && s.Closed;
      });
    case ToldTheServiceStops:
      return EachMust(
          all, "503 \"The service is stopping!\" within prompt of the stop, then the close",
          [&](const TSeen& s) {
            return stop && s.Asked < *stop && s.Answers.size() == 1 && IsStopping(s.Answers[0]) &&
                   Within(s.Answers[0].Came, *stop, kPrompt) && s.Rest.empty() && s.Closed;
          });
    case LetGo:
      return EachMust(all, "its socket let go within prompt and a second",
                      [](const TSeen& s) { return Within(s.LetGo, s.Asked, kPrompt + 1s); });
    case LetGoWhileTheCallHangs:
      return EachMust(
          all, "its socket let go within prompt while the call hung", [&](const TSeen& s) {
            return Within(s.LetGo, s.Asked, kPrompt) && (!returns || *s.LetGo < *returns);
          });
    case Gone:
      return {};
    case ServedThenClosedEveryTime:
    case ServedThenClosedNearlyEveryTime: {
      int served = 0;
      std::vector<const TSeen*> unserved;
      for (const TSeen& s : all) {
        if (AllServed(s) && Within(s.Closed, s.Asked, kPrompt)) {
          ++served;
        } else {
          unserved.push_back(&s);
        }
      }
      const size_t tries = all.size();
      const bool enough = Must == ServedThenClosedEveryTime
                              ? served == static_cast<int>(tries)
                              : served * 100 >= 99 * static_cast<int>(tries);
      if (enough && tries > 0) return {};
      std::string problem = std::to_string(served) + " of " + std::to_string(tries) +
                            " tries answered 200 (each request) and closed within prompt";
      for (size_t i = 0; i < unserved.size() && i < 3; ++i)
        problem += "; " + Describe(*unserved[i]);
      return {problem};
    }
    case ClosedUnanswered:
      return EachMust(
          all, "closed without an answer within prompt, the call still hung", [&](const TSeen& s) {
            return s.Answers.empty() && s.Rest.empty() && Within(s.Closed, s.Asked, kPrompt) &&
                   (!returns || *s.Closed < *returns);
          });
    case ClosedOrToldTheServiceStops:
      return EachMust(all, "closed without an answer, or told the service stops",
                      [](const TSeen& s) {
                        const bool unanswered = s.Answers.empty() && s.Trouble.empty();
                        const bool told = s.Answers.size() == 1 && IsStopping(s.Answers[0]);
                        return (unanswered || told) && s.Rest.empty() && s.Closed;
                      });
    case ServedThenClosedAtTheKeepAliveDeadline:
      return EachMust(
          all,
          "the 200 in its buffer, then closed between 4 s and the keep-alive "
          "deadline with the linger and slack",
          [](const TSeen& s) {
            return s.Answers.size() == 1 && IsSalaryDate(s.Answers[0]) && s.Rest.empty() &&
                   Within(s.Closed, s.Asked + 4s, kKeepAlive + kLinger + 2 * kPrompt - 4s);
          });
    case HeldThenServed: {
      std::vector<std::string> problems;
      if (Run.HeldWhileTheCallHung != true) {
        problems.push_back("its connection was not held while the call hung");
      }
      for (std::string& problem :
           EachMust(all, "the 200 in its buffer once the call returned", [](const TSeen& s) {
             return s.Answers.size() == 1 && IsSalaryDate(s.Answers[0]) && !s.Closed &&
                    s.Trouble.empty();
           })) {
        problems.push_back(std::move(problem));
      }
      return problems;
    }
    case ServedOrRefusedByPlace: {
      std::vector<TSeen> within, past;
      for (const TSeen& s : all) (s.PastTheLimit ? past : within).push_back(s);
      std::vector<std::string> problems =
          EachMust(within, "within the limit, the 200 once the call returned", [](const TSeen& s) {
            return s.Answers.size() == 1 && IsSalaryDate(s.Answers[0]) && s.Rest.empty();
          });
      for (std::string& problem :
           EachMust(past, "past the limit, the bare 503 and the close", [](const TSeen& s) {
             return s.Answers.size() == 1 && IsRefusal(s.Answers[0]) && s.Rest.empty() && s.Closed;
           })) {
        problems.push_back(std::move(problem));
      }
      return problems;
    }
    case LeftWaiting:
      return EachMust(all, "no answer, still open after 2 s", [](const TSeen& s) {
        return !s.Closed && s.Answers.empty() && s.Rest.empty() && s.Trouble.empty();
      });
    case ClosedOrRefused:
      return EachMust(all, "closed without an answer, or the bare 503", [](const TSeen& s) {
        return s.Answers.empty() && (s.Rest.empty() || s.Rest == kRefusal) && s.Closed;
      });
    case ClosedAtTheStop:
      // The server closes the connections that wait for a head once the
      // call that runs has had its grace (a second here).
      return EachMust(all, "closed without an answer within the grace and prompt of the stop",
                      [&](const TSeen& s) {
                        return stop && s.Answers.empty() && s.Rest.empty() &&
                               Within(s.Closed, *stop, kStopGrace + kPrompt);
                      });
    case ToldItsRequestIsBad:
      return EachMust(all, "400 \"Bad Request!\" within prompt", [](const TSeen& s) {
        return s.Answers.size() == 1 && IsBadRequest(s.Answers[0]) &&
               Within(s.Answers[0].Came, s.Asked, kPrompt);
      });
    case AnsweredEveryTime: {
      std::vector<std::string> problems =
          EachMust(all, "400 \"Bad Request!\" or the bare 503 within prompt", [](const TSeen& s) {
            return s.Answers.size() == 1 &&
                   (IsBadRequest(s.Answers[0]) || IsRefusal(s.Answers[0])) &&
                   Within(s.Answers[0].Came, s.Asked, kPrompt);
          });
      if (!problems.empty()) problems.push_back("all of them: " + Timeline(all));
      return problems;
    }
    case NeverLeftWaiting:
      return EachMust(all, "its connection refused, or answered or closed within prompt",
                      [](const TSeen& s) {
                        if (!s.Connected) return true;
                        for (const TAnswer& answer : s.Answers) {
                          if (answer.Response.Status != 400 && answer.Response.Status != 503) {
                            return false;
                          }
                        }
                        return Within(s.Closed, s.Asked, kPrompt);
                      });
  }
  return {"no such outcome"};
}

// The clients of one state: a run of each kind that came, on its thread.
class TClients {
 public:
  TClients(TState State, int Port, TEvents& Events) : state_(State), port_(Port), events_(Events) {}
  ~TClients() { JoinAll(); }

  TClientRun& RunOf(const TKind& Kind) {
    auto& run = runs_[Kind.Name];
    if (!run) run = std::make_unique<TClientRun>(state_, port_, events_);
    return *run;
  }

  void Come(const TKind& Kind) {
    TClientRun& run = RunOf(Kind);
    threads_[Kind.Name] = std::thread([&run, &Kind] {
      try {
        Kind.Behave(run);
      } catch (const std::exception& failure) {
        TSeen seen;
        seen.Trouble = failure.what();
        run.Add(std::move(seen));
      }
      run.Sent();
    });
  }

  // Waits until every client that came has sent its requests.
  bool AllSent() {
    const TTime give_up = Clock::now() + 10 * kPrompt;
    for (;;) {
      bool all = true;
      for (auto& [name, thread] : threads_) all = all && runs_[name]->HasSent();
      if (all) return true;
      if (Clock::now() > give_up) return false;
      std::this_thread::sleep_for(1ms);
    }
  }

  void Join(const TKind& Kind) {
    auto found = threads_.find(Kind.Name);
    if (found != threads_.end() && found->second.joinable()) found->second.join();
  }
  void JoinAll() {
    for (auto& [name, thread] : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

  // Each cell of the state: a failure names the client and the state.
  void ExpectCells() {
    for (const TKind& kind : kKinds) {
      const TMustGet must = kind.Gets[state_];
      for (const std::string& problem : Problems(must, RunOf(kind), events_)) {
        ADD_FAILURE() << kind.Name << ", " << kStateNames[state_] << ": " << problem;
      }
    }
  }

  // The salary-date calls of the clients' requests: one for each answer
  // 200, and at most one more for each client that may have been served
  // before it was seen gone.
  void ExpectClientCalls(int Calls) {
    int answered = 0;
    int may_call = 0;
    std::string each;
    for (const TKind& kind : kKinds) {
      int kind_answered = 0;
      const std::vector<TSeen> seen = RunOf(kind).Seen();
      for (const TSeen& s : seen) {
        for (const TAnswer& answer : s.Answers) kind_answered += answer.Response.Status == 200;
      }
      const int kind_may = kind.Gets[state_] == LetGo ? static_cast<int>(seen.size()) : 0;
      answered += kind_answered;
      may_call += kind_may;
      each += std::string(" ") + kind.Name + " " + std::to_string(kind_answered) +
              (kind_may > 0 ? "+" + std::to_string(kind_may) : "") + ";";
    }
    EXPECT_GE(Calls, answered) << kStateNames[state_]
                               << ": answers without calls; answered 200:" << each;
    EXPECT_LE(Calls, answered + may_call)
        << kStateNames[state_] << ": calls for requests whose clients were not answered 200; "
        << "answered 200 (+ may have made a call):" << each;
  }

  // Whether the gateway holds every connection of each client that waits
  // for the hung call.
  void NoteHeld(int Port) {
    for (const TKind& kind : kKinds) {
      if (!WaitsForTheCall(kind.Gets[state_])) continue;
      TClientRun& run = RunOf(kind);
      bool held = !run.Ports().empty();
      for (int port : run.Ports()) held = held && HoldsConnection(Port, port);
      run.HeldWhileTheCallHung = held;
    }
  }

 private:
  const TState state_;
  const int port_;
  TEvents& events_;
  std::map<std::string, std::unique_ptr<TClientRun>> runs_;
  std::map<std::string, std::thread> threads_;
};

// The most descriptors the gateway had open at once while this lived.
class TDescriptorWatch {
 public:
  explicit TDescriptorWatch(pid_t Pid)
      : thread_([this, Pid] {
          while (!stop_) {
            most_ = std::max(most_.load(), OpenDescriptors(Pid));
            std::this_thread::sleep_for(10ms);
          }
        }) {}
  ~TDescriptorWatch() { Stop(); }
  int Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return most_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> most_{0};
  std::thread thread_;
};

// One state: its gateway (after a first request, so that every later
// salary-date request makes exactly one call), the moments that clients
// wait for, its clients, and the rules every state keeps.
class EdgeTableTest : public ::testing::Test {
 protected:
  void Start(TState State, std::vector<std::string> Env = {}) {
    state_ = State;
    TLiveGatewayOptions options;
    options.Env = std::move(Env);
    gateway_ = std::make_unique<TLiveGateway>(std::move(options));
    ASSERT_GT(gateway_->Port(), 0);
    ASSERT_EQ(gateway_->Send("GET", "/salarydate?dbAlias=1").Status, 200);
    port_ = gateway_->Port();
    pid_ = gateway_->GatewayPid();
    std::this_thread::sleep_for(50ms);  // the first request's connection goes
    descriptors_before_ = OpenDescriptors(pid_);
    watch_ = std::make_unique<TDescriptorWatch>(pid_);
    clients_ = std::make_unique<TClients>(State, port_, events_);
  }

  void TearDown() override {
    events_.End();
    clients_.reset();
  }

  // Calls counted at a gate that is always open.
  void CountCalls() {
    counted_.Open();
    gateway_->Simulator().SetMethod(kSalaryDate, [this](dbx::TServerCall& Call) {
      counted_.Pass();
      Call.Out(0).SetDateTime(45382.0);
    });
  }

  void ComeAll() {
    for (const TKind& kind : kKinds) clients_->Come(kind);
  }

  // The most descriptors while the state lasted.
  void ExpectDescriptorsBounded() {
    const int most = watch_->Stop();
    EXPECT_LE(most, kMostDescriptors) << kStateNames[state_];
    RecordProperty("most_descriptors", most);
  }

  // Once its clients have gone, the gateway's descriptors come back near
  // where they were before the state began, and the program stops with 0.
  void ExpectBackAndStop() {
    ExpectDescriptorsBounded();
    int descriptors = OpenDescriptors(pid_);
    const TTime give_up = Clock::now() + 5 * kPrompt;
    while (descriptors > descriptors_before_ + 8 && Clock::now() < give_up) {
      std::this_thread::sleep_for(20ms);
      descriptors = OpenDescriptors(pid_);
    }
    EXPECT_LE(descriptors, descriptors_before_ + 8)
        << kStateNames[state_] << ": " << descriptors_before_ << " descriptors before";
    EXPECT_EQ(gateway_->Stop(), 0) << gateway_->GatewayStderr();
  }

  // A first request's call hangs, and a client of each kind has sent what
  // it sends (all read by the gateway) when the program is told to stop,
  // with a second of grace for the hung call; newcomers come while it
  // stops.
  void StopWhileTheCallHangs(TState State, std::vector<std::string> Env) {
    Env.push_back("KAVET_STOP_GRACE_SEC=1");
    Start(State, std::move(Env));
    THungCall hung(*gateway_);
    ASSERT_TRUE(hung.Started());
    const TKind& newcomer = KindNamed("newcomer");
    for (const TKind& kind : kKinds) {
      if (&kind != &newcomer) clients_->Come(kind);
    }
    ASSERT_TRUE(clients_->AllSent());
    ASSERT_TRUE(GatewayHasReadAll(port_)) << "the requests were not all read";

    events_.Mark(TEvent::StopBegins);
    auto stopped = std::async(std::launch::async, [this] {
      const int status = gateway_->Stop();
      events_.Mark(TEvent::StopEnds);
      return status;
    });
    clients_->Come(newcomer);
    clients_->JoinAll();
    EXPECT_EQ(stopped.get(), 0) << gateway_->GatewayStderr();
    EXPECT_EQ(hung.Calls(), 1) << "a call was made while the first one hung";
    hung.Release();
    clients_->ExpectCells();
    clients_->ExpectClientCalls(hung.Calls() - 1);
    // The program has ended: what it held went with it.
    ExpectDescriptorsBounded();
  }

  TState state_ = kIdle;
  std::unique_ptr<TLiveGateway> gateway_;
  int port_ = 0;
  pid_t pid_ = 0;
  int descriptors_before_ = 0;
  THoldGate counted_;
  TEvents events_;
  std::unique_ptr<TDescriptorWatch> watch_;
  std::unique_ptr<TClients> clients_;
};

// A client of each kind comes, all at once, to a gateway that serves no one
// else.
TEST_F(EdgeTableTest, Idle) {
  Start(kIdle);
  CountCalls();
  ComeAll();
  clients_->JoinAll();
  clients_->ExpectCells();
  clients_->ExpectClientCalls(counted_.Comers());
  ExpectBackAndStop();
}

// Eight kept connections ask for the salary date again and again, each
// reading every answer, while the clients come and go.
TEST_F(EdgeTableTest, UnderLoad) {
  Start(kUnderLoad);
  CountCalls();
  TLoad load(8);
  load.Start(1 << 30, [port = port_] {
    thread_local std::unique_ptr<TTestConnection> connection;
    try {
      if (!connection) connection = Connect(port);
      connection->Send(SalaryDateRequest());
      const web::test::TRawResponse answer = connection->ReadResponse();
      // The gateway closes a connection after its 1,000th request.
      if (answer.Header("Connection") == "close") connection.reset();
      if (answer.Status != 200 || answer.Body != kSalaryDateBody) {
        throw std::runtime_error("not the salary date: " + answer.Head + " " + answer.Body);
      }
    } catch (const std::exception&) {
      connection.reset();
      throw;
    }
    return true;
  });
  const TTime give_up = Clock::now() + 10 * kPrompt;
  while (load.FewestServed() == 0 && load.Failures() == 0 && Clock::now() < give_up) {
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_GT(load.FewestServed(), 0) << load.FirstFailure();

  ComeAll();
  clients_->JoinAll();
  load.Stop();
  EXPECT_EQ(load.Failures(), 0) << load.FirstFailure();
  RecordProperty("load_served", load.Served());
  clients_->ExpectCells();
  clients_->ExpectClientCalls(counted_.Comers() - load.Served());
  ExpectBackAndStop();
}

// A first request's call hangs; the clients that stay come, and half a
// second later those that leave at once. Once every client that does not
// wait for the call is done, the call returns.
TEST_F(EdgeTableTest, OneCallHung) {
  Start(kOneCallHung);
  THungCall hung(*gateway_);
  ASSERT_TRUE(hung.Started());
  const TTime hang_began = Clock::now();
  for (const TKind& kind : kKinds) {
    if (!kind.Leaves) clients_->Come(kind);
  }
  ASSERT_TRUE(clients_->AllSent());
  ASSERT_TRUE(GatewayHasReadAll(port_));
  std::this_thread::sleep_until(hang_began + 500ms);
  for (const TKind& kind : kKinds) {
    if (kind.Leaves) clients_->Come(kind);
  }
  for (const TKind& kind : kKinds) {
    if (!WaitsForTheCall(kind.Gets[kOneCallHung])) clients_->Join(kind);
  }
  EXPECT_EQ(hung.Calls(), 1) << "a call was made while the first one hung";

  clients_->NoteHeld(port_);
  events_.Mark(TEvent::CallReturns);
  EXPECT_EQ(hung.Release(), 200);
  clients_->JoinAll();
  clients_->ExpectCells();
  clients_->ExpectClientCalls(hung.Calls() - 1);
  ExpectBackAndStop();
}

// A first request's call hangs, and 4,100 clients that never read send a
// request each: 4,095 wait behind the call (the gateway's 4,096 places, with
// the first), the rest are refused. The other clients come; then, for five
// seconds, 150 more that never read come each second while a newcomer asks
// every half second.
TEST_F(EdgeTableTest, Full) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  AllowDescriptors(files.rlim_max);
  Start(kFull);
  THungCall hung(*gateway_);
  ASSERT_TRUE(hung.Started());

  constexpr int kCrowd = 4100;
  std::vector<std::unique_ptr<TNeverReadsClient>> crowd;
  for (int i = 0; i < kCrowd; ++i) {
    crowd.push_back(std::make_unique<TNeverReadsClient>(port_));
    crowd.back()->Seen.PastTheLimit = i >= kMaxConnections - 1;
    crowd.back()->Seen.Label = "crowd " + std::to_string(i + 1);
  }
  // The last of them came past the limit: they are told so at once. The
  // gateway takes up the crowd before the others come.
  const TTime crowd_refused_by = Clock::now() + kPrompt;
  for (int i = kMaxConnections - 1; i < kCrowd; ++i) crowd[i]->Look(crowd_refused_by);
  ASSERT_TRUE(GatewayHasReadAll(port_));
  std::this_thread::sleep_for(kPrompt / 5);
  const TKind& never_reads = KindNamed("never-reads");
  for (const TKind& kind : kKinds) {
    if (&kind != &never_reads) clients_->Come(kind);
  }
  ASSERT_TRUE(clients_->AllSent());

  const TTime flood_began = Clock::now();
  for (int tenth = 1; tenth <= 50; ++tenth) {
    for (int i = 0; i < 15; ++i) {
      crowd.push_back(std::make_unique<TNeverReadsClient>(port_));
      crowd.back()->Seen.PastTheLimit = true;
    }
    std::this_thread::sleep_until(flood_began + tenth * 100ms);
  }
  events_.Mark(TEvent::FloodEnds);
  clients_->JoinAll();
  EXPECT_EQ(hung.Calls(), 1) << "a call was made while the first one hung";

  // Those that came past the limit are told so while the call still hangs,
  // those of the flood as the gateway takes them in; the others find their
  // answers once it has returned.
  const TTime refusals_due = Clock::now() + std::chrono::seconds(kReadTimeoutSec);
  for (size_t i = kCrowd; i < crowd.size(); ++i) crowd[i]->Look(refusals_due);
  RecordProperty("refusals_read_after_the_flood_ms",
                 static_cast<int>(Ms(Clock::now() - *events_.At(TEvent::FloodEnds))));
  events_.Mark(TEvent::CallReturns);
  EXPECT_EQ(hung.Release(), 200);
  const TTime answers_due = Clock::now() + std::chrono::seconds(kReadTimeoutSec);
  for (auto& client : crowd) {
    if (!client->Seen.PastTheLimit) client->Look(answers_due);
  }
  RecordProperty("answers_read_after_the_call_ms",
                 static_cast<int>(Ms(Clock::now() - *events_.At(TEvent::CallReturns))));
  TClientRun& crowd_run = clients_->RunOf(never_reads);
  for (auto& client : crowd) crowd_run.Add(client->Seen);
  clients_->ExpectCells();
  clients_->ExpectClientCalls(hung.Calls() - 1);
  crowd.clear();
  ExpectBackAndStop();
}

TEST_F(EdgeTableTest, Stopping) { StopWhileTheCallHangs(kStopping, {}); }

TEST_F(EdgeTableTest, StoppingWithOneWorker) {
  StopWhileTheCallHangs(kStoppingWithOneWorker, {"KAVET_HTTP_WORKERS=1"});
}

}  // namespace
}  // namespace kavet::e2e
