/*
 * Checks how several record classes read JSON and dataset rows, and how their derived properties
 * behave. JSON loads look for the collection's class name as root and for column names with the
 * first letter lowered, while row loads take values from named dataset columns. Two helpers
 * support this, one building an open in-memory table from a column list and one joining a record's
 * column names. Other tests cover refused duplicate managers, fields that stay unset, and the
 * numbering of calendar attachments.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/dataset/dataset.h"
#include "web_model/entities/email_message_entity.h"
#include "web_model/entities/emp_add_field_entity.h"
#include "web_model/entities/emp_base_data_entity.h"
#include "web_model/entities/emp_managers_entity.h"
#include "web_model/entities/subst_entity.h"

namespace kavet {
namespace {

using dataset::TMemTable;

// The table comes back open and empty, ready for AppendRecord with values in the order of the
// list. String columns hold 60 characters.
std::unique_ptr<TMemTable> Table(
    std::initializer_list<std::pair<const char*, dataset::TFieldType>> columns) {
  auto table = std::make_unique<TMemTable>();
  for (const auto& [name, type] : columns) {
    table->FieldDefs().Add(name, type, type == dataset::ftString ? 60 : 0);
  }
  table->CreateDataSet();
  return table;
}

std::string ColumnNames(const TRecordBase& record) {
  std::string names;
  for (int i = 0; i < record.FieldCount(); ++i) {
    if (i > 0) names += ',';
    names += record.FieldNames(i);
  }
  return names;
}

// Only the first letter is lowered, so IDX is read from "iDX" and Idx from "idx". A JSON null
// leaves the field without a value, and an ISO time at midnight UTC gives the plain date.
TEST(Entities, RecordJsonOfServerTextUsesTheClassNameRootAndLoweredColumnNames) {
  TEmpAddFieldCollection fields;
  fields.LoadFromJson(
      R"({"TEmpAddFieldCollection":[{"iDX":3,"empIdx":17,"addFieldIdx":4,"strValue":"синя"},)"
      R"({"iDX":5,"empIdx":17,"addFieldIdx":6,"strValue":null}]})");
  ASSERT_EQ(fields.Count(), 2);
  EXPECT_EQ(fields.Records(0)->Idx()->GetValue(), 3);
  EXPECT_EQ(fields.Records(0)->AddFieldIdx()->GetValue(), 4);
  EXPECT_EQ(fields.Records(0)->StrValue()->GetValue(), "синя");
  EXPECT_FALSE(fields.Records(1)->StrValue()->HasValue());

  TSubstCollection substitutes;
  substitutes.LoadFromJson(
      R"({"TSubstCollection":[{"idx":8,"empFirstName":"Ана","quitDate":"2024-06-30T00:00:00.000Z",)"
      R"("unitIdx":2,"hasPortalUser":true}]})");
  ASSERT_EQ(substitutes.Count(), 1);
  EXPECT_EQ(substitutes.Records(0)->EmpFirstName()->GetValue(), "Ана");
  EXPECT_EQ(substitutes.Records(0)->QuitDate()->GetValue(), rtl::EncodeDate(2024, 6, 30));
  EXPECT_TRUE(substitutes.Records(0)->HasPortalUser()->GetValue());

  TEmpManagersCollection managers;
  managers.LoadFromJson(R"({"TEmpManagersCollection":[{"iDX":4,"managerName":"Иван Иванов",)"
                        R"("priority":1},{"iDX":4},{"iDX":6}]})");
  // The refused record takes up no index, so manager 6 follows at index 1.
  ASSERT_EQ(managers.Count(), 2);  // the second manager 4 is refused
  EXPECT_EQ(managers.Records(0)->ManagerName()->GetValue(), "Иван Иванов");
  EXPECT_EQ(managers.Records(1)->ManagerId()->GetValue(), 6);

  // Another class's root is not this collection's data.
  TSubstCollection wrong_root;
  // A foreign root is no error: the load finds nothing and leaves the collection empty.
  wrong_root.LoadFromJson(R"({"TEmpPersSubstCollection":[{"idx":8}]})");
  EXPECT_EQ(wrong_root.Count(), 0);
}

// The "FIRSTNAME" key comes last, so it would overwrite "Иван" if keys were matched without regard
// to case.
TEST(Entities, BaseDataReadsUpperCaseColumnsWithTheirFirstLetterLowered) {
  TEmpBaseDataEntity employee;
  employee.LoadFromJson(
      R"({"iDX":17,"uNITIDX":3,"uNITNAME":"ИТ","fIRSTNAME":"Иван","sECONDNAME":"Петров",)"
      R"("tHIRDNAME":"Иванов","eGNNUMBER":"8001011234","bIRTHDATE":"1980-01-01T00:00:00.000Z",)"
      R"("sEX":"T","iDENTIFIERTYPE":2,"FIRSTNAME":"ignored"})");
  EXPECT_EQ(employee.Idx()->GetValue(), 17);
  EXPECT_EQ(employee.EmpUnitName()->GetValue(), "ИТ");
  EXPECT_EQ(employee.FullName(), "Иван Петров Иванов");
  // None of the second set of names is set, so just the two separating spaces remain.
  EXPECT_EQ(employee.FullName2(), "  ");
  EXPECT_EQ(employee.EGN()->GetValue(), "8001011234");
  EXPECT_EQ(employee.Birthday()->GetValue(), rtl::EncodeDate(1980, 1, 1));
  EXPECT_TRUE(employee.Sex());
  EXPECT_TRUE(employee.Foreigner());
  // The first 47 characters end within THIRDNAME, which is enough to pin the order of the leading
  // columns; the count below covers the rest.
  EXPECT_EQ(ColumnNames(employee).substr(0, 47), "IDX,UNITIDX,UNITNAME,FIRSTNAME,SECONDNAME,THIRD");
  EXPECT_EQ(employee.FieldCount(), 38);
}

// An unset field, a lower-case "t" and other letters all read as false, so the comparison is
// exact. SetSex(true) writes that same "T".
TEST(Entities, SexIsTrueOnlyForTAndForeignerNeedsAByteSizedForeignCode) {
  TEmpBaseDataEntity employee;
  EXPECT_FALSE(employee.Sex());
  for (const char* text : {"F", "t", "X"}) {
    employee.FieldByName("SEX")->SetAsString(text);
    EXPECT_FALSE(employee.Sex()) << text;
  }
  employee.SetSex(true);
  EXPECT_EQ(employee.FieldByName("SEX")->AsString(), "T");
  EXPECT_TRUE(employee.Sex());

  EXPECT_FALSE(employee.Foreigner());  // no type
  // Types 1, 2, 4 and 5 count as foreign. The large and negative values guard against narrowing:
  // 257 and -255 both have low byte 1 and 258 has low byte 2, so cutting them to a byte would
  // wrongly make them foreign.
  const struct {
    int32_t type;
    bool foreigner;
  } cases[] = {{1, true},  {2, true},    {3, false},    {4, true},   {5, true},
               {0, false}, {257, false}, {-255, false}, {258, false}};
  for (const auto& c : cases) {
    employee.IdentifierType()->SetValue(c.type);
    EXPECT_EQ(employee.Foreigner(), c.foreigner) << c.type;
  }
}

// The first row of a repeated id wins: manager 4 keeps priority 1, and the row with priority 2 is
// dropped without an error. The result counts added records, so three rows give 2.
TEST(Entities, ManagersFromRowsRefuseARepeatedIdAndCountOnlyTheAdded) {
  auto rows = Table({{"Idx", dataset::ftInteger},
                     {"FirstName", dataset::ftString},
                     {"ThirdName", dataset::ftString},
                     {"FirstName2", dataset::ftString},
                     {"ThirdName2", dataset::ftString},
                     {"Email", dataset::ftString},
                     {"Priority", dataset::ftInteger}});
  rows->AppendRecord({4, "Иван", "Иванов", "Ivan", "Ivanov", "i@x.bg", 1});
  rows->AppendRecord({4, "Иван", "Иванов", "Ivan", "Ivanov", "i@x.bg", 2});
  rows->AppendRecord({6, "Мария", "Петрова", "Maria", "Petrova", dataset::Variant(), 3});

  TEmpManagersCollection managers;
  EXPECT_EQ(managers.LoadFromDataSet(*rows, emtPersonal, false), 2);
  ASSERT_EQ(managers.Count(), 2);
  const TEmpManagersEntity& ivan = *managers.Records(0);
  // The manager's name is built from the first and third name columns; the table has no second
  // name at all.
  EXPECT_EQ(ivan.ManagerName()->GetValue(), "Иван Иванов");
  EXPECT_EQ(ivan.ManagerName2()->GetValue(), "Ivan Ivanov");
  EXPECT_EQ(ivan.ManagerEmail()->GetValue(), "i@x.bg");
  EXPECT_EQ(ivan.Priority()->GetValue(), 1);
  EXPECT_EQ(ivan.ManagerType(), emtPersonal);
  // A record read from rows counts as stored and unchanged, so a later save does not mistake it
  // for new or edited data.
  EXPECT_FALSE(ivan.IsNew());
  EXPECT_EQ(ivan.GetChangedFieldsCount(), 0);
  EXPECT_FALSE(managers.Records(1)->ManagerEmail()->HasValue());

  // Appending the same rows adds nothing new.
  EXPECT_EQ(managers.LoadFromDataSet(*rows, emtUnit, true), 0);
  EXPECT_EQ(managers.Count(), 2);
  EXPECT_EQ(TEmpManagersEntity().ManagerType(), emtUnit);
}

// The rows have no portal column, so HasPortalUser stays unset instead of becoming false. The same
// field can be filled from JSON.
TEST(Entities, SubstitutesFromRowsTakeTheNamesAndLeaveThePortalFlag) {
  auto rows = Table({{"Idx", dataset::ftInteger},
                     {"FirstName", dataset::ftString},
                     {"SecondName", dataset::ftString},
                     {"ThirdName", dataset::ftString},
                     {"FirstName2", dataset::ftString},
                     {"SecondName2", dataset::ftString},
                     {"ThirdName2", dataset::ftString},
                     {"QuitDate", dataset::ftDateTime},
                     {"Email", dataset::ftString},
                     {"UnitIdx", dataset::ftInteger},
                     {"Priority", dataset::ftInteger}});
  rows->AppendRecord(
      {9, "Ана", "Б", "В", "Ana", "B", "V", rtl::EncodeDate(2024, 2, 1), "a@x.bg", 3, 2});
  TSubstCollection substitutes;
  EXPECT_EQ(substitutes.LoadFromDataSet(*rows, false), 1);
  const TSubstEntity& ana = *substitutes.Records(0);
  EXPECT_EQ(ana.EmpThirdName2()->GetValue(), "V");
  EXPECT_EQ(ana.QuitDate()->GetValue(), rtl::EncodeDate(2024, 2, 1));
  EXPECT_EQ(ana.UnitIdx()->GetValue(), 3);
  EXPECT_FALSE(ana.HasPortalUser()->HasValue());

  TEmpPersSubstCollection personal;
  personal.LoadFromDataSet(*rows);
  // This load takes no append argument. The second call clears what the first one read, so the
  // count stays 1 instead of 2.
  EXPECT_EQ(personal.LoadFromDataSet(*rows), 1);  // always replaces
  ASSERT_EQ(personal.Count(), 1);
  EXPECT_EQ(personal.Records(0)->Priority()->GetValue(), 2);
  // The row does hold a quit date, 1 February 2024, but the personal collection leaves the field
  // unset although the record has that column.
  EXPECT_FALSE(personal.Records(0)->QuitDate()->HasValue());
  EXPECT_EQ(ColumnNames(*personal.Records(0)),
            "Idx,EmpFirstName,EmpSecondName,EmpThirdName,EmpFirstName2,EmpSecondName2,"
            "EmpThirdName2,QuitDate,Email,UnitIdx,HasPortalUser,Priority");
}

// The table offers Idx alone, so reading the names must raise an exception and not leave them
// silently empty. The exception type is not pinned here.
TEST(Entities, MissingColumnRaisesTheDatasetError) {
  auto rows = Table({{"Idx", dataset::ftInteger}});
  rows->AppendRecord({1});
  TEmpManagersCollection managers;
  EXPECT_ANY_THROW(managers.LoadFromDataSet(*rows, emtUnit, false));
}

// Empty text returns an empty name and uses up no number. After that, the first file has no suffix
// and later ones carry the count of those already held: the third becomes "KavetCalendar(2).ics".
TEST(Entities, AttachmentsAreNumberedAfterTheFirst) {
  TEmailMessageEntity message;
  EXPECT_EQ(ColumnNames(message),
            "Id,Mts,Mu,DbId,SmtpSettingsId,SenderName,SenderEmail,Subject,Recipients,Body,"
            "Priority,Options,CreatedOn,Status,RetryCount,LastProcessedOn,AppId,Attachments");
  TEmailAttachments& attachments = *message.Attachments();
  EXPECT_EQ(attachments.Add(""), "");
  EXPECT_TRUE(attachments.Items().empty());
  attachments.Add("BEGIN:VCALENDAR 1");
  attachments.Add("BEGIN:VCALENDAR 2");
  attachments.Add("BEGIN:VCALENDAR 3");
  ASSERT_EQ(attachments.Items().size(), 3u);
  EXPECT_EQ(attachments.Items()[0].first, "KavetCalendar.ics");
  EXPECT_EQ(attachments.Items()[1].first, "KavetCalendar(1).ics");
  EXPECT_EQ(attachments.Items()[2].first, "KavetCalendar(2).ics");
  EXPECT_EQ(attachments.Items()[2].second, "BEGIN:VCALENDAR 3");
}

}  // namespace
}  // namespace kavet
