/*
 * Keeps waiting connections in listing order and picks the oldest when room is needed. Each
 * connection numbers its waits, and mutex_ guards those numbers together with chosen_, so a late
 * Enter or GiveWay for an ended wait does nothing. Calls into a connection or newcomer are made
 * only after mutex_ is released.
 */
#include "platform/web/idle_connections.h"

#include <algorithm>
#include <utility>

namespace web::detail {

void TIdleConnections::Enter(TIdleConnection& connection, std::weak_ptr<TIdleConnection> self,
                             uint64_t wait) {
  std::unique_lock lock(mutex_);
  // With ended_ at 3, an Enter for wait 3 that arrives late is dropped, while wait 4 can be
  // listed.
  if (connection.chosen_ || wait <= connection.ended_) return;
  if (connection.Listed()) {
    // Bytes of its head came: it waits for more in its place.
    connection.listed_for_ = std::max(connection.listed_for_, wait);
    return;
  }
  if (closing_all_) {
    const std::shared_ptr<TIdleConnection> closed = self.lock();
    if (!closed) return;
    connection.chosen_ = true;
    lock.unlock();
    closed->CloseForRoom();
    return;
  }
  connection.self_ = std::move(self);
  connection.listed_for_ = wait;
  connection.listed_as_ = ++listings_;
  line_.Append(connection);
}

bool TIdleConnections::Leave(TIdleConnection& connection, uint64_t wait) {
  std::lock_guard lock(mutex_);
  connection.ended_ = std::max(connection.ended_, wait);
  line_.Remove(connection);
  connection.self_.reset();
  return !connection.chosen_;
}

bool TIdleConnections::Wake(TIdleConnection& connection, uint64_t wait) {
  std::lock_guard lock(mutex_);
  connection.ended_ = std::max(connection.ended_, wait);
  return !connection.chosen_;
}

std::shared_ptr<TIdleConnection> TIdleConnections::TakeOldestLocked(uint64_t ListedBefore,
                                                                    uint64_t& Wait) {
  while (line_.Oldest() != nullptr) {
    auto& oldest = static_cast<TIdleConnection&>(*line_.Oldest());
    // The line runs in listing order, so when the oldest is too new, those behind it are too.
    if (oldest.listed_as_ >= ListedBefore) return nullptr;
    line_.Remove(oldest);
    Wait = oldest.listed_for_;
    // One whose last owner is letting it go is ending anyway.
    if (auto alive = std::exchange(oldest.self_, {}).lock()) return alive;
  }
  return nullptr;
}

void TIdleConnections::AskOldestToGiveWay(std::shared_ptr<TNewcomer> Newcomer, int Passes,
                                          uint64_t ListedBefore) {
  std::shared_ptr<TIdleConnection> oldest;
  uint64_t wait = 0;
  {
    std::lock_guard lock(mutex_);
    // The first pass fixes the bound: with listings_ at 7, UINT64_MAX becomes 8, and later passes
    // carrying 8 skip connections numbered 8 and up.
    ListedBefore = std::min(ListedBefore, listings_ + 1);
    oldest = TakeOldestLocked(ListedBefore, wait);
  }
  if (!oldest) {
    Newcomer->Admit(false);
    return;
  }
  oldest->AskToGiveWay(std::move(Newcomer), Passes, wait, ListedBefore);
}

bool TIdleConnections::GiveWay(TIdleConnection& connection, uint64_t wait) {
  std::lock_guard lock(mutex_);
  // The connection was taken off the line unchosen, so Wake or Leave may have ended its wait
  // since.
  if (connection.chosen_ || wait <= connection.ended_) return false;
  connection.chosen_ = true;
  return true;
}

bool TIdleConnections::Unchoose(TIdleConnection& connection) {
  std::lock_guard lock(mutex_);
  if (closing_all_) return false;
  connection.chosen_ = false;
  return true;
}

void TIdleConnections::CloseAll() {
  for (;;) {
    std::shared_ptr<TIdleConnection> oldest;
    {
      std::lock_guard lock(mutex_);
      // Set under the same lock as the take: a connection entering later is closed by Enter rather
      // than listed, so this loop ends.
      closing_all_ = true;
      uint64_t wait = 0;
      oldest = TakeOldestLocked(UINT64_MAX, wait);
      if (!oldest) return;
      oldest->chosen_ = true;
    }
    oldest->CloseForRoom();
  }
}

}  // namespace web::detail
