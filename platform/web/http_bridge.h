#pragma once
// The road from the HTTP library to the web module: every request, whatever
// its method, becomes a TWebRequest, runs through the module's action table,
// and its TWebResponse is written back exactly as the action left it.

#include <cstddef>
#include <memory>

#include <httplib.h>

#include "platform/web/web_module.h"

namespace web {

// Installs the bridge's handlers on `server`. Request bodies larger than
// `max_request_size` are answered with 413.
void InstallHttpBridge(httplib::Server& server, std::shared_ptr<const TWebModule> module,
                       size_t max_request_size);

}  // namespace web
