#pragma once
// A request that may take its time: one GET on a connection of its own that
// waits for the whole answer up to a limit well past the gateway's own
// limits, and says how long the answer took.

#include <chrono>
#include <string>

#include "tests/platform/web/test_connection.h"

namespace kavet::e2e {

struct TTimedAnswer {
  web::test::TRawResponse Answer;  // Status 0 when none came in time
  std::chrono::milliseconds Took{0};
};

// GET Target with the portal's application id and "Connection: close".
TTimedAnswer GetAndWait(int Port, const std::string& Target,
                        std::chrono::seconds Limit = std::chrono::seconds(15));

}  // namespace kavet::e2e
