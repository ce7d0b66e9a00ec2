/*
 * Keeps an intrusive list of connections under one mutex, and on request drops those whose clients
 * have gone. A connection's own link tells whether it is listed, so entering or leaving twice in a
 * row changes nothing.
 */
#include "platform/web/served_connections.h"

namespace web::detail {

void TServedConnections::Enter(TServedConnection& connection) {
  std::lock_guard lock(mutex_);
  if (!connection.is_linked()) list_.push_back(connection);
}

void TServedConnections::Leave(TServedConnection& connection) {
  std::lock_guard lock(mutex_);
  if (connection.is_linked()) list_.erase(list_.iterator_to(connection));
}

size_t TServedConnections::GiveUpPlacesOfGone() {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  if (looked_in_vain_ && now - fruitless_look_ < kLookInterval) return 0;
  size_t gone = 0;
  for (auto it = list_.begin(); it != list_.end();) {
    TServedConnection& connection = *it;
    if (!connection.ClientGone()) {
      ++it;
      continue;
    }
    // Its request may still wait for its turn; it no longer holds a place.
    it = list_.erase(it);
    // Already unlinked here, so a later Leave finds nothing to erase.
    connection.GiveUpPlace();
    ++gone;
  }
  // A look that found someone gone leaves the next call free to look at once.
  looked_in_vain_ = gone == 0;
  fruitless_look_ = now;
  return gone;
}

}  // namespace web::detail
