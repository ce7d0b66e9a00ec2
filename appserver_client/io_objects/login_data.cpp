/*
 * Gives the marshaller the field list of the login record, under the unit name shared by the
 * common server-method objects.
 */
#include "appserver_client/io_objects/login_data.h"

#include "appserver_client/io_objects/server_methods_io.h"

namespace kavet {

DBX_DEFINE_CLASS(TLoginData, kKavetDSCommonUnit, DBX_FIELD(FWinUser), DBX_FIELD(FUserName),
                 DBX_FIELD(FUserPwd), DBX_FIELD(FUserId), DBX_FIELD(FDbmsType),
                 DBX_FIELD(FClientId), DBX_FIELD(FAppType), DBX_FIELD(FClientType))

}  // namespace kavet
