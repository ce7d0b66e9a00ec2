// The simulator's web-module methods over their demo data, called through
// the web-methods client over loopback: what they refuse and name, and the
// state a save or a delete leaves behind. The answers themselves are
// checked end to end (tests/e2e/common_routes_test.cpp).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/appserver_client/proxies/simulator_client_fixture.h"

namespace kavet {
namespace {

class SimCommonDataMethodsTest : public SimulatorClientTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SimulatorClientTest::SetUp());
    // Reached only when the base SetUp connected; otherwise hub_ would be null here.
    web_ = hub_->GetKavetWebMethods();
  }
  void TearDown() override {
    web_.reset();
    SimulatorClientTest::TearDown();
  }

  std::shared_ptr<IKavetWebMethods> web_;
};

TEST_F(SimCommonDataMethodsTest, WhatTheDemoDataDoesNotHoldIsRefusedByName) {
  TGetTemplateFileInputData template_file;
  template_file.FDocId = 42;
  TGetDeleteEmailMessageInputData message;
  message.FId = 77;
  TSaveEmailMessageInputData change;
  change.FId = 77;
  // A complete message, so the refusal can only be about number 77. The next input is the opposite
  // case: it sets no number and its list is empty.
  change.FEntityData = R"([{"subject":"a","body":"b","recipients":"c"}])";
  TSaveEmailMessageInputData nothing;
  nothing.FEntityData = "[]";
  TGetSelectionInputData selection;
  selection.FId = 9;
  TWebMethodInputData unknown_list;  // GetData knows no list for it
  TWebMethodInputData init;
  init.FDbId = 5;
  struct TCase {
    const char* Name;
    // Holding the call as a function delays it until Raised runs it, so each refusal is caught on
    // its own and the loop goes on to the next case.
    std::function<void()> Call;
    std::string Message;
  };
  // The lambdas hold references to the inputs above, which therefore have to outlive the loop.
  const TCase cases[] = {
      {"a template", [&] { web_->GetTemplateFile(&template_file); },
       "Шаблон с номер 42 не е намерен"},
      {"a message to read", [&] { web_->GetEmailMessage(&message); },
       "Съобщение с номер 77 не е намерено"},
      {"a message to change", [&] { web_->SaveEmailMessage(&change); },
       "Съобщение с номер 77 не е намерено"},
      {"a save without a message", [&] { web_->SaveEmailMessage(&nothing); },
       "SaveEmailMessage: няма съобщение"},
      {"a selection", [&] { web_->GetSelection(&selection); }, "Селекция с номер 9 не е намерена"},
      {"a list GetData does not serve", [&] { web_->GetData(&unknown_list); },
       "GetData: няма данни за KavetWebIO.TWebMethodInputData"},
      {"a database to initialise", [&] { web_->WebInit(&init); }, "Базата с номер 5 не е намерена"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Raised(c.Call), c.Message);
  }
}

// The steps build on each other: the save sets no FId and is given number 3, and the deletes and
// the read then use that number. A further message in the demo data could shift it.
TEST_F(SimCommonDataMethodsTest, SavesAndDeletesStay) {
  TSaveEmailMessageInputData save;
  save.FEntityData = R"([{"subject":"Среща","body":"В 10","recipients":"ivan@example.org"}])";
  const std::string saved = web_->SaveEmailMessage(&save);
  // Only the start of the answer is compared; what follows the body is left open.
  EXPECT_EQ(saved.rfind(R"({"id":3,"subject":"Среща","body":"В 10",)", 0), 0u) << saved;

  TGetDeleteEmailMessageInputData message;
  message.FId = 3;
  EXPECT_TRUE(web_->DeleteEmailMessage(&message));
  // Deleting a missing message answers false, whereas reading it raises.
  EXPECT_FALSE(web_->DeleteEmailMessage(&message)) << "already gone";
  EXPECT_EQ(Raised([&] { web_->GetEmailMessage(&message); }), "Съобщение с номер 3 не е намерено");

  // A deleted user is gone for its application only.
  EXPECT_TRUE(web_->DeleteUser(601, 1, 0));
  EXPECT_FALSE(web_->DeleteUser(601, 1, 0));
  EXPECT_FALSE(web_->DeleteUser(605, 1, 0)) << "user 605 is the possessions application's";
  // The refused call before this one must have left user 605 in place: the same number under
  // application 2 can still be deleted.
  EXPECT_TRUE(web_->DeleteUser(605, 1, 2));
}

}  // namespace
}  // namespace kavet
