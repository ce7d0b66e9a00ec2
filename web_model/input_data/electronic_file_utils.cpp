/*
 * Holds the fixed rules of the electronic employee file as stateless static functions: type
 * conversions, signing rules, row descriptions and log texts. Type numbers from the portal are
 * folded into fewer internal types on the way in and expanded to one representative on the way
 * out, so the trip is not reversible for contracts. The signing functions answer from the document
 * type and the scanned flag, and the flag is tested first because it overrides the type. Several
 * checks compare enum values by order, so the order of the enum members is part of the logic.
 */
#include "web_model/input_data/electronic_file_utils.h"

#include "platform/dbx/rest_json.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "web_model/input_data/input_data_exceptions.h"
#include "web_model/input_data/web_event_message.h"

namespace kavet {

TExtDocTypes TElectronicFileUtils::GetExtDocType(int32_t DocumentType) {
  // The negative result is the only sign of an unknown number, so it must be tested before the
  // cast, which would accept it silently.
  const int32_t type = GetExtDocTypeInt(DocumentType);
  if (type < 0) {
    throw rtl::Exception(rtl::Format("Невалиден тип прикачен документ %d", DocumentType));
  }
  return static_cast<TExtDocTypes>(type);
}

// Four contract-like numbers share exdContract, so the exact kind is lost here. Callers that
// prefer a test to an exception use this variant and must check for -1.
int32_t TElectronicFileUtils::GetExtDocTypeInt(int32_t DocumentType) {
  switch (DocumentType) {
    case aedtContract:
    case aedtAddContract:
    case aedtCancelContract:
    case aedtLabourDocument:
      return exdContract;
    case aedtPayslip:
      return exdFish;
    case aedtOfficialNotice:
      return exdCertificate;
    case aedtSickLeave:
      return exdScannedSick;
    case aedtScannedDiploma:
      return exdScannedDiploma;
    case aedtImage:
      return exdImage;
    case aedtOther:
      return exdOther;
    default:
      return -1;
  }
}

// For contracts this is not the inverse of GetExtDocTypeInt: aedtAddContract becomes exdContract
// there and returns from here as aedtLabourDocument. The other types come back unchanged.
TAllExternalDocumentTypes TElectronicFileUtils::GetAllExtDocType(int32_t DocumentType) {
  switch (DocumentType) {
    case exdContract:
      return aedtLabourDocument;
    case exdFish:
      return aedtPayslip;
    case exdCertificate:
      return aedtOfficialNotice;
    case exdScannedSick:
      return aedtSickLeave;
    case exdScannedDiploma:
      return aedtScannedDiploma;
    case exdImage:
      return aedtImage;
    case exdOther:
      return aedtOther;
    default:
      throw rtl::Exception(rtl::Format("Невалиден тип документ %d", DocumentType));
  }
}

// Relies on the types with a special description standing before efdtPayslip in the enum; a new
// type inserted ahead of it would be included too.
bool TElectronicFileUtils::HasSpecialDescription(TEFileDocumentTypes DocType) {
  return DocType < efdtPayslip;
}

// Matches exact values, not a threshold: 6 counts as signed, while 5 and 7 do not.
bool TElectronicFileUtils::IsDocumentSigned(int32_t SignStatus) {
  return SignStatus == 3 || SignStatus == 6 || SignStatus == 8;
}

// The range is inclusive at both ends and follows the enum order; the password change lies outside
// it and is therefore tested separately.
bool TElectronicFileUtils::IsEventDocumentRelated(TEFileLogEventTypes AEventType) {
  return AEventType == efetDocumentPasswordChange ||
         (AEventType >= efetUploadDocumentEmployee && AEventType <= efetDocumentSigningWithCQES);
}

bool TElectronicFileUtils::NeedEmployeeSign(TEFileDocumentTypes DocType, bool IsScanned) {
  // A scan never waits for the employee, even when its type is in the list below.
  if (IsScanned) return false;
  switch (DocType) {
    case efdtAbsenceRequest:
    case efdtContract:
    case efdtAddContract:
    case efdtCancelContract:
    case efdtEmpSignedDocument:
    case efdtBilateralDocument:
    case efdtEmpSignedDocFromEmployer:
      return true;
    default:
      return false;
  }
}

bool TElectronicFileUtils::NeedEmployerSign(TEFileDocumentTypes DocType, bool IsScanned) {
  // A scan needs the employer's signature whatever its type, so an otherwise unlisted type also
  // gives true.
  if (IsScanned) return true;
  switch (DocType) {
    case efdtAbsenceOrder:
    case efdtContract:
    case efdtAddContract:
    case efdtCancelContract:
    case efdtOfficialNotice:
    case efdtBilateralDocument:
      return true;
    default:
      return false;
  }
}

bool TElectronicFileUtils::NeedPrioritySign(TEFileDocumentTypes DocType, bool IsScanned) {
  // NeedEmployerSign is true for every scan, hence the separate exclusion. What remains is the
  // employer's list without the absence order: an unscanned efdtContract gives true, a scanned one
  // false.
  return NeedEmployerSign(DocType, IsScanned) && !IsScanned && DocType != efdtAbsenceOrder;
}

// The types listed are the ones NeedEmployerSign accepts, so a type added there needs a role here
// as well; otherwise it falls to wurPortalEmployee.
TWebUserRole TElectronicFileUtils::GetSignRole(TEFileDocumentTypes ADocType, bool AIsScanned) {
  if (AIsScanned) return wurSignerScannedDocuments;
  switch (ADocType) {
    case efdtAbsenceOrder:
      return wurSignerAbsence;
    case efdtContract:
    case efdtAddContract:
    case efdtCancelContract:
      return wurSignerContracts;
    case efdtOfficialNotice:
      return wurSignerBusinessNote;
    case efdtBilateralDocument:
      return wurSignerOtherDocuments;
    default:
      return wurPortalEmployee;
  }
}

std::string TElectronicFileUtils::GetDocumentNotes(const dataset::TDataSet& EDocsDS,
                                                   const dataset::TField* PmtItemNoFld,
                                                   const dataset::TField* PmtItemNameFld,
                                                   const dataset::TField* AbsFromDateFld,
                                                   const dataset::TField* AbsToDateFld,
                                                   const dataset::TField* ContrDateFld) {
  // The row's type picks one of three forms by enum order: below efdtContract an absence, up to
  // efdtCancelContract a labour document, above that the stored notes.
  const int32_t type = EDocsDS.FieldByName("DocumentType").AsInteger();
  if (type < efdtContract) {
    const dataset::TField& absence = EDocsDS.FieldByName("AbsenceId");
    // Without a linked absence, a scan gets an empty description, while any other document is
    // described as belonging to a deleted absence.
    if (absence.IsNull()) {
      return EDocsDS.FieldByName("IsScanned").AsBoolean() ? std::string() : "Изтрито отсъствие";
    }
    std::string text = rtl::Format("Отсъствие с идентификатор %d", absence.AsInteger());
    // The placeholder stays when the item number field is missing or not above 0. It shows only if
    // the dates are given, because the identifier text does not use it.
    std::string item = "???";
    if (PmtItemNoFld && PmtItemNoFld->AsInteger() > 0) {
      item = rtl::Format("%d. %s", PmtItemNoFld->AsInteger(),
                         PmtItemNameFld ? PmtItemNameFld->AsString() : std::string());
    }
    // Both date fields are needed to replace the identifier text. With number 5 and name "X" the
    // result reads "5. X: from-to"; with one field missing, the absence id is shown instead.
    if (AbsFromDateFld && AbsToDateFld) {
      text = rtl::Format("%s: %s-%s", item, EFileDateToText(false, AbsFromDateFld->AsDateTime()),
                         EFileDateToText(false, AbsToDateFld->AsDateTime()));
    }
    return text;
  }
  if (type <= efdtCancelContract) {
    // A missing field and an empty date are treated alike: both fall through to the text with the
    // labour document's id.
    if (ContrDateFld && !IsEmptyEFileDate(ContrDateFld->AsDateTime())) {
      return rtl::Format("В сила от %s", EFileDateToText(false, ContrDateFld->AsDateTime()));
    }
    return rtl::Format("Трудов документ с идентификатор %d",
                       EDocsDS.FieldByName("LbrRelDocId").AsInteger());
  }
  return EDocsDS.FieldByName("Notes").AsString();
}

// The two texts travel as one marshalled TWebEventMessage, so the JSON member names come from that
// class and not from here.
std::string TElectronicFileUtils::GetLogMessageData(const std::string& MsgBG,
                                                    const std::string& MsgEN) {
  TWebEventMessage message;
  message.FMsgBg = MsgBG;
  message.FMsgEn = MsgEN;
  return dbx::TRestJson::ObjectToJsonString(message);
}

// Uses the raising conversion inside ReadClientInput rather than GetExtDocTypeInt, so the -1
// marker cannot reach the caller as a type to store.
int32_t ClientExtDocType(int32_t DocumentType) {
  return ReadClientInput([DocumentType] {
    return static_cast<int32_t>(TElectronicFileUtils::GetExtDocType(DocumentType));
  });
}

}  // namespace kavet
