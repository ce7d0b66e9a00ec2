#pragma once
// Small types shared by both programs: the domain's enumerations, the
// id/name pair, the document-number data, the wait callback and the shared
// exception classes.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rtl/enum_names.h"
#include "platform/rtl/exceptions.h"

namespace kavet {

// One byte each; the values keep their order from 0. The option enumerations
// are used as sets (bit n is value n). The element names after an enumeration
// are the ones messages print, text converts from and the marshaller sends.
enum TAppType : uint8_t {
  atUnknown,
  atMainSuite,
  atWebDesk,
  atHostAdmin,
  atWebAssets,
  atChecker,
  atWebAppraisal,
  atConsole,
  atTraining,
  atFees,
};
RTL_ENUM_NAMES(TAppType, atUnknown, atMainSuite, atWebDesk, atHostAdmin, atWebAssets, atChecker,
               atWebAppraisal, atConsole, atTraining, atFees);

enum TWebAppType : uint8_t { watPortal, watPossessions, watPerformance };
RTL_ENUM_NAMES(TWebAppType, watPortal, watPossessions, watPerformance);

enum TClientAppType : uint8_t { catUndefined, catKadri, catSalary, catHonorari };
RTL_ENUM_NAMES(TClientAppType, catUndefined, catKadri, catSalary, catHonorari);

enum TExtDocTypes : uint8_t {
  exdContract,
  exdFish,
  exdCertificate,
  exdScannedSick,
  exdScannedDiploma,
  exdImage,
  exdOther,
};

enum TEmpAbsListOption : uint8_t {
  eaoForManager,
  eaoScheduledLeaves,
  eaoAllEmpLeaves,
  eaoForSubstitution,
  eaoNoManager,
};
RTL_ENUM_NAMES_WITH_SET(TEmpAbsListOption, "TEmpAbsListOptions", eaoForManager, eaoScheduledLeaves,
                        eaoAllEmpLeaves, eaoForSubstitution, eaoNoManager);

enum TAbsRequestValidateOption : uint8_t {
  arvoAllowNonWorkBegDate,
  arvoAllowNonWorkEndDate,
  arvoAllowValidAbsNo,
  arvoCheckPlannedLeave,
  arvoAllowAbsenceWhenSubst,
  arvoAllowMultiReplacemnt,
};
RTL_ENUM_NAMES_WITH_SET(TAbsRequestValidateOption, "TAbsRequestValidateOptions",
                        arvoAllowNonWorkBegDate, arvoAllowNonWorkEndDate, arvoAllowValidAbsNo,
                        arvoCheckPlannedLeave, arvoAllowAbsenceWhenSubst, arvoAllowMultiReplacemnt);

enum TAbsRequestValidateError : uint8_t {
  arveInvBegDate,
  arveInvEndDate,
  arveInvAbsYear,
  arveInvReqOption,
  arveInvNoService,
  arveAbsNo,
  arveAbsBeforeAppDateError,
  arveAbsAfterQuitDateError,
  arveOverlapAbs,
  arveNotAvailableRequestDays,
  arveSubstIsAbsent,
  arveReplForPeriod,
  arveReplInAnotherAbsence,
  arveInvalidPmtItemToPlanned,
  arveInvalidPlannedYear,
};
RTL_ENUM_NAMES_WITH_SET(TAbsRequestValidateError, "TAbsRequestValidateErrors", arveInvBegDate,
                        arveInvEndDate, arveInvAbsYear, arveInvReqOption, arveInvNoService,
                        arveAbsNo, arveAbsBeforeAppDateError, arveAbsAfterQuitDateError,
                        arveOverlapAbs, arveNotAvailableRequestDays, arveSubstIsAbsent,
                        arveReplForPeriod, arveReplInAnotherAbsence, arveInvalidPmtItemToPlanned,
                        arveInvalidPlannedYear);

enum TEmployeeIdentifier : uint8_t { eiEGN, eiPersNo, eiOfficeNo };

enum TEmpAbsStatus : uint8_t {
  asApproved,
  asNotApproved,
  asRejected,
  asPlanned,
  asPostponedFeudal,
  asPostponedEmpl,
  asPostponedOther,
  asRequested,
  asRejectedByMngr,
  asPlannedPortal,
  asPlannedPortalSent,
  asPlannedPortalFix,
  asConfirmedBySubst,
  asRejectedBySubst,
  asHomeOffice,
  asRefusedByEmployee,
};
RTL_ENUM_NAMES(TEmpAbsStatus, asApproved, asNotApproved, asRejected, asPlanned, asPostponedFeudal,
               asPostponedEmpl, asPostponedOther, asRequested, asRejectedByMngr, asPlannedPortal,
               asPlannedPortalSent, asPlannedPortalFix, asConfirmedBySubst, asRejectedBySubst,
               asHomeOffice, asRefusedByEmployee);

enum TUsedElementInCampaign : uint8_t {
  uecAnswerScaleElement,
  uecAnswerScale,
  uecCategoryElement,
  uecCategory,
  uecForm,
};
RTL_ENUM_NAMES(TUsedElementInCampaign, uecAnswerScaleElement, uecAnswerScale, uecCategoryElement,
               uecCategory, uecForm);

// An integer id with a name (database lists, pick lists).
struct TIdNamePair {
  int32_t Id = 0;
  std::string Name;

  static TIdNamePair Define(int32_t AId, std::string AName) { return {AId, std::move(AName)}; }
  friend bool operator==(const TIdNamePair&, const TIdNamePair&) = default;
};

// The document-number data of the application server. It travels as a
// marshalled object of unit "KavetDefs.Types", so its fields keep their names.
class TSerialNumData {
 public:
  static constexpr const char* kUnitName = "KavetDefs.Types";

  int32_t Value() const { return FValue; }
  void SetValue(int32_t value) { FValue = value; }
  const std::string& StrValue() const { return FStrValue; }
  void SetStrValue(std::string value) { FStrValue = std::move(value); }

  void CopyFrom(const TSerialNumData& Source) {
    FValue = Source.FValue;
    FStrValue = Source.FStrValue;
  }

  int32_t FValue = 0;
  std::string FStrValue;
};

// The wait callback of long application-server calls (the argument is the
// callers' own; the service host ignores it).
using TProcessMessagesDelegate = std::function<void(bool)>;

RTL_DECLARE_EXCEPTION(EKavetWebMethodException, rtl::Exception);

RTL_DECLARE_EXCEPTION(EInitNotInvokedException, rtl::Exception);

}  // namespace kavet
