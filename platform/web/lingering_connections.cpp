/*
 * Holds closing connections, oldest first, through weak pointers that don't keep them alive, and
 * ends a batch of them when client sockets run short.
 */
#include "platform/web/lingering_connections.h"

#include <array>
#include <utility>

namespace web::detail {

void TLingeringConnections::Enter(TLingeringConnection& Connection,
                                  std::weak_ptr<TLingeringConnection> Self) {
  std::lock_guard lock(mutex_);
  if (Connection.Listed()) return;
  Connection.self_ = std::move(Self);
  line_.Append(Connection);
}

void TLingeringConnections::Leave(TLingeringConnection& Connection) {
  std::lock_guard lock(mutex_);
  line_.Remove(Connection);
  Connection.self_.reset();
}

// Strong references taken under mutex_ keep the batch alive until EndLinger runs, after the lock
// is released. Expired entries leave the line uncounted, so 0 doesn't prove that the line was
// empty.
size_t TLingeringConnections::EndOldest() {
  std::array<std::shared_ptr<TLingeringConnection>, kEndedAtOnce> ending;
  size_t count = 0;
  {
    std::lock_guard lock(mutex_);
    while (count < ending.size() && line_.Oldest() != nullptr) {
      auto& oldest = static_cast<TLingeringConnection&>(*line_.Oldest());
      line_.Remove(oldest);
      // One whose last owner is letting it go is ending anyway.
      if (auto alive = std::exchange(oldest.self_, {}).lock()) ending[count++] = std::move(alive);
    }
  }
  for (size_t i = 0; i < count; ++i) ending[i]->EndLinger();
  return count;
}

}  // namespace web::detail
