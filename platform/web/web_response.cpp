/*
 * Implements header replacement and the one-time deferral of a response, beside a per-thread I/O
 * mark and a per-thread count of live TMoreWorkHere objects.
 */
#include "platform/web/web_response.h"

#include "platform/rtl/unicode.h"

namespace web {

namespace {
thread_local bool t_io_thread = false;
// A count, not a flag, so scopes can nest: with two open, Active() holds until both are gone.
thread_local int t_more_work = 0;
}  // namespace

bool OnIoThread() noexcept { return t_io_thread; }
void MarkIoThread() noexcept { t_io_thread = true; }

TMoreWorkHere::TMoreWorkHere() noexcept { ++t_more_work; }
TMoreWorkHere::~TMoreWorkHere() { --t_more_work; }
bool TMoreWorkHere::Active() noexcept { return t_more_work > 0; }

void TWebResponse::SetCustomHeader(std::string_view name, std::string value) {
  for (auto& header : CustomHeaders) {
    if (rtl::SameTextAscii(header.Name, name)) {
      header.Value = std::move(value);
      return;
    }
  }
  CustomHeaders.push_back({std::string(name), std::move(value)});
}

TWebDeferral TWebResponse::Defer() {
  std::shared_ptr<TWebPendingAnswer> pending = Pending.lock();
  if (!pending || pending->deferred_) return {};
  // Set before OnDeferred() runs, so any further Defer() for this answer gets an empty deferral.
  pending->deferred_ = true;
  pending->OnDeferred();
  return TWebDeferral(std::move(pending));
}

}  // namespace web
