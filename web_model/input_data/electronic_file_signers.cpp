// The signer queries of the electronic file. The query texts are the
// server's; only integers and a date the gateway formats go into them.

#include <exception>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "web_model/clock/today_clock.h"
#include "web_model/input_data/electronic_file_utils.h"

namespace kavet {

namespace {

// Called first by both public queries, so a null gateway ends in an exception that names the
// argument, before it is dereferenced.
void CheckDataAccess(const std::shared_ptr<IKavetSQLServices>& ADataAccess) {
  if (!ADataAccess) {
    throw rtl::EArgumentNilException(
        rtl::Format("Specified argument cannot be nil: %s", "ADataAccess"));
  }
}

// Runs the query into a new dataset that the caller owns and puts it on its first row, so callers
// can read fields or loop until Eof at once. An exception from OpenQuery frees the dataset and
// passes on to the caller.
std::unique_ptr<dataset::TDataSet> Query(IKavetSQLServices& DataAccess, const std::string& SQL,
                                         bool FirstQuery) {
  auto rows = std::make_unique<dataset::TClientDataSet>();
  DataAccess.OpenQuery(SQL, *rows, FirstQuery);
  rows->First();
  return rows;
}

// Whether the employee may sign today: still employed (the quit date after
// the reference day, the hire date not after today) and, with ExcludeAbs,
// not absent today. Person statuses 1 and 2 never sign; the X4 flag skips
// the employment checks.
bool MaySign(IKavetSQLServices& DataAccess, int32_t EmpId, int32_t X4Flags, bool LastDayCounts,
             bool ExcludeAbs) {
  const auto employee =
      Query(DataAccess,
            rtl::Format("  SELECT PersonStatus, AppDate, QuitDate FROM Employees WHERE (Idx = %d)",
                        EmpId),
            false);
  const int32_t status = employee->FieldByName("PersonStatus").AsInteger();
  // Tested before the flag, so the flag cannot let these two statuses sign.
  if (status == 1 || status == 2) return false;
  // This return also passes over the absence query below, even when ExcludeAbs is set.
  if ((X4Flags & X4FlagMask) != 0) return true;

  const rtl::TDateTime today = TTodayClock::Today();
  // Dates count in days, so the reference becomes yesterday when the last day counts. With today
  // 46000 and quit date 46000, 46000 <= 45999 is false and the employee may still sign; without
  // LastDayCounts, 46000 <= 46000 refuses.
  const rtl::TDateTime reference = LastDayCounts ? today - 1 : today;
  const rtl::TDateTime quit_date = employee->FieldByName("QuitDate").AsDateTime();
  const rtl::TDateTime hire_date = employee->FieldByName("AppDate").AsDateTime();
  // An empty quit date means no end of employment and passes, while an empty hire date on the next
  // line refuses.
  if (!IsEmptyEFileDate(quit_date) && quit_date <= reference) return false;
  if (IsEmptyEFileDate(hire_date) || hire_date > today) return false;

  if (ExcludeAbs) {
    const std::string day = EFileDateToText(false, today);
    // Finds absences with status 0 or 1 whose period includes today, first and last day counted.
    // One row is enough to refuse.
    const auto absences = Query(
        DataAccess,
        rtl::Format("  SELECT AbsStatus, FromDate, ToDate FROM EmpAbs\r\n"
                    "  WHERE (EmpIdx = %d) and (AbsStatus in (%d,%d)) and (FromDate <= '%s') and "
                    "(ToDate >= '%s')",
                    EmpId, 0, 1, day, day),
        false);
    if (!absences->Eof()) return false;
  }
  return true;
}

}  // namespace

// Finds the signers of a company for a document: the type and the scanned flag give the role, one
// query gives the candidates with that role, and MaySign filters them one by one. The result keeps
// the query's order and is empty when nobody qualifies. MaySign runs up to two more queries per
// candidate.
std::vector<TWebUserDef> TElectronicFileUtils::GetAvailableSigners(
    TEFileDocumentTypes ADocType, bool AIsScanned, int32_t ACompIdx, bool ALastDayCounts,
    bool AExcludeAbs, const std::shared_ptr<IKavetSQLServices>& ADataAccess,
    const TEFileLogger& ALogger) {
  CheckDataAccess(ADataAccess);
  const int role = TKavetWebCommon::GetRoleId(GetSignRole(ADocType, AIsScanned));
  // The condition on KavetE9.X3 drops rows for which the LEFT JOIN found no match, so only
  // candidates with the role remain.
  const auto candidates = Query(
      *ADataAccess,
      rtl::Format("  SELECT * FROM %s LEFT JOIN %s ON %s.%s=%s.%s WHERE %s.%s=%d AND %s.%s=%d",
                  "KavetE7", "KavetE9", "KavetE9", "X2", "KavetE7", "X", "KavetE7", "X3", ACompIdx,
                  "KavetE9", "X3", role),
      true);
  std::vector<TWebUserDef> signers;
  for (; !candidates->Eof(); candidates->Next()) {
    const int32_t emp_id = candidates->FieldByName("X5").AsInteger();
    const std::string name = candidates->FieldByName("X1").AsString();
    const std::string email = candidates->FieldByName("X7").AsString();
    // Stays false if MaySign throws: a candidate whose check fails is logged and left out, and the
    // loop goes on with the next. The id, name and e-mail are read before the try, so an error
    // there ends the whole call.
    bool may_sign = false;
    try {
      may_sign = MaySign(*ADataAccess, emp_id, candidates->FieldByName("X4").AsInteger(),
                         ALastDayCounts, AExcludeAbs);
    } catch (const std::exception& e) {
      // The logger is optional; without one the candidate is dropped silently.
      if (ALogger) {
        ALogger(1, rtl::Format("Грешка при проверка на потребител (%d) %s: %s", emp_id, name,
                               e.what()));
      }
    }
    if (may_sign) signers.push_back(TWebUserDef::Create(emp_id, name, email));
  }
  return signers;
}

// Lists what the given signer has yet to sign. TWebUserDef is reused as a carrier: its id is the
// document's DocId, and the name and e-mail belong to the employee the document is about, not to
// the signer. Two open signings of one document give two items.
std::vector<TWebUserDef> TElectronicFileUtils::GetDocumentsForSigning(
    int32_t AEmpId, const std::shared_ptr<IKavetSQLServices>& ADataAccess) {
  CheckDataAccess(ADataAccess);
  const auto rows = Query(
      *ADataAccess,
      rtl::Format("  SELECT SignType, SignDate, SignStatus, S.DocId, E.FirstName, E.SecondName, "
                  "E.ThirdName, E.Email\r\n"
                  "  FROM KavetWeb.EDSignings S INNER JOIN Employees E ON (S.EmpId = E.Idx)\r\n"
                  "  WHERE (SignerId = %d)",
                  AEmpId),
      false);
  std::vector<TWebUserDef> documents;
  for (; !rows->Eof(); rows->Next()) {
    const int32_t sign_type = rows->FieldByName("SignType").AsInteger();
    // Sign type 0 is judged by its date, the others by their status alone. A row of type 0 without
    // a SignDate is listed; a row of another type with a date is still listed if IsDocumentSigned
    // rejects its status.
    const bool is_signed = sign_type != 0
                               ? IsDocumentSigned(rows->FieldByName("SignStatus").AsInteger())
                               : !IsEmptyEFileDate(rows->FieldByName("SignDate").AsDateTime());
    if (is_signed) continue;
    documents.push_back(
        TWebUserDef::Create(rows->FieldByName("DocId").AsInteger(),
                            rtl::Format("%s %s %s", rows->FieldByName("FirstName").AsString(),
                                        rows->FieldByName("SecondName").AsString(),
                                        rows->FieldByName("ThirdName").AsString()),
                            rows->FieldByName("Email").AsString()));
  }
  return documents;
}

}  // namespace kavet
