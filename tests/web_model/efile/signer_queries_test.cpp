/*
 * Checks which SQL the electronic-file helpers send and how they turn the returned rows into
 * available signers and waiting documents. A fake SQL service finds a canned answer by the start
 * of the query text, fills the caller's in-memory dataset from it and records the text with its
 * flag. The fixture keeps those answers in a map, so a test registers user, employee and absence
 * rows before it calls the helpers. A clock pinned to 15 May 2024, 10:00, keeps the date rules
 * repeatable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dataset/dataset.h"
#include "platform/rtl/exceptions.h"
#include "web_model/clock/today_clock.h"
#include "web_model/input_data/electronic_file_utils.h"

namespace kavet {
namespace {

using dataset::TFieldType;
using dataset::Variant;

// Answers each query from a table of hand-written rows, keyed by the start
// of the query text, and records every query with its flag.
class TRecordingSql : public IKavetSQLServices {
 public:
  struct TAnswer {
    std::vector<std::pair<std::string, TFieldType>> Columns;
    std::vector<std::vector<Variant>> Rows;
    bool Fail = false;
  };

  // The query is recorded before the answer is looked up, so a query that then fails still shows
  // in Queries. The cast by reference throws std::bad_cast if the caller passes a dataset other
  // than TMemTable.
  void OpenQuery(const std::string& SQLText, dataset::TDataSet& DataSet, bool FirstQuery) override {
    Queries.emplace_back(SQLText, FirstQuery);
    const TAnswer& answer = Answer(SQLText);
    if (answer.Fail) throw rtl::Exception("connection reset");
    auto& table = dynamic_cast<dataset::TMemTable&>(DataSet);
    for (const auto& [name, type] : answer.Columns) {
      // Field definitions must be in place before CreateDataSet, and rows can be appended only
      // after it. String columns get size 80, the other types 0.
      table.FieldDefs().Add(name, type, type == dataset::ftString ? 80 : 0);
    }
    table.CreateDataSet();
    for (const auto& row : answer.Rows) table.AppendRecord(row);
  }

  // Returns a reference, so the callback has to point at storage that outlives the call; the
  // fixture hands out map entries or its empty_ member.
  std::function<const TAnswer&(const std::string&)> Answer;
  std::vector<std::pair<std::string, bool>> Queries;
};

const std::vector<std::pair<std::string, TFieldType>> kEmployeeColumns = {
    {"PersonStatus", dataset::ftInteger},
    {"AppDate", dataset::ftDateTime},
    {"QuitDate", dataset::ftDateTime}};

class SignerQueries : public ::testing::Test {
 protected:
  // The lambda captures the fixture itself, so sql_ must not be queried after the fixture is gone,
  // even though it is a shared pointer.
  SignerQueries() : clock_(rtl::EncodeDateTime(2024, 5, 15, 10, 0, 0, 0)) {
    sql_->Answer = [this](const std::string& text) -> const TRecordingSql::TAnswer& {
      // The first matching key in map order wins, so no registered key may be the beginning of
      // another one. The closing bracket in the employee and absence keys sees to that: "(Idx =
      // 1)" does not match a query for "(Idx = 11)".
      for (const auto& [prefix, answer] : answers_) {
        if (text.rfind(prefix, 0) == 0) return answer;
      }
      // ADD_FAILURE does not stop the test, so a reference still has to be returned; the failure
      // alone marks the unregistered query.
      ADD_FAILURE() << "unexpected query " << text;
      return empty_;
    };
  }

  // Row order is id, name, e-mail, flags. A second call replaces the earlier rows, since the key
  // is the same.
  void Users(std::vector<std::vector<Variant>> rows) {
    answers_["  SELECT * FROM"] = {{{"X5", dataset::ftInteger},
                                    {"X1", dataset::ftString},
                                    {"X7", dataset::ftString},
                                    {"X4", dataset::ftInteger}},
                                   std::move(rows)};
  }
  void Employee(int id, std::vector<Variant> row) {
    answers_[rtl::Format("  SELECT PersonStatus, AppDate, QuitDate FROM Employees WHERE (Idx = %d)",
                         id)] = {kEmployeeColumns, {std::move(row)}};
  }
  // The key ends after the employee condition, so the status and date conditions that follow in
  // the real query do not affect the match. The rows carry just a status of 0; what counts is how
  // many there are.
  void Absences(int id, int rows) {
    TRecordingSql::TAnswer answer{{{"AbsStatus", dataset::ftInteger}}, {}};
    for (int i = 0; i < rows; ++i) answer.Rows.push_back({0});
    answers_[rtl::Format(
        "  SELECT AbsStatus, FromDate, ToDate FROM EmpAbs\r\n  WHERE (EmpIdx = %d)", id)] = answer;
  }

  // Runs the contract query with fixed leading arguments and reduces the result to ids in returned
  // order. Log entries pile up in log_ across calls within one test.
  std::vector<int> Signers(bool last_day_counts, bool exclude_abs) {
    std::vector<int> ids;
    for (const TWebUserDef& user : TElectronicFileUtils::GetAvailableSigners(
             efdtContract, false, 3, last_day_counts, exclude_abs, sql_,
             [this](int level, const std::string&text) { log_.emplace_back(level, text); })) {
      ids.push_back(user.Id);
    }
    return ids;
  }

  TScopedTodayClock clock_;
  std::shared_ptr<TRecordingSql> sql_ = std::make_shared<TRecordingSql>();
  std::map<std::string, TRecordingSql::TAnswer> answers_;
  TRecordingSql::TAnswer empty_;
  std::vector<std::pair<int, std::string>> log_;
};

const double kHired = rtl::EncodeDate(2020, 1, 1);
// Midnight of the pinned day, while the clock stands at 10:00. A quit date of kToday is therefore
// already earlier than the current moment, and has to be compared by day.
const double kToday = rtl::EncodeDate(2024, 5, 15);

// One candidate gives three queries in a fixed order: users, employment, absences, with the flag
// true on the first alone. The absence query uses the pinned day for both bounds, so an absence
// starting or ending today counts as current.
TEST_F(SignerQueries, ExactQueryTextsAndTheFirstQueryFlag) {
  Users({{11, "Иван", "i@x.bg", 0}});
  Employee(11, {0, kHired, Variant()});
  Absences(11, 0);
  const auto signers =
      TElectronicFileUtils::GetAvailableSigners(efdtContract, false, 3, false, true, sql_, nullptr);
  ASSERT_EQ(signers.size(), 1u);
  EXPECT_EQ(signers[0], TWebUserDef::Create(11, "Иван", "i@x.bg"));
  ASSERT_EQ(sql_->Queries.size(), 3u);
  EXPECT_EQ(sql_->Queries[0].first,
            "  SELECT * FROM KavetE7 LEFT JOIN KavetE9 ON KavetE9.X2=KavetE7.X "
            "WHERE KavetE7.X3=3 AND KavetE9.X3=" +
                std::to_string(TKavetWebCommon::GetRoleId(wurSignerContracts)));
  EXPECT_TRUE(sql_->Queries[0].second);
  EXPECT_EQ(sql_->Queries[1].first,
            "  SELECT PersonStatus, AppDate, QuitDate FROM Employees WHERE (Idx = 11)");
  EXPECT_FALSE(sql_->Queries[1].second);
  EXPECT_EQ(sql_->Queries[2].first,
            "  SELECT AbsStatus, FromDate, ToDate FROM EmpAbs\r\n"
            "  WHERE (EmpIdx = 11) and (AbsStatus in (0,1)) and (FromDate <= '15.05.2024') and "
            "(ToDate >= '15.05.2024')");
  EXPECT_FALSE(sql_->Queries[2].second);
}

// Eight candidates, one rule each. Id 1 passes only when the last day counts; 2 quit a day too
// early for either setting; 3 fails on status 2; 4 passes through its flag despite quitting in
// 2019; 5 starts tomorrow; 6 has no hire date; 7 drops out only when absences are excluded; 8
// shows that EFileEmptyDate means no quit date.
TEST_F(SignerQueries, EmploymentStatusAndAbsenceRules) {
  Users({{1, "quits today", "", 0},
         {2, "quit yesterday", "", 0},
         {3, "person status 2", "", 0},
         {4, "flagged, quit long ago", "", X4FlagMask | 1},
         {5, "hired tomorrow", "", 0},
         {6, "never hired", "", 0},
         {7, "absent today", "", 0},
         {8, "quit date empty 2040", "", 0}});
  Employee(1, {0, kHired, kToday});
  Employee(2, {0, kHired, kToday - 1});
  Employee(3, {2, kHired, Variant()});
  Employee(4, {0, kHired, rtl::EncodeDate(2019, 1, 1)});
  Employee(5, {0, kToday + 1, Variant()});
  Employee(6, {0, Variant(), Variant()});
  Employee(7, {0, kHired, Variant()});
  Employee(8, {0, kHired, EFileEmptyDate});
  // Ids that fail earlier rules get an empty absence answer too, so the test does not depend on
  // which rule is checked first.
  for (int id = 1; id <= 8; ++id) Absences(id, id == 7 ? 1 : 0);

  EXPECT_EQ(Signers(false, false), (std::vector<int>{4, 7, 8}));
  EXPECT_EQ(Signers(true, false), (std::vector<int>{1, 4, 7, 8}));
  EXPECT_EQ(Signers(true, true), (std::vector<int>{1, 4, 8}));
  EXPECT_TRUE(log_.empty());
}

// The exception for 21 must not end the loop: 22 is still checked and returned. No absence answer
// is registered, so the test also fails if absences are queried while exclude_abs is false.
TEST_F(SignerQueries, AFailingCheckIsLoggedAndTheCandidateLeftOut) {
  Users({{21, "Мария", "m@x.bg", 0}, {22, "Петър", "p@x.bg", 0}});
  // Indexing creates an answer without columns or rows; Fail makes the fake throw "connection
  // reset", the text that ends the logged message.
  answers_["  SELECT PersonStatus, AppDate, QuitDate FROM Employees WHERE (Idx = 21)"].Fail = true;
  Employee(22, {0, kHired, Variant()});
  EXPECT_EQ(Signers(false, false), (std::vector<int>{22}));
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].first, 1);
  EXPECT_EQ(log_[0].second, "Грешка при проверка на потребител (21) Мария: connection reset");
}

// Rows 101 and 102 differ in status: with sign type 1, status 2 is kept and 3 is dropped. Rows 103
// and 104 differ in date: with type 0, a real sign date means done, while EFileEmptyDate still
// waits. The result carries the document id and the three names joined by spaces.
TEST_F(SignerQueries, DocumentsWaitingForTheSigner) {
  answers_["  SELECT SignType"] = {{{"SignType", dataset::ftInteger},
                                    {"SignDate", dataset::ftDateTime},
                                    {"SignStatus", dataset::ftInteger},
                                    {"DocId", dataset::ftInteger},
                                    {"FirstName", dataset::ftString},
                                    {"SecondName", dataset::ftString},
                                    {"ThirdName", dataset::ftString},
                                    {"Email", dataset::ftString}},
                                   {{1, Variant(), 3, 101, "А", "Б", "В", "a@x.bg"},
                                    {1, Variant(), 2, 102, "Г", "Д", "Е", "g@x.bg"},
                                    {0, kToday, 0, 103, "Ж", "З", "И", "j@x.bg"},
                                    {0, EFileEmptyDate, 0, 104, "Й", "К", "Л", "k@x.bg"}}};
  const auto documents = TElectronicFileUtils::GetDocumentsForSigning(7, sql_);
  ASSERT_EQ(sql_->Queries.size(), 1u);
  EXPECT_EQ(sql_->Queries[0].first,
            "  SELECT SignType, SignDate, SignStatus, S.DocId, E.FirstName, E.SecondName, "
            "E.ThirdName, E.Email\r\n"
            "  FROM KavetWeb.EDSignings S INNER JOIN Employees E ON (S.EmpId = E.Idx)\r\n"
            "  WHERE (SignerId = 7)");
  EXPECT_EQ(documents, (std::vector<TWebUserDef>{TWebUserDef::Create(102, "Г Д Е", "g@x.bg"),
                                                 TWebUserDef::Create(104, "Й К Л", "k@x.bg")}));
}

TEST(SignerQueriesArguments, AMissingDataAccessRaises) {
  try {
    // The call must throw; reaching the next statement is itself the failure.
    TElectronicFileUtils::GetDocumentsForSigning(7, nullptr);
    ADD_FAILURE();
  } catch (const rtl::EArgumentNilException& e) {
    EXPECT_STREQ(e.what(), "Specified argument cannot be nil: ADataAccess");
  }
  EXPECT_THROW(TElectronicFileUtils::GetAvailableSigners(efdtContract, false, 1, false, false,
                                                         nullptr, nullptr),
               rtl::EArgumentNilException);
}

}  // namespace
}  // namespace kavet
