// The client and server ends over real loopback sockets.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <thread>

#include "platform/dbx/callback_channel.h"
#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/dbx_server.h"
#include "platform/dbx/pc1_filter.h"
#include "platform/dbx/sql_connection.h"
#include "platform/json/json_parser.h"

namespace {

using namespace std::chrono_literals;

// Runs client connections, commands and callback channels against a real server in the same
// process, over loopback sockets. TTestServer offers methods that echo, fail, report the session
// id or block on a TGate; SetParams points a connection at its port and Command prepares a call to
// one of the methods. TRelay can be put between the two ends to record or spoil the bytes. Many
// tests depend on timing between threads, so they wait for a known state, with a time limit,
// before they act or check.
constexpr const char* kEcho = "TTestMethods.Echo";

// Releases a blocked server method.
struct TGate {
  // Guards both flags. The two waits share one condition variable, so each change wakes all
  // waiters and each waiter checks its own flag.
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool open = false;

  // Called from inside a server method: it reports that the call has arrived, then waits for Open.
  // After ten seconds it returns anyway, so a test that never opens the gate cannot hang for good.
  void Enter() {
    std::unique_lock lock(mutex);
    entered = true;
    changed.notify_all();
    changed.wait_for(lock, 10s, [&] { return open; });
  }
  // Lets a test go on once a call is really inside the server method. It also returns after ten
  // seconds without reporting a failure, so the checks that follow must show it.
  void WaitEntered() {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, 10s, [&] { return entered; });
  }
  // The gate stays open from here on, so later calls of Enter pass straight through.
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

class TTestServer {
 public:
  explicit TTestServer(std::vector<std::string> filters = {}) {
    // The registry belongs to the process, not to this server, so client connections in the same
    // test find the filter under this name too.
    dbx::TTransportFilterFactory::RegisterFilter<dbx::TPC1DynamicKeyFilter>("PC1DynamicKey");
    dbx::TServerOptions options;
    options.Filters = std::move(filters);
    server_ = std::make_unique<dbx::TDBXServer>(options);
    // Every parameter comes back at the position after all of them.
    server_->RegisterMethod(kEcho, [](dbx::TServerCall& call) {
      // The count is taken before the first output is written, so the output positions stay fixed.
      // With two inputs, In(0) goes to position 2 and In(1) to position 3.
      std::size_t count = call.ParameterCount();
      for (std::size_t i = 0; i < count; ++i) {
        call.Out(count + i) = call.In(i);
      }
    });
    server_->RegisterMethod("TTestMethods.Fail", [](dbx::TServerCall&) {
      // The marker signs and the Cyrillic text let a test check that the message arrives
      // unchanged.
      throw rtl::Exception("Line one ###VALIDATE###Не е разрешено###VALIDATE### tail");
    });
    server_->RegisterMethod("TTestMethods.GetChannelId", [](dbx::TServerCall& call) {
      call.Out(0).SetInt32(static_cast<std::int32_t>(call.Session().Id()));
    });
    server_->RegisterMethod("TTestMethods.Block", [this](dbx::TServerCall& call) {
      gate_.Enter();
      call.Out(0).SetBoolean(true);
    });
    server_->Start();
  }
  // The gate is opened first, so that Stop does not meet a method still waiting in Enter.
  ~TTestServer() {
    gate_.Open();
    server_->Stop();
  }

  dbx::TDBXServer& Server() { return *server_; }
  std::uint16_t Port() const { return server_->Port(); }
  TGate& Gate() { return gate_; }

 private:
  // Declared before server_ and therefore destroyed after it, because the Block method reaches the
  // gate through the captured this pointer.
  TGate gate_;
  std::unique_ptr<dbx::TDBXServer> server_;
};

// Clears the old values first, so one connection object can be pointed at another server between
// two opens. A test that needs a wrong or different value sets it after this call.
void SetParams(dbx::TSQLConnection& connection, std::uint16_t port, int timeout_ms = 5000) {
  dbx::TParamList& params = connection.Params();
  params.Clear();
  params.SetValue("DatasnapContext", "datasnap/");
  params.SetValue("ConnectTimeout", std::to_string(timeout_ms));
  params.SetValue("HostName", "127.0.0.1");
  params.SetValue("CommunicationProtocol", "tcp/ip");
  params.SetValue("Port", std::to_string(port));
}

// The type and text must be set before Prepare, which refuses bad ones. The connection must be
// open already, because CreateCommand throws on a closed one.
std::unique_ptr<dbx::TDBXCommand> Command(dbx::TSQLConnection& connection,
                                          const std::string& text) {
  auto command = connection.CreateCommand();
  command->SetCommandType(dbx::kServerMethodCommandType);
  command->SetText(text);
  command->Prepare();
  return command;
}

// Address and port are stored in network byte order. Binding to port 0 lets the system choose a
// free port, which getsockname then reports.
sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Polls every 2 ms for up to five seconds. The condition is tested before the clock, so it runs at
// least once, and a state that is already right returns without sleeping.
bool Eventually(const std::function<bool()>& condition) {
  for (auto end = std::chrono::steady_clock::now() + 5s; !condition();
       std::this_thread::sleep_for(2ms)) {
    if (std::chrono::steady_clock::now() > end) {
      return false;
    }
  }
  return true;
}

// A port where nothing listens.
std::uint16_t FreePort() {
  // The socket is bound to get a port number but never listens, and it is closed before the number
  // is returned, so a connect to that port is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST(ConnectionTest, OpenCloseAndTheirEvents) {
  TTestServer server;
  dbx::TSQLConnection connection;
  SetParams(connection, server.Port());
  std::vector<std::string> events;
  std::int32_t channel = -1;
  connection.SetAfterConnect([&](dbx::TSQLConnection& sender) {
    events.push_back("connect");
    // Set-up calls run inside the open, as the application's own do.
    auto command = Command(sender, "TTestMethods.GetChannelId");
    command->ExecuteUpdate();
    // The method takes no input, so its only output is at position 0.
    channel = command->Parameters()[0].Value().GetInt32();
  });
  connection.SetAfterDisconnect([&](dbx::TSQLConnection&) { events.push_back("disconnect"); });

  EXPECT_FALSE(connection.Connected());
  connection.Open();
  EXPECT_TRUE(connection.Connected());
  // Both ends must know the session by the same id: one value came back through a server method,
  // the other is what the client holds.
  EXPECT_EQ(channel, static_cast<std::int32_t>(connection.SessionId()));
  EXPECT_GT(channel, 0);
  connection.Close();
  EXPECT_FALSE(connection.Connected());
  connection.Close();  // a second close changes nothing
  EXPECT_EQ(events, (std::vector<std::string>{"connect", "disconnect"}));
  EXPECT_THROW(connection.CreateCommand(), dbx::EDBXConnectionClosed);

  // A command that outlives its connection fails cleanly.
  connection.Open();
  auto command = Command(connection, kEcho);
  connection.Close();
  EXPECT_THROW(command->ExecuteUpdate(), dbx::EDBXConnectionClosed);
}

TEST(ConnectionTest, EveryParameterTypeTravelsBothWays) {
  TTestServer server({"PC1DynamicKey"});
  dbx::TSQLConnection connection;
  SetParams(connection, server.Port());
  connection.Open();
  auto command = Command(connection, kEcho);
  auto& p = command->Parameters();
  std::string big(61440, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) {
    // Since 31 is odd, each run of 256 bytes holds every byte value once, zero included. Index 9,
    // for example, gives 279, which is stored as 23. Text handling that stops at a zero or changes
    // high bytes would show up.
    big[i] = static_cast<char>(i * 31);
  }
  p[0].Value().SetInt32(-5);
  // The magnitude is 2 to the 53rd plus 1, which a double cannot hold, so a detour through
  // floating point would change the value.
  p[1].Value().SetInt64(-9007199254740993LL);
  p[2].Value().SetUInt16(65535);
  p[3].Value().SetUInt8(255);
  p[4].Value().SetBoolean(true);
  p[5].Value().SetDouble(3.25);
  p[6].Value().SetDateTime(45000.999988426);
  p[7].Value().SetString("Кирилица и \"кавички\"");
  // An empty stream is not null: it has to come back as a stream object of size 0, unlike the null
  // set at position 11.
  p[8].Value().SetStream(std::string_view());
  p[9].Value().SetStream(big);
  p[10].Value().SetJSONValue(json::Parse(R"({"type":"X.T","id":1,"fields":{"FA":[1,2]}})"));
  p[11].Value().SetNull();
  const std::size_t n = 12;
  command->ExecuteUpdate();
  // Twelve inputs are followed by their twelve echoes, so the value from position 0 is read at 12
  // and the null from position 11 at 23. The assertion stops the test before it indexes outputs
  // that did not arrive.
  ASSERT_EQ(p.Count(), 2 * n);
  EXPECT_EQ(p[n + 0].Value().GetInt32(), -5);
  EXPECT_EQ(p[n + 1].Value().GetInt64(), -9007199254740993LL);
  EXPECT_EQ(p[n + 2].Value().GetUInt16(), 65535);
  EXPECT_EQ(p[n + 3].Value().GetUInt8(), 255);
  EXPECT_TRUE(p[n + 4].Value().GetBoolean());
  EXPECT_EQ(p[n + 5].Value().GetDouble(), 3.25);
  EXPECT_EQ(p[n + 6].Value().GetDateTime(), 45000.999988426);
  EXPECT_EQ(p[n + 7].Value().GetString(), "Кирилица и \"кавички\"");
  ASSERT_NE(p[n + 8].Value().GetStream(), nullptr);
  EXPECT_EQ(p[n + 8].Value().GetStream()->Size(), 0u);
  dbx::TDBXStream* stream = p[n + 9].Value().GetStream();
  ASSERT_NE(stream, nullptr);
  // Read as a caller copies it: in chunks of 61440, until a short read.
  std::string copied(61440, '\0');
  // The payload is exactly one chunk long. The first read therefore fills the buffer, and only the
  // second one, returning 0, tells a copying loop that it is done.
  EXPECT_EQ(stream->Read(copied.data(), 61440), 61440u);
  EXPECT_EQ(stream->Read(copied.data(), 61440), 0u);
  EXPECT_EQ(std::string(stream->Bytes().begin(), stream->Bytes().end()), big);
  EXPECT_EQ(p[n + 10].Value().GetJSONValue()->ToString(),
            R"({"type":"X.T","id":1,"fields":{"FA":[1,2]}})");
  EXPECT_TRUE(p[n + 11].Value().IsNull());
  EXPECT_EQ(p[n + 11].Value().GetJSONValue(), nullptr);
}

TEST(ConnectionTest, ServerErrorArrivesAsItsTextAndTheConnectionStays) {
  TTestServer server;
  dbx::TSQLConnection connection;
  SetParams(connection, server.Port());
  connection.Open();
  try {
    Command(connection, "TTestMethods.Fail")->ExecuteUpdate();
    ADD_FAILURE() << "no error";
  } catch (const dbx::TDBXError& e) {
    EXPECT_EQ(e.Message(), "Line one ###VALIDATE###Не е разрешено###VALIDATE### tail");
  }
  try {
    Command(connection, "TTestMethods.Missing")->ExecuteUpdate();
    ADD_FAILURE() << "no error";
  } catch (const dbx::TDBXError& e) {
    EXPECT_EQ(e.Message(), "Server method \"TTestMethods.Missing\" not found");
  }
  EXPECT_TRUE(connection.Connected());
  // Two calls have failed by now. A correct echo shows that the next answer still belongs to the
  // next request on this connection.
  auto echo = Command(connection, kEcho);
  echo->Parameters()[0].Value().SetInt32(1);
  echo->ExecuteUpdate();
  EXPECT_EQ(echo->Parameters()[1].Value().GetInt32(), 1);
}

TEST(ConnectionTest, CommandChecksAndFreeOnExecute) {
  TTestServer server;
  dbx::TSQLConnection connection;
  SetParams(connection, server.Port());
  connection.Open();
  auto command = connection.CreateCommand();
  command->SetText("NoMethod");
  EXPECT_THROW(command->Prepare(), dbx::TDBXError);
  command->SetText(kEcho);
  // The text is valid now, so the command type is the only reason left for Prepare to throw.
  command->SetCommandType("Dbx.SQL");
  EXPECT_THROW(command->Prepare(), dbx::TDBXError);
  command->SetCommandType(dbx::kServerMethodCommandType);

  // Counts its living instances in the test's own variable, so the test can see the moment at
  // which the command destroys what it was given.
  struct TTracked {
    explicit TTracked(int& alive) : alive_(alive) { ++alive_; }
    ~TTracked() { --alive_; }
    int& alive_;
  };
  int alive = 0;
  // The command takes ownership here but does not free the object yet, as the count of 1 shows.
  command->FreeOnExecute(std::make_unique<TTracked>(alive));
  EXPECT_EQ(alive, 1);
  command->ExecuteUpdate();  // frees what the previous execution left
  EXPECT_EQ(alive, 0);
  command->FreeOnExecute(std::make_unique<TTracked>(alive));
  command.reset();  // and so does closing
  EXPECT_EQ(alive, 0);
}

TEST(ConnectionTest, ConcurrentCallersGetTheirOwnAnswers) {
  TTestServer server;
  dbx::TSQLConnection connection;
  SetParams(connection, server.Port());
  connection.Open();
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  // Four threads share one connection, each with a command of its own. The values t * 1000 + i
  // never repeat between threads (thread 3 sends 3007 in its eighth round), so an answer handed to
  // the wrong caller is noticed.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      auto command = Command(connection, kEcho);
      for (int i = 0; i < 50; ++i) {
        // Drops the previous answer at position 1, so each round again has one input and finds its
        // echo at position 1.
        command->Parameters().Clear();
        command->Parameters()[0].Value().SetInt32(t * 1000 + i);
        command->ExecuteUpdate();
        if (command->Parameters()[1].Value().GetInt32() != t * 1000 + i) {
          ++wrong;
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ConnectionTest, RefusedConnectionFailsFastAndClearly) {
  std::uint16_t port = FreePort();
  dbx::TSQLConnection connection;
  SetParams(connection, port);
  auto start = std::chrono::steady_clock::now();
  try {
    connection.Open();
    ADD_FAILURE() << "no error";
  } catch (const dbx::EDBXConnectError& e) {
    EXPECT_EQ(e.Message(),
              "Unable to connect to 127.0.0.1:" + std::to_string(port) + ": Connection refused");
  }
  // A refusal must be reported at once, without using up the five seconds of the connect timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_FALSE(connection.Connected());
}

TEST(ConnectionTest, BadParametersAreRefusedBeforeConnecting) {
  const std::pair<const char*, const char*> cases[] = {{"Port", "0"},
                                                       {"Port", "http"},
                                                       {"CommunicationProtocol", "http"},
                                                       {"ConnectTimeout", "soon"},
                                                       {"HostName", ""}};
  for (auto [name, value] : cases) {
    dbx::TSQLConnection connection;
    // All settings start out valid and then exactly one is replaced, so the error can be put down
    // to that entry. A fresh connection for each case keeps them independent.
    SetParams(connection, 211);
    connection.Params().SetValue(name, value);
    EXPECT_THROW(connection.Open(), dbx::EDBXConnectError) << name << "=" << value;
  }
}

TEST(ConnectionTest, ConnectTimeoutBoundsHandshakeAndSetUp) {
  // A listener that accepts and never answers.
  dbx::TDBXListener silent("127.0.0.1", 0);
  std::unique_ptr<dbx::TDBXServerSession> held;
  // The accepted session is kept in held, so its socket stays open while the client waits. If it
  // were dropped, the client would see a closed connection instead of a timeout.
  std::thread acceptor([&] { held = silent.Accept(dbx::DeadlineIn(5s)); });
  dbx::TSQLConnection connection;
  SetParams(connection, silent.Port(), 300);
  auto start = std::chrono::steady_clock::now();
  try {
    connection.Open();
    ADD_FAILURE() << "no error";
  } catch (const dbx::EDBXConnectError& e) {
    EXPECT_NE(e.Message().find("Timed out"), std::string::npos) << e.Message();
  }
  // The timeout is 300 ms; the wider limit leaves room for a slow machine and still shows that the
  // open did not wait much longer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  acceptor.join();

  // A set-up call that the server does not answer in time fails the open.
  TTestServer server;
  SetParams(connection, server.Port(), 300);
  // Block waits in the gate, which nothing opens before the server object is destroyed, so the
  // call made inside the open runs into the 300 ms limit.
  connection.SetAfterConnect(
      [](dbx::TSQLConnection& sender) { Command(sender, "TTestMethods.Block")->ExecuteUpdate(); });
  start = std::chrono::steady_clock::now();
  EXPECT_THROW(connection.Open(), dbx::EDBXTimeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_FALSE(connection.Connected());
}

TEST(ConnectionTest, CloseFromAnotherThreadEndsABlockedCall) {
  TTestServer server;
  dbx::TSQLConnection connection;
  SetParams(connection, server.Port());
  std::atomic<int> disconnects{0};
  connection.SetAfterDisconnect([&](dbx::TSQLConnection&) { ++disconnects; });
  connection.Open();
  // The outcome is turned into text on the calling thread, so the main thread can compare it. A
  // call that got an answer would give "returned" and fail the comparison.
  auto call = std::async(std::launch::async, [&] {
    try {
      Command(connection, "TTestMethods.Block")->ExecuteUpdate();
      return std::string("returned");
    } catch (const dbx::EDBXConnectionClosed& e) {
      return e.Message();
    }
  });
  // Waiting until the server method has been entered makes sure that Close meets a call already
  // waiting for its answer, not one that has yet to be sent.
  server.Gate().WaitEntered();
  auto start = std::chrono::steady_clock::now();
  connection.Close();
  // The gate is still shut, so within two seconds only the close can have ended the call. The
  // assertion also keeps the test from blocking in get.
  ASSERT_EQ(call.wait_for(2s), std::future_status::ready);
  EXPECT_EQ(call.get(), "The connection was closed while the call ran");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_FALSE(connection.Connected());
  EXPECT_EQ(disconnects, 1);
}

TEST(ConnectionTest, LostTransportDuringACallRunsAfterDisconnect) {
  TTestServer server;
  // Outlives the connection: closing it on destruction runs the handler again.
  std::atomic<int> disconnects{0};
  dbx::TSQLConnection connection;
  SetParams(connection, server.Port());
  connection.SetAfterDisconnect([&](dbx::TSQLConnection& sender) {
    ++disconnects;
    sender.Close();  // a handler may close the component
  });
  connection.Open();
  auto command = Command(connection, kEcho);
  // The command was prepared while the session still lived, so it is ExecuteUpdate itself that
  // meets the loss.
  server.Server().DropAllSessions();
  EXPECT_THROW(command->ExecuteUpdate(), dbx::EDBXConnectionClosed);
  EXPECT_FALSE(connection.Connected());
  // The handler's own Close ran on a connection that was already going down, and it did not call
  // the handler a second time.
  EXPECT_EQ(disconnects, 1);
  // And it can be opened again.
  connection.Open();
  EXPECT_TRUE(connection.Connected());
}

// ------------------------------------------------------- a relay on the wire

// Forwards one connection to the server and keeps what passes each way. It
// can also spoil what the server sends after a given number of frames.
class TRelay {
 public:
  // With the default of -1 the relay passes everything on unchanged; 0 would spoil the server's
  // very first byte. The constructor listens before it starts the thread, so a client can connect
  // as soon as the object exists, even if accept has not been reached.
  TRelay(std::uint16_t target, int spoil_after_frames = -1)
      : target_(target), spoil_after_(spoil_after_frames) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(listen_, 1);
    socklen_t length = sizeof(address);
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  // Shutting down the sockets wakes the blocked accept and recv calls, without which the join
  // would wait for the peers to close. The two connection descriptors are closed only after the
  // join, so that the pumps do not go on using numbers the system may have given out again.
  ~TRelay() {
    ::shutdown(listen_, SHUT_RDWR);
    ::close(listen_);
    for (int fd : {client_, server_}) {
      if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }
    thread_.join();
    for (int fd : {client_, server_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  std::uint16_t Port() const { return port_; }
  // Returns a copy made under the lock, because the upstream pump may still be appending.
  std::string ToServer() {
    std::lock_guard lock(mutex_);
    return to_server_;
  }

 private:
  // Serves a single connection. One direction gets a thread of its own and the other runs here.
  // This method returns only after both have ended, so the destructor's one join covers them both.
  void Run() {
    client_ = ::accept(listen_, nullptr, nullptr);
    // Accept fails when the relay is destroyed before a client came. client_ is then negative,
    // which the destructor skips.
    if (client_ < 0) return;
    server_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(target_);
    if (::connect(server_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return;
    std::thread up([this] { Pump(client_, server_, true); });
    Pump(server_, client_, false);
    up.join();
  }
  // Copies bytes one way until the sender ends or an error occurs. Shutting down only the write
  // side then passes the end of the stream on, while the other direction can still finish.
  void Pump(int from, int to, bool upstream) {
    char buffer[4096];
    dbx::TFrameDecoder frames;
    // Counts the complete frames passed downstream; the decoder is used only to find where they
    // end.
    int seen = 0;
    while (true) {
      ssize_t n = ::recv(from, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      if (upstream) {
        std::lock_guard lock(mutex_);
        to_server_.append(buffer, static_cast<std::size_t>(n));
      } else if (spoil_after_ >= 0) {
        // Bytes are fed one at a time because a single recv may hold the end of one frame and the
        // start of the next. With a limit of 2, the byte that completes the second frame still
        // passes, and the one after it is the first to become 'Z'.
        for (ssize_t i = 0; i < n; ++i) {
          if (seen >= spoil_after_) {
            buffer[i] = 'Z';
            continue;
          }
          frames.Feed(reinterpret_cast<std::uint8_t*>(buffer + i), 1);
          if (frames.Next()) ++seen;
        }
      }
      // MSG_NOSIGNAL makes a write to a closed peer return an error, where SIGPIPE would end the
      // whole test process.
      if (::send(to, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) break;
    }
    ::shutdown(to, SHUT_WR);
  }

  std::uint16_t target_;
  int spoil_after_;
  // A descriptor of -1 means not opened, which the destructor checks before it shuts down or
  // closes a connection.
  int listen_ = -1;
  int client_ = -1;
  int server_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  // Guards to_server_, which a pump thread writes and the test reads.
  std::mutex mutex_;
  std::string to_server_;
};

// Makes one complete echo call through the given port. The comparison shows that the relay, and a
// filter if there is one, leaves the call working.
void CallThroughRelay(std::uint16_t port, const std::string& payload) {
  dbx::TSQLConnection connection;
  SetParams(connection, port);
  connection.Open();
  auto command = Command(connection, kEcho);
  command->Parameters()[0].Value().SetString(payload);
  command->ExecuteUpdate();
  EXPECT_EQ(command->Parameters()[1].Value().GetString(), payload);
  connection.Close();
}

TEST(ConnectionTest, FilterMakesTrafficUnreadableWhileCallsWork) {
  const std::string payload = "payroll-secret-4711";
  {
    // The run without a filter is the control: it shows that the search finds the payload and the
    // method name when they travel in the open, so not finding them below means something.
    TTestServer plain;
    TRelay relay(plain.Port());
    CallThroughRelay(relay.Port(), payload);
    std::string wire = relay.ToServer();
    EXPECT_NE(wire.find(payload), std::string::npos) << "the capture works";
    EXPECT_NE(wire.find(kEcho), std::string::npos);
  }
  TTestServer filtered({"PC1DynamicKey"});
  TRelay relay(filtered.Port());
  CallThroughRelay(relay.Port(), payload);
  std::string wire = relay.ToServer();
  // Keeps the two searches below from passing merely because little or nothing was captured.
  EXPECT_GT(wire.size(), 200u);
  EXPECT_EQ(wire.find(payload), std::string::npos);
  EXPECT_EQ(wire.find(kEcho), std::string::npos);
  // The handshake is readable; its filter parameters are sealed.
  EXPECT_NE(wire.find("PC1DynamicKey"), std::string::npos);
  EXPECT_NE(wire.find("\"Key\":\""), std::string::npos);
}

TEST(ConnectionTest, UnknownFilterAndMalformedFramesCloseCleanly) {
  dbx::TTransportFilterFactory::RegisterFilter<dbx::TPC1DynamicKeyFilter>("PC1DynamicKey");
  {
    // The server asks for a filter this process does not have.
    TTestServer server({"NoSuchFilter"});
    dbx::TSQLConnection connection;
    SetParams(connection, server.Port());
    try {
      connection.Open();
      ADD_FAILURE() << "no error";
    } catch (const dbx::EDBXConnectError& e) {
      EXPECT_EQ(
          e.Message(),
          "The server asks for the transport filter \"NoSuchFilter\", which is not registered");
    }
  }
  // The server's frames turn to garbage after Welcome and Ready.
  TTestServer server;
  // The first two frames pass whole, so Open succeeds. The next answer starts with 'Z' and fails
  // the check of the frame's magic.
  TRelay relay(server.Port(), 2);
  dbx::TSQLConnection connection;
  SetParams(connection, relay.Port());
  std::atomic<int> disconnects{0};
  connection.SetAfterDisconnect([&](dbx::TSQLConnection&) { ++disconnects; });
  connection.Open();
  try {
    Command(connection, kEcho)->ExecuteUpdate();
    ADD_FAILURE() << "no error";
  } catch (const dbx::EDBXProtocolError& e) {
    EXPECT_EQ(e.Message(), "Malformed frame: bad magic (not a frame of this protocol)");
  }
  // After a malformed frame the position in the stream is lost, so the connection is closed and
  // its handler runs once, as for a lost transport.
  EXPECT_FALSE(connection.Connected());
  EXPECT_EQ(disconnects, 1);
}

TEST(ServerTest, RefusesClientsOfAnotherContextOrGarbage) {
  TTestServer server;
  dbx::TSQLConnection connection;
  SetParams(connection, server.Port());
  // Everything else is valid, so the refusal comes from the context alone.
  connection.Params().SetValue("DatasnapContext", "other/");
  try {
    connection.Open();
    ADD_FAILURE() << "no error";
  } catch (const dbx::EDBXConnectError& e) {
    EXPECT_EQ(e.Message(), "The server refused the connection: Unknown context \"other/\"");
  }
  // Raw garbage: the server answers with an error and closes; it keeps serving.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(server.Port());
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // The array ends with a zero that is not part of the request, which is why one byte fewer than
  // its size is sent.
  const char garbage[] = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
  ::send(fd, garbage, sizeof(garbage) - 1, MSG_NOSIGNAL);
  dbx::TFrameChannel channel(fd);
  // The answer is read with the ordinary frame decoder: even a client that does not speak the
  // protocol gets a well-formed Error frame before the server closes.
  dbx::TFrame answer = channel.Receive(dbx::DeadlineIn(2s));
  EXPECT_EQ(answer.Kind, dbx::TFrameKind::Error);
  EXPECT_EQ(answer.Header.At("message").AsString(),
            "Malformed frame: bad magic (not a frame of this protocol)");
  EXPECT_THROW(channel.Receive(dbx::DeadlineIn(2s)), dbx::EDBXConnectionClosed);

  SetParams(connection, server.Port());
  connection.Open();
  EXPECT_TRUE(connection.Connected());
}

// ------------------------------------------------------- callback channel

class TRecordingCallback : public dbx::TDBXCallback {
 public:
  // Records each argument as JSON text and answers true. The argument "fail" throws before
  // anything is recorded, and the message of that exception is what the notifying side receives.
  json::Value Execute(const json::Value& arg) override {
    std::lock_guard lock(mutex);
    if (arg.IsString() && arg.AsString() == "fail") {
      throw rtl::Exception("callback refused");
    }
    args.push_back(arg.ToString());
    return json::Value(true);
  }
  // The test holds this lock while it reads args, since Execute may run on another thread.
  std::mutex mutex;
  std::vector<std::string> args;
};

void SetUpChannel(dbx::TDSClientCallbackChannelManager& manager, std::uint16_t port) {
  manager.CommunicationProtocol = "tcp/ip";
  manager.DSHostname = "127.0.0.1";
  manager.DSPort = std::to_string(port);
  manager.ChannelName = "Notifications";
  manager.ManagerId = "CB0000002A";
  manager.UserName = "42";
}

TEST(CallbackChannelTest, NotificationsReachTheCallbackAndAnswersReturn) {
  TTestServer server({"PC1DynamicKey"});
  dbx::TDSClientCallbackChannelManager manager;
  SetUpChannel(manager, server.Port());
  std::vector<dbx::TCallbackChannelEventType> events;
  manager.SetOnChannelStateChange(
      [&](const dbx::TCallbackChannelEvent& event) { events.push_back(event.EventType); });
  auto callback = std::make_shared<TRecordingCallback>();
  EXPECT_FALSE(manager.IsConnected());
  manager.RegisterCallback("CB0000002A", callback);
  EXPECT_TRUE(manager.IsConnected());
  // The server may learn of the callback a little after RegisterCallback returns, and Notify
  // throws for an id it does not know, so the test waits first.
  ASSERT_TRUE(server.Server().WaitForCallback("CB0000002A", 2s));

  EXPECT_TRUE(
      server.Server().Notify("CB0000002A", json::Parse(R"({"event":"saved","id":7})")).IsTrue());
  EXPECT_TRUE(server.Server().Notify("CB0000002A", json::Value("second")).IsTrue());
  try {
    server.Server().Notify("CB0000002A", json::Value("fail"));
    ADD_FAILURE() << "no error";
  } catch (const dbx::TDBXError& e) {
    EXPECT_EQ(e.Message(), "callback refused");
  }
  EXPECT_THROW(server.Server().Notify("Nobody", json::Value(1)), dbx::TDBXError);
  {
    std::lock_guard lock(callback->mutex);
    // Only the two accepted arguments are here, as JSON text, so the plain string appears with its
    // quotes.
    EXPECT_EQ(callback->args,
              (std::vector<std::string>{R"({"event":"saved","id":7})", R"("second")"}));
  }
  EXPECT_TRUE(manager.UnregisterCallback("CB0000002A"));
  EXPECT_FALSE(manager.UnregisterCallback("CB0000002A"));
  // The failed second removal added no event, and neither did the notifications.
  EXPECT_EQ(events, (std::vector<dbx::TCallbackChannelEventType>{
                        dbx::TCallbackChannelEventType::CallbackAdded,
                        dbx::TCallbackChannelEventType::CallbackRemoved}));
}

TEST(CallbackChannelTest, ServerClosingTheTunnelIsSeenAndClosesTheConnection) {
  TTestServer server;
  dbx::TSQLConnection connection;
  SetParams(connection, server.Port());
  connection.Open();
  dbx::TDSClientCallbackChannelManager manager;
  SetUpChannel(manager, server.Port());
  // Carries the event from the thread that runs the handler to the test. It is set last in the
  // handler, so both closes are over once the future is ready and the two connection checks below
  // need no waiting.
  std::promise<dbx::TCallbackChannelEvent> closed;
  manager.SetOnChannelStateChange([&](const dbx::TCallbackChannelEvent& event) {
    if (event.EventType == dbx::TCallbackChannelEventType::TunnelClosedByServer) {
      // As the application does: close its side, then the command connection.
      manager.CloseClientChannel();
      connection.Close();
      closed.set_value(event);
    }
  });
  manager.RegisterCallback("CB0000002A", std::make_shared<TRecordingCallback>());
  ASSERT_TRUE(server.Server().WaitForCallback("CB0000002A", 2s));
  EXPECT_TRUE(server.Server().CloseTunnel("CB0000002A", "server shutting down"));
  auto future = closed.get_future();
  ASSERT_EQ(future.wait_for(2s), std::future_status::ready);
  EXPECT_EQ(future.get().Reason, "server shutting down");
  EXPECT_FALSE(manager.IsConnected());
  EXPECT_FALSE(connection.Connected());
  // The server forgets the tunnel once its session thread has seen the close,
  // which may come a moment after the client's event.
  bool forgotten = false;
  for (auto deadline = std::chrono::steady_clock::now() + 2s;
       !forgotten && std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(5ms)) {
    // CloseTunnel returns false once the id is unknown, so its result serves as the test for
    // forgetting.
    forgotten = !server.Server().CloseTunnel("CB0000002A");
  }
  EXPECT_TRUE(forgotten);

  // Registering again opens a new tunnel.
  manager.SetOnChannelStateChange(nullptr);
  manager.RegisterCallback("CB0000002B", std::make_shared<TRecordingCallback>());
  EXPECT_TRUE(manager.IsConnected());
  EXPECT_TRUE(server.Server().WaitForCallback("CB0000002B", 2s));
}

// The reader's thread object is joined, replaced and left from the reader
// itself and from the application's threads at once; run under
// ThreadSanitizer this shows any unguarded use.
TEST(CallbackChannelTest, TunnelClosedFromBothEndsAtOnceIsClean) {
  TTestServer server;
  dbx::TDSClientCallbackChannelManager manager;
  SetUpChannel(manager, server.Port());
  std::atomic<int> closed_by_server{0};
  manager.SetOnChannelStateChange([&](const dbx::TCallbackChannelEvent& event) {
    if (event.EventType == dbx::TCallbackChannelEventType::TunnelClosedByServer) {
      ++closed_by_server;
      manager.CloseClientChannel();  // as the application does, on the reader
    }
  });
  for (int round = 0; round < 20; ++round) {
    // A new id for each round means that the wait cannot be satisfied by a tunnel left over from
    // the round before.
    const std::string id = "CB" + std::to_string(round);
    manager.RegisterCallback(id, std::make_shared<TRecordingCallback>());
    ASSERT_TRUE(server.Server().WaitForCallback(id, 2s)) << round;
    std::thread server_side([&] { server.Server().CloseTunnel(id, "round over"); });
    // In even rounds this thread closes the channel while the server closes it too; in odd rounds
    // the close is left to the handler on the reader. Both paths get ten rounds.
    if (round % 2 == 0) {
      manager.CloseClientChannel();
    }
    server_side.join();
    // The joined thread has only sent the server's close. The client may still be working on it,
    // so the state is polled.
    ASSERT_TRUE(Eventually([&] { return !manager.IsConnected(); })) << round;
  }
  // At least one close must have been reported as coming from the server, or the handler's path
  // was not tested at all.
  EXPECT_GT(closed_by_server.load(), 0);
}

// An owner clears its handler before it goes: a call of the handler that is
// running on the reader must be over when the clearing returns.
TEST(CallbackChannelTest, ClearingTheHandlerWaitsForItsRunningCall) {
  TTestServer server;
  auto manager = std::make_unique<dbx::TDSClientCallbackChannelManager>();
  SetUpChannel(*manager, server.Port());
  // If clearing returned too early, owner_gone would become true during the handler's 300 ms
  // sleep. The handler would then read it on waking and set ran_after_owner.
  std::atomic<bool> entered{false};
  std::atomic<bool> owner_gone{false};
  std::atomic<bool> ran_after_owner{false};
  manager->SetOnChannelStateChange([&](const dbx::TCallbackChannelEvent& event) {
    if (event.EventType == dbx::TCallbackChannelEventType::TunnelClosedByServer) {
      entered = true;
      std::this_thread::sleep_for(300ms);
      ran_after_owner = owner_gone.load();
    }
  });
  manager->RegisterCallback("CB1", std::make_shared<TRecordingCallback>());
  ASSERT_TRUE(server.Server().WaitForCallback("CB1", 2s));
  server.Server().CloseTunnel("CB1", "bye");
  // The handler must already be inside its sleep when it is cleared; otherwise there would be no
  // running call to wait for.
  ASSERT_TRUE(Eventually([&] { return entered.load(); }));
  manager->SetOnChannelStateChange(nullptr);
  owner_gone = true;
  manager.reset();
  EXPECT_FALSE(ran_after_owner.load()) << "the handler ran on after its owner cleared it";
}

TEST(CallbackChannelTest, UnreachableServerFailsRegistration) {
  dbx::TDSClientCallbackChannelManager manager;
  SetUpChannel(manager, FreePort());
  EXPECT_THROW(manager.RegisterCallback("CB1", std::make_shared<TRecordingCallback>()),
               dbx::EDBXConnectError);
  EXPECT_FALSE(manager.IsConnected());
  // A registration that fails must leave no id behind, or the manager would list a callback that
  // the server never heard of.
  EXPECT_TRUE(manager.RegisteredCallbackIds().empty());
  manager.UnregisterAllCallbacks();  // nothing to do, and no harm
}

}  // namespace
