#pragma once
// The rules of the electronic employee file: document type conversions, who
// must sign which document and who may, the description of a document row,
// the log message text and the signer queries.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/shared/shared_types.h"
#include "platform/dataset/dataset.h"
#include "web_model/efile/efile_types.h"
#include "web_model/efile/kavet_sql_services_intf.h"
#include "web_model/web_common/kavet_web_common.h"

namespace kavet {

// A log line: level and text.
using TEFileLogger = std::function<void(int Level, const std::string& Text)>;

struct TElectronicFileUtils {
  // 2, 3, 4 and 13 are contracts, 5 payslips, 6 certificates, 7 scanned sick
  // leaves, 14 scanned diplomas, 15 images, 16 other documents; any other
  // number raises rtl::Exception "Невалиден тип прикачен документ %d".
  static TExtDocTypes GetExtDocType(int32_t DocumentType);
  // The same as an ordinal; -1 for any other number.
  static int32_t GetExtDocTypeInt(int32_t DocumentType);
  // A TExtDocTypes ordinal back to the portal's number; any other value
  // raises rtl::Exception "Невалиден тип документ %d".
  static TAllExternalDocumentTypes GetAllExtDocType(int32_t DocumentType);

  // Absence request and order, contract, annex, cancellation.
  static bool HasSpecialDescription(TEFileDocumentTypes DocType);
  // Sign statuses 3, 6 and 8.
  static bool IsDocumentSigned(int32_t SignStatus);
  // The document password change and the events from 12 on.
  static bool IsEventDocumentRelated(TEFileLogEventTypes AEventType);
  static bool NeedEmployeeSign(TEFileDocumentTypes DocType, bool IsScanned);
  static bool NeedEmployerSign(TEFileDocumentTypes DocType, bool IsScanned);
  static bool NeedPrioritySign(TEFileDocumentTypes DocType, bool IsScanned);
  static TWebUserRole GetSignRole(TEFileDocumentTypes ADocType, bool AIsScanned);

  // The description of EDocsDS's current row. The field arguments may be
  // missing; the dataset's own fields are looked up by name.
  static std::string GetDocumentNotes(const dataset::TDataSet& EDocsDS,
                                      const dataset::TField* PmtItemNoFld,
                                      const dataset::TField* PmtItemNameFld,
                                      const dataset::TField* AbsFromDateFld,
                                      const dataset::TField* AbsToDateFld,
                                      const dataset::TField* ContrDateFld);

  // {"msgBg":..,"msgEn":..} as text.
  static std::string GetLogMessageData(const std::string& MsgBG, const std::string& MsgEN);

  // The users of the company who hold the signer role of the document type
  // and may sign today (see electronic_file_signers.cpp). A candidate whose
  // checks fail is logged at level 1 and left out. ADataAccess must be given.
  static std::vector<TWebUserDef> GetAvailableSigners(
      TEFileDocumentTypes ADocType, bool AIsScanned, int32_t ACompIdx, bool ALastDayCounts,
      bool AExcludeAbs, const std::shared_ptr<IKavetSQLServices>& ADataAccess,
      const TEFileLogger& ALogger);
  // The documents that wait for the signer's signature: the document id,
  // "%s %s %s" of the employee's names and the employee's e-mail.
  static std::vector<TWebUserDef> GetDocumentsForSigning(
      int32_t AEmpId, const std::shared_ptr<IKavetSQLServices>& ADataAccess);
};

// GetExtDocType of a number the client sent, as the ordinal that is stored;
// an unknown number raises EWebInputDataParseException with the same message.
int32_t ClientExtDocType(int32_t DocumentType);

}  // namespace kavet
