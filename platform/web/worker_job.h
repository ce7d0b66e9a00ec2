#pragma once
// A job for one of the server's workers: moved in, run once. It may own what
// must exist once (an answer to finish, a lock to give back), so it is never
// copied.

#include "platform/rtl/unique_function.h"

namespace web {

using TWorkerJob = rtl::TUniqueFunction<void()>;

}  // namespace web
