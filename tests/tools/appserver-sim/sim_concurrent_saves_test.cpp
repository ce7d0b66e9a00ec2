// Saves and deletes from several connections of the simulator at once, as
// several gateways in front of one simulator send them: a record deleted
// while others save it stays deleted, and no id is handed out twice.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbx/dbx_errors.h"
#include "platform/dbx/sql_connection.h"
#include "platform/json/json_parser.h"
#include "tools/appserver-sim/app_server_simulator.h"

namespace appserver_sim {
namespace {

// One client connection of the simulator, used by one thread.
class TSimClient {
 public:
  explicit TSimClient(std::uint16_t Port) {
    connection_.Params().SetValue("HostName", "127.0.0.1");
    connection_.Params().SetValue("Port", std::to_string(Port));
    connection_.Open();
  }

  struct TAnswer {
    std::string Error;  // the server's error text; empty when the call succeeded
    dbx::TDBXParameterList Params;
  };

  // A web-module method with its input object at 0.
  TAnswer Call(const std::string& Method, const std::string& InputJson) {
    return Call("TKavetServerWebModuleMethods." + Method, [&](dbx::TDBXParameterList& Params) {
      Params[0].Value().SetJSONValue(json::Parse(InputJson));
    });
  }

  TAnswer Call(const std::string& Command,
               const std::function<void(dbx::TDBXParameterList&)>& SetParams) {
    auto command = connection_.CreateCommand();
    command->SetText(Command);
    SetParams(command->GetParameters());
    TAnswer answer;
    try {
      command->ExecuteUpdate();
    } catch (const dbx::TDBXError& e) {
      answer.Error = e.Message();
      return answer;
    }
    answer.Params = command->GetParameters();
    return answer;
  }

 private:
  dbx::TSQLConnection connection_;
};

// A kind of record whose save checks the stored record before it writes.
struct TRecordKind {
  const char* Name;
  // The id the record is kept under (a new one for id 0); 0 when the save
  // was refused because there is no such record.
  std::int64_t (*Save)(TSimClient& Client, std::int64_t Id, const std::string& Note);
  // Whether there was a record to delete.
  bool (*Delete)(TSimClient& Client, std::int64_t Id);
  // The record's note; none when there is no such record.
  std::optional<std::string> (*Read)(TSimClient& Client, std::int64_t Id);
};

// --- e-file documents of employee 17 ---

std::string DocumentNotFound(std::int64_t Id) {
  return "Документ с номер " + std::to_string(Id) + " не е намерен";
}

std::string DocumentAddress(const char* InputClass, std::int64_t Id) {
  return std::string(R"({"type":"EddosierDocumentInputDataClasses.)") + InputClass +
         R"(","id":1,"fields":{"FEddosierDocumentId":)" + std::to_string(Id) +
         R"(,"FEmpId":17,"FIncludeDocument":false}})";
}

std::int64_t SaveDocument(TSimClient& Client, std::int64_t Id, const std::string& Note) {
  const TSimClient::TAnswer answer = Client.Call(
      "SaveEddosierDocument",
      R"({"type":"EddosierDocumentInputDataClasses.TEddosierDocumentPutInputData","id":1,)"
      R"("fields":{"FEddosierDocument":{"type":"EddosierDocumentClasses.TEddosierDocument",)"
      R"("id":2,"fields":{"FId":)" +
          std::to_string(Id) +
          R"(,"FEmpId":17,"FDocumentType":2,"FDocument":"QQ==","FRequestId":"","FNotes":")" + Note +
          R"("}}}})");
  if (!answer.Error.empty()) {
    EXPECT_EQ(answer.Error, DocumentNotFound(Id));
    return 0;
  }
  return answer.Params.At(1).GetInt32();
}

bool DeleteDocument(TSimClient& Client, std::int64_t Id) {
  const TSimClient::TAnswer answer = Client.Call(
      "DeleteEddosierDocument", DocumentAddress("TEddosierDocumentGetDeleteInputData", Id));
  EXPECT_EQ(answer.Error, "");
  return answer.Error.empty() && answer.Params.At(1).GetBoolean();
}

std::optional<std::string> ReadDocument(TSimClient& Client, std::int64_t Id) {
  const TSimClient::TAnswer answer = Client.Call(
      "GetEddosierDocument", DocumentAddress("TEddosierDocumentGetDeleteInputData", Id));
  if (!answer.Error.empty()) {
    EXPECT_EQ(answer.Error, DocumentNotFound(Id));
    return std::nullopt;
  }
  return json::Parse(answer.Params.At(1).GetString()).At("notes").AsString();
}

// --- performance-review campaigns: a save of an id that is not there makes
// a new campaign ---

std::string CampaignInput(const char* InputClass, const std::string& Fields) {
  return std::string(R"({"type":"KavetWebIO.)") + InputClass +
         R"(","id":1,"fields":{"FEntityType":"TCampaignEntity",)" + Fields + "}}";
}

std::int64_t SaveCampaign(TSimClient& Client, std::int64_t Id, const std::string& Note) {
  const std::string entity =
      R"({"id":)" + std::to_string(Id) + R"(,"name":")" + Note + R"(","name2":"x"})";
  const TSimClient::TAnswer answer = Client.Call(
      "SaveEntity", CampaignInput("TCRUDMethodPutPostInputData",
                                  R"("FId":0,"FentityData":)" + json::Value(entity).ToString()));
  EXPECT_EQ(answer.Error, "");
  return answer.Error.empty() ? json::Parse(answer.Params.At(1).GetString()).At("id").AsInt64() : 0;
}

bool DeleteCampaign(TSimClient& Client, std::int64_t Id) {
  const TSimClient::TAnswer answer = Client.Call(
      "DeleteEntity", CampaignInput("TCRUDMethodGetDelInputData", "\"FId\":" + std::to_string(Id)));
  EXPECT_EQ(answer.Error, "");
  return answer.Error.empty() && answer.Params.At(1).GetBoolean();
}

std::optional<std::string> ReadCampaign(TSimClient& Client, std::int64_t Id) {
  const TSimClient::TAnswer answer = Client.Call(
      "GetEntity", CampaignInput("TCRUDMethodGetDelInputData", "\"FId\":" + std::to_string(Id)));
  EXPECT_EQ(answer.Error, "");
  const std::string text = answer.Error.empty() ? answer.Params.At(1).GetString() : "";
  if (text.empty()) return std::nullopt;
  return json::Parse(text).At("name").AsString();
}

const TRecordKind kKinds[] = {
    {"e-file document", &SaveDocument, &DeleteDocument, &ReadDocument},
    {"review campaign", &SaveCampaign, &DeleteCampaign, &ReadCampaign},
};

constexpr int kRecords = 12;     // deleted one after the other
constexpr int kUpdaters = 4;     // connections that save the record being deleted
constexpr int kSavesBefore = 6;  // saves of a record before its delete goes out
constexpr int kCreated = 30;     // new records made meanwhile on one more connection

// For each record in turn, several connections save it over and over while
// another deletes it: once the delete has answered, the record stays
// deleted; a save that comes after it is refused (or, where the kind makes
// a new record of an unknown id, makes one under a new id). Meanwhile new
// records are made on a connection of their own. No id is handed out
// twice, and every record made reads back with its own note.
TEST(SimConcurrentSavesTest, ADeletedRecordStaysDeletedAndNoIdIsGivenTwice) {
  TAppServerSimulator simulator;
  simulator.Start();
  for (const TRecordKind& kind : kKinds) {
    SCOPED_TRACE(kind.Name);
    TSimClient main_client(simulator.Port());
    std::vector<std::int64_t> records;
    for (int i = 0; i < kRecords; ++i) {
      records.push_back(kind.Save(main_client, 0, "record-" + std::to_string(i)));
      ASSERT_GT(records.back(), 0);
    }

    std::atomic<int> round{0};
    std::atomic<int> saves_in_round{0};
    // The ids the saves answered other than the one they were sent.
    std::vector<std::vector<std::int64_t>> new_ids(kUpdaters + 1);
    std::vector<std::thread> threads;
    for (int u = 0; u < kUpdaters; ++u) {
      threads.emplace_back([&, u] {
        TSimClient client(simulator.Port());
        for (int r = round.load(); r < kRecords; r = round.load()) {
          const std::int64_t id = kind.Save(client, records[r], "update-" + std::to_string(u));
          if (id != 0 && id != records[r]) new_ids[u].push_back(id);
          saves_in_round.fetch_add(1);
        }
      });
    }
    threads.emplace_back([&] {
      TSimClient client(simulator.Port());
      for (int i = 0; i < kCreated; ++i) {
        new_ids[kUpdaters].push_back(kind.Save(client, 0, "created-" + std::to_string(i)));
      }
    });
    {
      TSimClient client(simulator.Port());
      for (int r = 0; r < kRecords; ++r) {
        while (saves_in_round.load() < kSavesBefore) std::this_thread::yield();
        EXPECT_TRUE(kind.Delete(client, records[r])) << records[r];
        saves_in_round.store(0);
        round.fetch_add(1);
      }
    }
    for (std::thread& thread : threads) thread.join();

    for (std::int64_t id : records) {
      EXPECT_EQ(kind.Read(main_client, id), std::nullopt) << "record " << id << " came back";
    }
    std::set<std::int64_t> ids(records.begin(), records.end());
    for (const std::vector<std::int64_t>& made : new_ids) {
      for (std::int64_t id : made) {
        EXPECT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " was given twice";
      }
    }
    for (int i = 0; i < kCreated; ++i) {
      EXPECT_EQ(kind.Read(main_client, new_ids[kUpdaters][i]), "created-" + std::to_string(i));
    }
  }
}

// A document number is counted up and read in one statement: connections
// that ask for the next number of the same counter at once get one each.
TEST(SimConcurrentSavesTest, NoDocumentNumberIsGivenTwice) {
  TAppServerSimulator simulator;
  simulator.Start();
  constexpr int kClients = 4;
  constexpr int kNumbers = 25;
  std::vector<std::vector<std::int64_t>> numbers(kClients);
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c) {
    threads.emplace_back([&, c] {
      TSimClient client(simulator.Port());
      for (int i = 0; i < kNumbers; ++i) {
        const TSimClient::TAnswer answer =
            client.Call("TKavetServerMethods.GetSerial", [](dbx::TDBXParameterList& Params) {
              Params[0].Value().SetInt32(21);
              Params[1].Value().SetInt32(4);
              Params[2].Value().SetBoolean(true);
              Params[3].Value().SetInt32(0);
            });
        ASSERT_EQ(answer.Error, "");
        numbers[c].push_back(
            answer.Params.At(4).GetJSONValue()->At("fields").At("FValue").AsInt64());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<std::int64_t> given;
  for (const std::vector<std::int64_t>& taken : numbers) given.insert(taken.begin(), taken.end());
  EXPECT_EQ(given.size(), std::size_t{kClients * kNumbers});
  EXPECT_EQ(*given.begin(), 1);
  EXPECT_EQ(*given.rbegin(), kClients * kNumbers);
}

}  // namespace
}  // namespace appserver_sim
