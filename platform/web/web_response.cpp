#include "platform/web/web_response.h"

#include "platform/rtl/unicode.h"

namespace web {

namespace {
thread_local bool t_io_thread = false;
}  // namespace

bool OnIoThread() noexcept { return t_io_thread; }
void MarkIoThread() noexcept { t_io_thread = true; }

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
  pending->deferred_ = true;
  pending->OnDeferred();
  return TWebDeferral(std::move(pending));
}

bool TWebResponse::RunOnWorker(std::function<void()> Job) const {
  const std::shared_ptr<TWebPendingAnswer> pending = Pending.lock();
  return pending && pending->RunOnWorker(std::move(Job));
}

}  // namespace web
