#pragma once
// A server call that hangs: the salary-date call of a first request waits at
// a gate until the test opens it, and that request holds the gateway's
// request lock meanwhile. Every later salary-date call passes the same gate
// (at once, once it is open), so the gate counts the calls the server got.

#include <atomic>
#include <exception>

#include "platform/dbx/dbx_server.h"
#include "tests/e2e/hold_gate.h"
#include "tests/e2e/live_gateway.h"
#include "tests/platform/web/test_connection.h"

namespace kavet::e2e {

class THungCall {
 public:
  explicit THungCall(TLiveGateway& Gateway) : held_(gate_) {
    Gateway.Simulator().SetMethod(kSalaryDate, [this](dbx::TServerCall& Call) {
      gate_.Pass();
      Call.Out(0).SetDateTime(45382.0);
    });
    held_.Start([this, port = Gateway.Port()] {
      try {
        // It waits as long as the test holds the call.
        auto connection = web::test::TTestConnection::Plain(port, 120);
        connection->Send(SalaryDateRequest());
        status_ = connection->ReadResponse().Status;
      } catch (const std::exception&) {
        // No answer: the status stays 0.
      }
    });
  }
  // Whether the first request's call has reached the gate.
  bool Started() { return gate_.WaitForComers(1); }
  // Lets the call return; the held client's status then.
  int Release() {
    held_.OpenAndJoin();
    return status_;
  }
  // The salary-date calls the server got, the hung one included.
  int Calls() { return gate_.Comers(); }

 private:
  THoldGate gate_;
  std::atomic<int> status_{0};
  THeldClients held_;
};

}  // namespace kavet::e2e
