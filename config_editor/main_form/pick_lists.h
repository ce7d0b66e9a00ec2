#pragma once
// The fixed pick lists of the server settings: each item's text is the
// pair's name and its data the value the setting takes.

#include <array>

#include "core/shared/shared_types.h"

namespace kavet {

// The portal's login mode ("AuthMode").
const std::array<TIdNamePair, 4>& AuthModes();
// The log level ("EventLogLevel").
const std::array<TIdNamePair, 3>& EventLogLevels();

}  // namespace kavet
