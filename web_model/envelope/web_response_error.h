#pragma once
// The error types an error envelope carries as its "code" (the ordinal).

#include <cstdint>

namespace kavet {

enum class TWebResponseError : std::uint8_t {
  wreNone,               // no error (a processor's initial error type)
  wreInvalidRequest,     // input not built or parsed, parameter out of range, no route
  wreInvalidAppId,       // unknown application id
  wreInvalidDbConfigId,  // database id not configured
  wreConnectToDb,        // no connection to the application server for the database
  wreGetData,            // reading data failed
  wreGetDbParams,        // reading the database parameters failed
  wreWebLogin,           // the web login failed
  wreGetFile,            // a file could not be obtained
  wreInvalidEmailData,   // invalid e-mail data
  wreSaveEmailData,      // saving e-mail data failed
  wreInitNotInvoked,     // the initialisation route was not invoked first
  wreInvalidIdInPath,    // an id the route expects in the path is missing or empty
  wreNoSigningRights,    // the user has no signing rights
  wreInvalidInpuData,    // invalid input data (the name is spelled so on purpose)
};

}  // namespace kavet
