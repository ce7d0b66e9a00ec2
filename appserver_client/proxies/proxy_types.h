#pragma once
// What the typed clients' operations take and give: scalars, streams, the
// travelling classes of the server methods, and the connection's
// server-methods client they are made on.

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "appserver_client/call_layer/server_methods_client_common.h"
#include "appserver_client/io_objects/administrator_types.h"
#include "appserver_client/io_objects/array_wrapper.h"
#include "appserver_client/io_objects/calendar_wrappers.h"
#include "appserver_client/io_objects/noinap_types.h"
#include "appserver_client/io_objects/object_list.h"
#include "appserver_client/io_objects/portal_methods_io.h"
#include "appserver_client/io_objects/serial_num_data.h"
#include "appserver_client/io_objects/server_methods_io.h"
#include "core/shared/shared_types.h"
#include "platform/dbx/json_marshal.h"
#include "platform/rtl/datetime.h"
#include "web_model/input_data/employee_input_data.h"
