// The declaration client's operations whose answers and inputs are copied on
// the way: what travels, what the caller ends up owning, and the answers
// that leave nothing to copy.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/dbx/json_marshal.h"
#include "platform/json/json_parser.h"
#include "tests/appserver_client/proxies/simulator_client_fixture.h"

namespace kavet {
namespace {

constexpr const char* kDocsWireId = "NoiNap.KavetServer.MethodsIO.TNAPDocsOutputData";

json::Value DocsAnswer(int Added, const std::string& Rejected) {
  json::Value object = json::Value::NewObject();
  object.AddPair("type", json::Value(std::string(kDocsWireId)));
  object.AddPair("id", json::Value(1LL));
  json::Value fields = json::Value::NewObject();
  fields.AddPair("FAddedDocuments", json::Value(static_cast<long long>(Added)));
  fields.AddPair("FRejectedDocuments", json::Value(Rejected));
  object.AddPair("fields", std::move(fields));
  return object;
}

std::unique_ptr<TD6Data> Declaration() {
  auto d6 = std::make_unique<TD6Data>();
  auto personal = std::make_unique<TVnoski>(true);
  personal->FNames = "Иван Петров";
  personal->FEGN = "7501010010";
  auto record = std::make_unique<TVnoskaRec>();
  record->Mon6 = 3;
  record->Year6 = 2026;
  record->VnDOO = 123.45;
  personal->AddRecord(std::move(record));
  d6->AddVnoski(std::move(personal));
  d6->AddVnoski(std::make_unique<TVnoski>(false));
  return d6;
}

std::string MarshalText(const dbx::TMarshalObject& Object) {
  return dbx::TJSONMarshal().Marshal(Object).ToString();
}

class NoiNapClientTest : public SimulatorClientTest {
 protected:
  std::shared_ptr<INoiNapDataSnap> Client() { return hub_->GetNoiNapDataSnap(); }
};

// The documents position is an output only: nothing is written there before
// the call, so on a connection's later call it still holds what the server
// wrote there the time before, and never the caller's object.
TEST_F(NoiNapClientTest, ProduceUved62SetsNothingAtTheDocumentsPosition) {
  int answers = 0;
  simulator_.SetMethod("TKavetServerMethods.ProduceUved62", [&](dbx::TServerCall& call) {
    ++answers;
    call.Out(1).SetJSONValue(DocsAnswer(answers, "отказан-" + std::to_string(answers)));
    call.Out(2).SetStream(std::string_view("уведомление"));
  });
  TIntegerArrayWrapper input({1, 2});
  auto first = std::make_unique<TNAPDocsOutputData>();
  first->FAddedDocuments = 99;  // the caller's object is replaced, not sent
  TNAPDocsOutputData* callers = first.get();
  auto stream = Client()->ProduceUved62(&input, first);
  EXPECT_EQ(stream->str(), "уведомление");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), callers);
  EXPECT_EQ(first->FAddedDocuments, 1);
  EXPECT_EQ(first->FRejectedDocuments, "отказан-1");

  std::unique_ptr<TNAPDocsOutputData> second;
  Client()->ProduceUved62(&input, second);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->FAddedDocuments, 2);
  EXPECT_EQ(first->FAddedDocuments, 1) << "the first answer is the caller's own";

  const auto calls = simulator_.CallLog().CallsOf("TKavetServerMethods.ProduceUved62");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].TypeName(1), "null") << "a new command's position holds nothing";
  EXPECT_EQ(calls[1].TypeName(1), "json");
  EXPECT_EQ(json::Parse(calls[1].Text(1)).ToString(), DocsAnswer(1, "отказан-1").ToString())
      << "the later call leaves the previous answer where it was";
}

// The server's declaration is a copy made by the client: it carries what the
// caller's holds, and the caller's is neither sent away nor changed.
TEST_F(NoiNapClientTest, CommitDeclarationSixSendsACopyOfTheDeclaration) {
  const std::unique_ptr<TD6Data> d6 = Declaration();
  const std::string before = MarshalText(*d6);
  simulator_.SetMethod("TKavetServerMethods.CommitDeclarationSix", [](dbx::TServerCall& call) {
    call.Out(7).SetInt32(5);
    call.Out(8).SetString("готово");
    call.Out(9).SetStream(std::string_view("декларация"));
  });
  int32_t count = 1;
  std::string message = "преди";
  auto stream = Client()->CommitDeclarationSix(1, "a", "b", 2, d6.get(), 3, "c", count, message);
  EXPECT_EQ(stream->str(), "декларация");
  EXPECT_EQ(count, 5);
  EXPECT_EQ(message, "готово");
  EXPECT_EQ(MarshalText(*d6), before) << "the caller's declaration is left as it was";
  ASSERT_EQ(d6->FVnoskiArr.size(), 2u);
  ASSERT_EQ(d6->FVnoskiArr[0]->FRecs.size(), 1u);

  const auto calls = simulator_.CallLog().CallsOf("TKavetServerMethods.CommitDeclarationSix");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].TypeName(4), "json");
  EXPECT_EQ(json::Parse(calls[0].Text(4)).ToString(), before);
  EXPECT_EQ(calls[0].Text(7), "1");
  EXPECT_EQ(calls[0].Text(8), "преди");
}

// With no declaration there is nothing to copy: the call fails before
// anything is sent.
TEST_F(NoiNapClientTest, CommitDeclarationSixWithoutADeclarationSendsNothing) {
  int32_t count = 0;
  std::string message;
  EXPECT_EQ(Raised([&] {
              Client()->CommitDeclarationSix(1, "a", "b", 2, nullptr, 3, "c", count, message);
            }),
            "Specified argument cannot be nil: D6Data");
  EXPECT_TRUE(simulator_.CallLog().CallsOf("TKavetServerMethods.CommitDeclarationSix").empty());
}

// An answer that holds null where the documents should be leaves nothing to
// copy: the caller gets an error, never an empty or missing object.
TEST_F(NoiNapClientTest, ANullDocumentsAnswerIsAnError) {
  simulator_.SetMethod("TKavetServerMethods.ProduceUved62", [](dbx::TServerCall& call) {
    call.Out(1).SetNull();
    call.Out(2).SetStream(std::string_view("x"));
  });
  simulator_.SetMethod("TKavetServerMethods.UploadNAPDeclarations",
                       [](dbx::TServerCall& call) { call.Out(2).SetNull(); });
  simulator_.SetMethod("TKavetServerMethods.AcceptAgreement",
                       [](dbx::TServerCall& call) { call.Out(2).SetNull(); });
  TIntegerArrayWrapper input({1});
  std::unique_ptr<TNAPDocsOutputData> docs;
  EXPECT_EQ(Raised([&] { Client()->ProduceUved62(&input, docs); }),
            "the answer holds no TNAPDocsOutputData");
  EXPECT_EQ(docs, nullptr);
  std::istringstream file("файл");
  EXPECT_EQ(Raised([&] { Client()->UploadNAPDeclarations(&input, &file); }),
            "the answer holds no TNAPDocsOutputData");
  EXPECT_EQ(Raised([&] { hub_->GetAdministratorDataSnap()->AcceptAgreement(1, "x"); }),
            "the answer holds no TAcceptLicenseAgreementResult");
}

// The simulator's own answers give the client an object to copy.
TEST_F(NoiNapClientTest, TheSimulatorAnswersEveryCopiedObject) {
  TIntegerArrayWrapper input({1});
  std::unique_ptr<TNAPDocsOutputData> docs;
  auto stream = Client()->ProduceUved62(&input, docs);
  ASSERT_NE(docs, nullptr);
  EXPECT_EQ(docs->FAddedDocuments, 0);
  std::istringstream file("файл");
  auto uploaded = Client()->UploadNAPDeclarations(&input, &file);
  ASSERT_NE(uploaded, nullptr);
  EXPECT_EQ(uploaded->FRejectedDocuments, "");
  auto accepted = hub_->GetAdministratorDataSnap()->AcceptAgreement(4, "x");
  ASSERT_NE(accepted, nullptr);
  EXPECT_FALSE(accepted->FSuccess);
  EXPECT_EQ(accepted->FErrorMessage, "Споразумение 4 не е намерено");
}

}  // namespace
}  // namespace kavet
