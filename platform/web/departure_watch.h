#pragma once
// Sees clients leave while their requests wait. A request may wait long for
// its turn (behind a lock of the module, say), and a client that gives up
// meanwhile must not keep its socket, its request and its place until that
// turn: a hung server call plus clients that time out and retry would
// otherwise pile them up without bound. The watch is told at once, by the
// system, when a watched client closes, shuts its sending side or resets,
// whatever bytes it sent before; bytes it sends do not wake it. Private to
// platform/web.

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace web::detail {

// What a watched connection is to the watch.
class TDepartingConnection {
 public:
  // Its client has shut its sending side (a FIN: it closed, or only
  // half-closed), or reset or hung up (Reset), or a watch it armed earlier
  // saw such an end that came since: called on the watch's thread, with
  // the connection kept alive. It must not wait: it hands the work to the
  // connection's own strand.
  virtual void OnDeparture(bool Reset) noexcept = 0;

 protected:
  ~TDepartingConnection() = default;
};

class TDepartureWatch {
 public:
  // Raises std::system_error when the system gives no epoll or eventfd.
  TDepartureWatch();
  ~TDepartureWatch();
  TDepartureWatch(const TDepartureWatch&) = delete;
  TDepartureWatch& operator=(const TDepartureWatch&) = delete;

  // Watches the socket Fd for one departure of its client. Key names the
  // connection to the watch: 0 the first time, when it is given one; the
  // connection keeps it and calls Forget with it before its socket closes.
  // False when the system refuses, or there is no memory for the watch
  // (the client is then found gone only when its turn comes).
  bool Watch(int Fd, uint64_t& Key, std::weak_ptr<TDepartingConnection> Connection) noexcept;
  // The connection ends: a late report about its key is dropped.
  void Forget(uint64_t Key);
  // Ends the watch's thread; later reports are dropped. Called again, does
  // nothing.
  void Stop();

 private:
  void Run();

  const int epoll_;
  const int wake_;
  std::mutex mutex_;
  std::unordered_map<uint64_t, std::weak_ptr<TDepartingConnection>> watched_;
  uint64_t last_key_ = 0;
  std::thread thread_;
};

}  // namespace web::detail
