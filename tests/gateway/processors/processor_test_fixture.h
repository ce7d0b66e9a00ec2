#pragma once
// A simulator started in process for each test, the gateway's configuration
// pointed at it, and a real client object for the processors to run against.

#include <gtest/gtest.h>

#include <memory>

#include "appserver_client/client/kavet_server_client.h"
#include "core/config/rest_server_configuration.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace kavet {

class ProcessorTest : public ::testing::Test {
 protected:
  // Starts the simulator, points the server connection at it (login mode 3),
  // empties the database list and makes client_; a test's own fixture then
  // adds the databases it needs.
  void SetUp() override;
  // Closes the client's connections, stops the simulator and empties the
  // database list again.
  void TearDown() override;

  // Adds database configuration Id, named "db<Id>", which logs in with the
  // demo user of its mode (the portal's or the web module's).
  static void AddDatabase(int Id, TClientMode Mode, int DatabaseID);

  appserver_sim::TAppServerSimulator simulator_;
  std::shared_ptr<TKavetServerClient> client_;
};

}  // namespace kavet
