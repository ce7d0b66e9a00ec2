#pragma once
// The connections that wait for a request's head (a new connection, a
// keep-alive one between requests, or one whose head has come in part),
// oldest first. When the server is full, the oldest of them is closed to let
// a new client in: a client that holds a connection without completing a
// request gives way to one that comes to ask. Private to platform/web.

#include <cstdint>
#include <memory>
#include <mutex>

namespace web::detail {

class TIdleConnections;

// What a connection is to the list. Its methods are the list's to call.
class TIdleConnection {
 public:
  // Called at most once, from the thread that needs the room, with the
  // connection kept alive: it closes itself on its own strand.
  virtual void CloseForRoom() = 0;
  // Whether the client's bytes already wait in the socket, unread: the
  // client has asked, and only the server is behind in reading it.
  virtual bool BytesWaiting() const = 0;

 protected:
  ~TIdleConnection() = default;

 private:
  friend class TIdleConnections;
  TIdleConnection* prev_ = nullptr;
  TIdleConnection* next_ = nullptr;
  std::weak_ptr<TIdleConnection> self_;
  bool listed_ = false;
  // Chosen to make room: it never waits again.
  bool chosen_ = false;
  // The last wait that has ended.
  uint64_t ended_ = 0;
};

class TIdleConnections {
 public:
  TIdleConnections() = default;
  TIdleConnections(const TIdleConnections&) = delete;
  TIdleConnections& operator=(const TIdleConnections&) = delete;

  // The connection's wait number `wait` (counted up by the connection) has
  // started: it goes to the end of the list, unless it is listed already.
  // Nothing when that wait has already ended (the read it stands for may complete on another thread
  // before the connection is listed), or the connection was chosen to make
  // room.
  void Enter(TIdleConnection& connection, std::weak_ptr<TIdleConnection> self, uint64_t wait);
  // The connection's waits up to `wait` have ended (bytes came, or it ends)
  // and it leaves the list. False when it was chosen to make room: it must
  // then do nothing more.
  bool Leave(TIdleConnection& connection, uint64_t wait);
  // The same, but a listed connection keeps its place: bytes of its head
  // came, and it may go on waiting for the rest (Enter then leaves it where
  // it is) or Leave.
  bool Wake(TIdleConnection& connection, uint64_t wait);
  // Closes the connection that has waited longest with nothing sent; false
  // when none waits so. One whose client's bytes wait unread (a newcomer
  // that the I/O threads have not reached yet) keeps its place; at most
  // kPassedOver of those are passed over in one look.
  bool CloseOldest();

  static constexpr int kPassedOver = 64;
  // At a stop: closes every connection that waits, and from now on each
  // one that comes to wait.
  void CloseAll();

 private:
  void Unlink(TIdleConnection& connection);

  std::mutex mutex_;
  bool closing_all_ = false;
  TIdleConnection* head_ = nullptr;  // the oldest
  TIdleConnection* tail_ = nullptr;
};

}  // namespace web::detail
