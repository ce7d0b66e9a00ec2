/*
 * Gives the marshaller the unit names and field lists of the licence agreement and of the answer
 * to accepting it.
 */
#include "appserver_client/io_objects/administrator_types.h"

namespace kavet {

// A member added to either class also needs an entry in its list here to travel.
DBX_DEFINE_CLASS(TLicenseAgreement, "Administrator.Types.LicenseAgreement", DBX_FIELD(FId),
                 DBX_FIELD(FCreatedOn), DBX_FIELD(FVersion), DBX_FIELD(FVersionDate),
                 DBX_FIELD(FKavetVersion), DBX_FIELD(FContents), DBX_FIELD(FAcceptedOn),
                 DBX_FIELD(FUserId), DBX_FIELD(FUserName), DBX_FIELD(FMachineName),
                 DBX_FIELD(FIpAddress))
DBX_DEFINE_CLASS(TAcceptLicenseAgreementResult, "Administrator.Types.AcceptLicenseAgreementResult",
                 DBX_FIELD(FSuccess), DBX_FIELD(FErrorMessage))

}  // namespace kavet
