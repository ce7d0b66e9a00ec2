#pragma once
// Names of the shared enumerations that are converted to and from integers,
// and their set types.

#include "core/helpers/enum_info.h"
#include "core/helpers/enum_set.h"
#include "core/shared/shared_types.h"

namespace kavet {

KAVET_ENUM_INFO(TEmpAbsListOption, "TEmpAbsListOptions", eaoForManager, eaoScheduledLeaves,
                eaoAllEmpLeaves, eaoForSubstitution, eaoNoManager);

KAVET_ENUM_INFO(TAbsRequestValidateOption, "TAbsRequestValidateOptions", arvoAllowNonWorkBegDate,
                arvoAllowNonWorkEndDate, arvoAllowValidAbsNo, arvoCheckPlannedLeave,
                arvoAllowAbsenceWhenSubst, arvoAllowMultiReplacemnt);

KAVET_ENUM_INFO(TAbsRequestValidateError, "TAbsRequestValidateErrors", arveInvBegDate,
                arveInvEndDate, arveInvAbsYear, arveInvReqOption, arveInvNoService, arveAbsNo,
                arveAbsBeforeAppDateError, arveAbsAfterQuitDateError, arveOverlapAbs,
                arveNotAvailableRequestDays, arveSubstIsAbsent, arveReplForPeriod,
                arveReplInAnotherAbsence, arveInvalidPmtItemToPlanned, arveInvalidPlannedYear);

KAVET_ENUM_INFO(TEmpAbsStatus, "", asApproved, asNotApproved, asRejected, asPlanned,
                asPostponedFeudal, asPostponedEmpl, asPostponedOther, asRequested, asRejectedByMngr,
                asPlannedPortal, asPlannedPortalSent, asPlannedPortalFix, asConfirmedBySubst,
                asRejectedBySubst, asHomeOffice, asRefusedByEmployee);

using TEmpAbsListOptions = TEnumSet<TEmpAbsListOption>;
using TAbsRequestValidateOptions = TEnumSet<TAbsRequestValidateOption>;
using TAbsRequestValidateErrors = TEnumSet<TAbsRequestValidateError>;

}  // namespace kavet
