#pragma once
// The connections that are closing: their last answer (or the 503 of a
// refusal) is written and their sending side shut, and they read what the
// client still sends for a moment (up to a second) so that a reset does not
// destroy that answer on its way. Each still holds a socket. When the
// server has no more sockets to give clients, the ones that have lingered
// longest end at once: their answers are in the system's hands, and a
// client that reads still reads them, so a crowd of clients that neither
// read nor close cannot keep newcomers waiting. Private to platform/web.

#include <cstddef>
#include <memory>
#include <mutex>

#include "platform/web/connection_line.h"

namespace web::detail {

class TLingeringConnections;

// What a connection is to the list. Its methods are the list's to call.
class TLingeringConnection : private TLinePlace {
 public:
  // Called at most once, from the thread that needs the socket, with the
  // connection kept alive: it ends on its own strand.
  virtual void EndLinger() = 0;

 protected:
  ~TLingeringConnection() = default;

 private:
  friend class TLingeringConnections;
  std::weak_ptr<TLingeringConnection> self_;
};

class TLingeringConnections {
 public:
  TLingeringConnections() = default;
  TLingeringConnections(const TLingeringConnections&) = delete;
  TLingeringConnections& operator=(const TLingeringConnections&) = delete;

  // The connection begins to linger: to the end of the list.
  void Enter(TLingeringConnection& Connection, std::weak_ptr<TLingeringConnection> Self);
  // It has closed its socket, or it ends.
  void Leave(TLingeringConnection& Connection);
  // Asks up to kEndedAtOnce of those that have lingered longest to end
  // now; how many were asked.
  size_t EndOldest();
  static constexpr size_t kEndedAtOnce = 16;

 private:
  std::mutex mutex_;
  TConnectionLine line_;
};

}  // namespace web::detail
