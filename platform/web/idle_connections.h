#pragma once
// The connections that wait for a request's head (a new connection, a
// keep-alive one between requests, or one whose head has come in part),
// oldest first. When the server is full, the oldest of them is closed to let
// a new client in: a client that holds a connection without completing a
// request gives way to one that comes to ask. Private to platform/web.

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/web/connection_line.h"

namespace web::detail {

class TIdleConnections;

// A connection accepted while the server is full, waiting to learn whether
// one of the idle gives way to it.
class TNewcomer {
 public:
  // Called once, on the thread of the connection that decided: admitted
  // (a place was given up for it), or refused (answered 503).
  virtual void Admit(bool Admitted) = 0;

 protected:
  ~TNewcomer() = default;
};

// What a connection is to the list. Its methods are the list's to call.
class TIdleConnection : private TLinePlace {
 public:
  // Called at most once, from the thread that needs the room, with the
  // connection kept alive: it closes itself on its own strand.
  virtual void CloseForRoom() = 0;
  // Asked, from the thread that needs the room, to give its place to
  // Newcomer: on its own strand, it closes (TIdleConnections::GiveWay) and
  // admits it, unless its client's bytes already wait in its socket,
  // unread (the client has asked, and only the server is behind in reading
  // it); then it asks the next in line, up to Passes in all, and the
  // newcomer is refused when none gives way.
  // Wait is the wait it was listed for: one that has ended since (its
  // client asked meanwhile) is not given up.
  // Those listed after the newcomer came (up to Listed) are not asked.
  virtual void AskToGiveWay(std::shared_ptr<TNewcomer> Newcomer, int Passes, uint64_t Wait,
                            uint64_t Listed) = 0;

 protected:
  ~TIdleConnection() = default;

 private:
  friend class TIdleConnections;

  // A connection accepted while the server is full, waiting to learn whether
  // one of the idle gives way to it.
  class TNewcomer {
   public:
    // Called once, on the thread of the connection that decided: admitted
    // (a place was given up for it), or refused (answered 503).
    virtual void Admit(bool Admitted) = 0;

   protected:
    ~TNewcomer() = default;
  };
  std::weak_ptr<TIdleConnection> self_;
  // Chosen to make room: it never waits again.
  bool chosen_ = false;
  // The wait it is listed for, and its number in the order of listing.
  uint64_t listed_for_ = 0;
  uint64_t listed_as_ = 0;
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
  // Asks the connection that has waited longest with nothing whole sent
  // to give way to Newcomer (it leaves the list); Newcomer is refused at
  // once when none waits. One whose client's bytes wait unread (a newcomer
  // that its I/O thread has not reached yet, a kept client asking again)
  // keeps its place and asks the next, up to Passes connections in all.
  // Only those listed before the newcomer came are asked. Nothing here
  // touches another connection's socket.
  void AskOldestToGiveWay(std::shared_ptr<TNewcomer> Newcomer, int Passes = kPasses,
                          uint64_t ListedBefore = UINT64_MAX);
  static constexpr int kPasses = 64;
  // On the connection's strand, asked to give way for its wait `wait`:
  // true when that wait has not ended, and it is chosen to close; false
  // when bytes of its head came meanwhile (it goes on).
  bool GiveWay(TIdleConnection& Connection, uint64_t Wait);
  // Chosen by GiveWay, it found bytes read already: it goes on, and may
  // wait again. False when it was chosen at a stop meanwhile.
  bool Unchoose(TIdleConnection& Connection);
  // At a stop: closes every connection that waits, and from now on each
  // one that comes to wait.
  void CloseAll();

 private:
  // The oldest connection still alive, out of the list, and the wait it was
  // listed for; under mutex_.
  std::shared_ptr<TIdleConnection> TakeOldestLocked(uint64_t ListedBefore, uint64_t& Wait);

  std::mutex mutex_;
  bool closing_all_ = false;
  TConnectionLine line_;
  uint64_t listings_ = 0;
};

}  // namespace web::detail
