/*
 * Checks the rules of the electronic file that need no database: which dates count as empty, how
 * document types convert, who has to sign what, when a document is signed and which note describes
 * it. Most tests run a table of cases through the static functions of TElectronicFileUtils. The
 * signing test works on TEddosierDocument objects instead, and the notes test builds a small
 * in-memory dataset for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/dataset/dataset.h"
#include "web_model/efile/efile_types.h"
#include "web_model/input_data/eddosier_document.h"
#include "web_model/input_data/electronic_file_utils.h"

namespace kavet {
namespace {

using Utils = TElectronicFileUtils;

TEST(EFileDates, EmptyIsTheWholeDayOf2040OrBelowOne) {
  const struct {
    double date;
    bool empty;
  } cases[] = {{0, true},    {0.5, true}, {51501.0, true},   {51501.75, true}, {51502.0, false},
               {1.0, false}, {-3, true},  {51500.99, false}, {NAN, false}};
  for (const auto& c : cases) EXPECT_EQ(IsEmptyEFileDate(c.date), c.empty) << c.date;
  EXPECT_EQ(EFileDateToText(false, rtl::EncodeDate(2024, 3, 5)), "05.03.2024");
  // The first argument decides whether an empty date becomes an empty text. With false the
  // placeholder date is printed like any other, as the next check shows.
  EXPECT_EQ(EFileDateToText(true, EFileEmptyDate), "");
  EXPECT_EQ(EFileDateToText(false, EFileEmptyDate), "31.12.2040");
}

// The conversion loses detail: portal types 2, 3, 4 and 13 all become kind 0, and kind 0 goes back
// to 13. So 2 does not survive a round trip, while 5 does.
TEST(EFileTypes, PortalTypesConvertToDocumentKindsAndBack) {
  const struct {
    int32_t portal;
    int32_t kind;
    int32_t back;
  } cases[] = {{2, 0, 13}, {3, 0, 13},  {4, 0, 13},  {13, 0, 13}, {5, 1, 5},   {6, 2, 6},
               {7, 3, 7},  {14, 4, 14}, {15, 5, 15}, {16, 6, 16}, {8, -1, -1}, {-1, -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::GetExtDocTypeInt(c.portal), c.kind) << c.portal;
    // Unknown types are reported in two ways: GetExtDocTypeInt returns -1 and GetExtDocType
    // throws. There is no kind to convert back, so the case ends here.
    if (c.kind < 0) {
      EXPECT_THROW(Utils::GetExtDocType(c.portal), rtl::Exception) << c.portal;
      continue;
    }
    EXPECT_EQ(Utils::GetExtDocType(c.portal), c.kind);
    EXPECT_EQ(Utils::GetAllExtDocType(c.kind), c.back);
  }
  try {
    // The kinds in the table end at 6, so 7 is refused. The two directions have different
    // messages, and each includes the rejected number.
    Utils::GetAllExtDocType(7);
    ADD_FAILURE();
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "Невалиден тип документ 7");
  }
  try {
    Utils::GetExtDocType(8);
    ADD_FAILURE();
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(), "Невалиден тип прикачен документ 8");
  }
}

// Scanning overrides the type's own rule. A contract normally needs both sides and a priority
// signature, but once scanned it needs only the employer, in the role for scanned documents. A
// payslip needs no signature until it is scanned.
TEST(EFileTypes, WhoSignsWhichDocument) {
  // type, scanned: employee, employer, priority, role
  const struct {
    TEFileDocumentTypes type;
    bool scanned;
    bool employee, employer, priority;
    TWebUserRole role;
  } cases[] = {
      {efdtAbsenceRequest, false, true, false, false, wurPortalEmployee},
      {efdtAbsenceOrder, false, false, true, false, wurSignerAbsence},
      {efdtContract, false, true, true, true, wurSignerContracts},
      {efdtContract, true, false, true, false, wurSignerScannedDocuments},
      {efdtCancelContract, false, true, true, true, wurSignerContracts},
      {efdtPayslip, false, false, false, false, wurPortalEmployee},
      {efdtOfficialNotice, false, false, true, true, wurSignerBusinessNote},
      {efdtEmpSignedDocument, false, true, false, false, wurPortalEmployee},
      {efdtBilateralDocument, false, true, true, true, wurSignerOtherDocuments},
      {efdtEmpSignedDocFromEmployer, false, true, false, false, wurPortalEmployee},
      {efdtPayslip, true, false, true, false, wurSignerScannedDocuments},
  };
  for (const auto& c : cases) {
    // Adds the type and the scanned flag to any failure in this round, as the checks alone would
    // not say which row failed.
    SCOPED_TRACE(std::to_string(c.type) + (c.scanned ? " scanned" : ""));
    EXPECT_EQ(Utils::NeedEmployeeSign(c.type, c.scanned), c.employee);
    EXPECT_EQ(Utils::NeedEmployerSign(c.type, c.scanned), c.employer);
    // A priority signature does not follow from the employer's signature: the absence order needs
    // the employer but no priority.
    EXPECT_EQ(Utils::NeedPrioritySign(c.type, c.scanned), c.priority);
    // In the rows where the employer does not sign, the role is the portal employee, even for the
    // payslip that nobody signs.
    EXPECT_EQ(Utils::GetSignRole(c.type, c.scanned), c.role);
  }
  EXPECT_TRUE(Utils::HasSpecialDescription(efdtCancelContract));
  EXPECT_FALSE(Utils::HasSpecialDescription(efdtPayslip));
  for (int status = 0; status < 10; ++status) {
    // Of the statuses 0 to 9 only 3, 6 and 8 count as signed, so a comparison such as status >= 3
    // would be wrong.
    EXPECT_EQ(Utils::IsDocumentSigned(status), status == 3 || status == 6 || status == 8);
  }
  EXPECT_TRUE(Utils::IsEventDocumentRelated(efetDocumentPasswordChange));
  EXPECT_FALSE(Utils::IsEventDocumentRelated(efetAbsenceDelete));
  EXPECT_TRUE(Utils::IsEventDocumentRelated(efetUploadDocumentEmployee));
  EXPECT_TRUE(Utils::IsEventDocumentRelated(efetDocumentSigningWithCQES));
}

// Makes a signing in which only the date is set. A date of 0 stands for one that has not been
// signed yet.
std::unique_ptr<TSigningRec> Signing(double date) {
  auto signing = std::make_unique<TSigningRec>();
  signing->FSignDate = date;
  return signing;
}

TEST(EddosierDocument, IsSignedByTheEmployeeAndEverySigning) {
  TEddosierDocument request;  // type 0: the employee's sign date
  EXPECT_FALSE(request.IsSigned());
  request.FSignDate = EFileEmptyDate;
  EXPECT_FALSE(request.IsSigned());
  request.FSignDate = rtl::EncodeDate(2024, 5, 1);
  EXPECT_TRUE(request.IsSigned());

  TEddosierDocument contract;
  contract.FDocumentType = efdtContract;
  EXPECT_FALSE(contract.IsSigned());  // no signings: the employee part, false
  // The contract's own FSignDate stays unset, so the result comes from the list of signings alone.
  contract.FSignings.push_back(Signing(rtl::EncodeDate(2024, 5, 1)));
  EXPECT_TRUE(contract.IsSigned());
  contract.FSignings.push_back(Signing(0));
  // One signing without a date is enough to make the whole document unsigned, whatever the others
  // say.
  EXPECT_FALSE(contract.IsSigned());

  TEddosierDocument scanned_request;
  scanned_request.FIsScanned = true;
  scanned_request.FSignDate = rtl::EncodeDate(2024, 5, 1);
  // Being scanned moves an absence request from the employee's date to the signings. Its own date
  // no longer counts, and with an empty list it is not signed until the dated entry below is
  // added.
  EXPECT_FALSE(scanned_request.IsSigned());
  scanned_request.FSignings.push_back(Signing(rtl::EncodeDate(2024, 5, 2)));
  EXPECT_TRUE(scanned_request.IsSigned());
}

// Builds an open table without rows. The order of the columns must match the order of values in
// the case rows of DescribeEachKindOfRow, because AppendRecord fills them by position.
std::unique_ptr<dataset::TMemTable> DocumentRows() {
  auto rows = std::make_unique<dataset::TMemTable>();
  rows->FieldDefs().Add("DocumentType", dataset::ftInteger);
  rows->FieldDefs().Add("AbsenceId", dataset::ftInteger);
  rows->FieldDefs().Add("IsScanned", dataset::ftBoolean);
  rows->FieldDefs().Add("LbrRelDocId", dataset::ftInteger);
  rows->FieldDefs().Add("Notes", dataset::ftString, 100);
  rows->FieldDefs().Add("ItemNo", dataset::ftInteger);
  rows->FieldDefs().Add("ItemName", dataset::ftString, 100);
  rows->FieldDefs().Add("FromDate", dataset::ftDateTime);
  rows->FieldDefs().Add("ToDate", dataset::ftDateTime);
  rows->FieldDefs().Add("ContrDate", dataset::ftDateTime);
  rows->CreateDataSet();
  return rows;
}

TEST(DocumentNotes, DescribeEachKindOfRow) {
  using dataset::Variant;
  const Variant null;
  // The period used in the absence cases, printed as 01.07.2024-05.07.2024 when the date fields
  // are passed in.
  const double july1 = rtl::EncodeDate(2024, 7, 1);
  const double july5 = rtl::EncodeDate(2024, 7, 5);
  const struct {
    std::vector<Variant> row;
    bool with_item, with_dates, with_contract;
    const char* notes;
  } cases[] = {
      {{1, null, false, 0, "", 0, "", null, null, null}, true, true, true, "Изтрито отсъствие"},
      {{1, null, true, 0, "", 0, "", null, null, null}, true, true, true, ""},
      {{0, 44, false, 0, "", 0, "", july1, july5, null},
       false,
       false,
       false,
       "Отсъствие с идентификатор 44"},
      {{0, 44, false, 0, "", 12, "Платен", july1, july5, null},
       true,
       true,
       false,
       "12. Платен: 01.07.2024-05.07.2024"},
      {{0, 44, false, 0, "", 0, "Платен", july1, july5, null},
       true,
       true,
       false,
       "???: 01.07.2024-05.07.2024"},
      {{3, null, false, 71, "", 0, "", null, null, EFileEmptyDate},
       false,
       false,
       true,
       "Трудов документ с идентификатор 71"},
      {{4, null, false, 71, "", 0, "", null, null, july1},
       false,
       false,
       true,
       "В сила от 01.07.2024"},
      {{4, null, false, 71, "", 0, "", null, null, july1},
       false,
       false,
       false,
       "Трудов документ с идентификатор 71"},
      {{8, null, false, 0, "Бележка", 0, "", null, null, july1}, true, true, true, "Бележка"},
  };
  // Stored notes are returned as they are, even when a contract date is available. Otherwise an
  // absence is described by its item and period, and a labour document by its start date, each
  // falling back to its identifier when those fields are not passed. The placeholder date of 2040
  // also leads to the identifier.
  for (const auto& c : cases) {
    auto rows = DocumentRows();
    rows->AppendRecord(c.row);
    rows->First();
    const dataset::TField* item_no = c.with_item ? &rows->FieldByName("ItemNo") : nullptr;
    const dataset::TField* item_name = c.with_item ? &rows->FieldByName("ItemName") : nullptr;
    // These pointers refer to fields of this round's table, so they must not be kept after it is
    // destroyed at the end of the loop body.
    const dataset::TField* from = c.with_dates ? &rows->FieldByName("FromDate") : nullptr;
    const dataset::TField* to = c.with_dates ? &rows->FieldByName("ToDate") : nullptr;
    const dataset::TField* contract = c.with_contract ? &rows->FieldByName("ContrDate") : nullptr;
    EXPECT_EQ(Utils::GetDocumentNotes(*rows, item_no, item_name, from, to, contract), c.notes);
  }
}

}  // namespace
}  // namespace kavet
