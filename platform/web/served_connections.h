#pragma once
// The connections whose request is being served, from the moment it was read
// whole until its answer is handed to the connection. Such a request may
// wait long (behind a lock of the module, say), and its client may go
// meanwhile; when the server is full, the places of the clients that have
// gone are given back before anyone else is turned away, rather than when
// their requests' turns come. Private to platform/web.

#include <boost/intrusive/list.hpp>

#include <chrono>
#include <cstddef>
#include <mutex>

namespace web::detail {

// What a connection is to the list. Its methods are the list's to call, under
// the list's lock, while the connection is listed.
class TServedConnection : public boost::intrusive::list_base_hook<
                              boost::intrusive::link_mode<boost::intrusive::safe_link>> {
 public:
  // Whether the client has closed or reset its connection.
  virtual bool ClientGone() const = 0;
  // Stops counting the connection among the open ones; at most once.
  virtual void GiveUpPlace() = 0;

 protected:
  ~TServedConnection() = default;
};

class TServedConnections {
 public:
  TServedConnections() = default;
  TServedConnections(const TServedConnections&) = delete;
  TServedConnections& operator=(const TServedConnections&) = delete;

  // A connection enters once its request is read whole, and leaves before
  // its answer is written or its socket closed (and first thing when it is
  // freed), so that the list never asks a closed socket.
  void Enter(TServedConnection& connection);
  void Leave(TServedConnection& connection);

  // Gives up the places of the listed connections whose clients have gone,
  // and lets them go from the list; how many. Each client is asked with a
  // system call under the list's lock, so a look that found none gone is
  // not repeated within kLookInterval: a full server of busy clients does
  // not hold up every request's entry for each newcomer it turns away.
  size_t GiveUpPlacesOfGone();

  static constexpr std::chrono::milliseconds kLookInterval{50};

 private:
  using TList =
      boost::intrusive::list<TServedConnection, boost::intrusive::constant_time_size<false>>;

  std::mutex mutex_;
  TList list_;
  std::chrono::steady_clock::time_point fruitless_look_{};
  bool looked_in_vain_ = false;
};

}  // namespace web::detail
