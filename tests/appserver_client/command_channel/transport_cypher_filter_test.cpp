// The dynamic-key filter: its own key per instance, the PC1 cipher under it.

#include <gtest/gtest.h>

#include <set>

#include "appserver_client/command_channel/transport_cypher_filter.h"

namespace kavet {
namespace {

// Checks the filter in three steps: each instance makes its own printable 16-character key, a
// second instance reads the traffic once it has been given that key, and the factory creates the
// filter by its id. The key travels between instances as the parameter "Key", read with
// GetParameterValue and handed over with SetConfederateParameter before any data is processed.
TEST(TransportCypherFilterTest, EveryInstanceHasItsOwnPrintableKey) {
  std::set<std::string> keys;
  for (int i = 0; i < 50; ++i) {
    TTransportCypherFilterDynamicKey filter;
    EXPECT_EQ(filter.Id(), "PC1DynamicKey");
    std::string key = filter.GetParameterValue("Key");
    ASSERT_EQ(key.size(), 16u);
    for (unsigned char c : key) {
      // Printable ASCII only: no control character, no byte of another code page.
      EXPECT_GT(c, 32u);
      EXPECT_LT(c, 127u);
    }
    keys.insert(key);
  }
  // The set drops duplicates, so two equal keys among the 50 instances would leave fewer than 50
  // entries.
  EXPECT_EQ(keys.size(), 50u);
}

TEST(TransportCypherFilterTest, TheOtherEndReadsWithTheKeyItWasGiven) {
  TTransportCypherFilterDynamicKey client;
  TTransportCypherFilterDynamicKey server;
  ASSERT_TRUE(server.SetConfederateParameter("Key", client.GetParameterValue("Key")));
  EXPECT_EQ(client.Parameters(), std::vector<std::string>{"Key"});

  // The zero and 0xFF bytes show that the data is handled as raw bytes with a length, not as text
  // that ends at the first zero.
  const dbx::TBytes request = {'C', 'a', 'l', 'l', 0, 1, 2, 0xFF};
  dbx::TBytes wire = client.ProcessOutput(request);
  EXPECT_NE(wire, request);
  EXPECT_EQ(server.ProcessInput(wire), request);
  const dbx::TBytes answer = {'R', 'e', 's', 'u', 'l', 't'};
  EXPECT_EQ(client.ProcessInput(server.ProcessOutput(answer)), answer);
}

TEST(TransportCypherFilterTest, RegisteredOnceUnderItsId) {
  RegisterTransportCypherFilter();
  // The second registration must be harmless: the factory still creates the filter afterwards.
  RegisterTransportCypherFilter();
  auto filter = dbx::TTransportFilterFactory::CreateFilter("PC1DynamicKey");
  EXPECT_NE(dynamic_cast<TTransportCypherFilterDynamicKey*>(filter.get()), nullptr);
}

}  // namespace
}  // namespace kavet
