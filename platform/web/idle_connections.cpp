#include "platform/web/idle_connections.h"

#include <algorithm>
#include <utility>

namespace web::detail {

void TIdleConnections::Enter(TIdleConnection& connection, std::weak_ptr<TIdleConnection> self,
                             uint64_t wait) {
  std::unique_lock lock(mutex_);
  if (connection.listed_ || connection.chosen_ || wait <= connection.ended_) return;
  if (closing_all_) {
    const std::shared_ptr<TIdleConnection> closed = self.lock();
    if (!closed) return;
    connection.chosen_ = true;
    lock.unlock();
    closed->CloseForRoom();
    return;
  }
  connection.self_ = std::move(self);
  connection.listed_ = true;
  connection.prev_ = tail_;
  connection.next_ = nullptr;
  if (tail_ != nullptr) {
    tail_->next_ = &connection;
  } else {
    head_ = &connection;
  }
  tail_ = &connection;
}

bool TIdleConnections::Leave(TIdleConnection& connection, uint64_t wait) {
  std::lock_guard lock(mutex_);
  connection.ended_ = std::max(connection.ended_, wait);
  if (connection.listed_) Unlink(connection);
  return !connection.chosen_;
}

bool TIdleConnections::Wake(TIdleConnection& connection, uint64_t wait) {
  std::lock_guard lock(mutex_);
  connection.ended_ = std::max(connection.ended_, wait);
  return !connection.chosen_;
}

bool TIdleConnections::CloseOldest() {
  std::shared_ptr<TIdleConnection> oldest;
  {
    std::lock_guard lock(mutex_);
    int passed_over = 0;
    for (TIdleConnection* next = head_; next != nullptr && !oldest && passed_over < kPassedOver;) {
      TIdleConnection& first = *next;
      next = first.next_;
      // One whose last owner is letting it go is ending anyway.
      std::shared_ptr<TIdleConnection> candidate = first.self_.lock();
      if (candidate && !closing_all_ && candidate->BytesWaiting()) {
        ++passed_over;
        continue;
      }
      oldest = std::move(candidate);
      if (oldest) first.chosen_ = true;
      Unlink(first);
    }
  }
  if (!oldest) return false;
  oldest->CloseForRoom();
  return true;
}

void TIdleConnections::CloseAll() {
  {
    std::lock_guard lock(mutex_);
    closing_all_ = true;
  }
  while (CloseOldest()) {
  }
}

void TIdleConnections::Unlink(TIdleConnection& connection) {
  if (connection.prev_ != nullptr) {
    connection.prev_->next_ = connection.next_;
  } else {
    head_ = connection.next_;
  }
  if (connection.next_ != nullptr) {
    connection.next_->prev_ = connection.prev_;
  } else {
    tail_ = connection.prev_;
  }
  connection.prev_ = connection.next_ = nullptr;
  connection.listed_ = false;
  connection.self_.reset();
}

}  // namespace web::detail
