#pragma once
// The name lookups of the hosts the client connects to. A lookup cannot be
// cut short, so a name is looked up on a thread of its own and a caller
// waits for it no longer than its deadline, leaving it behind when the
// deadline passes. At most one lookup of a host is under way: a caller that
// comes while one is waits for that one, so a resolver that never answers
// holds one thread, not one per connect attempt. An answer is not kept: the
// next lookup after it asks the resolver again.

#include <netdb.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/dbx/frame_channel.h"

namespace dbx {

// The addresses of one lookup, shared by every caller that waited for it.
using THostAddresses = std::shared_ptr<const addrinfo>;

struct THostLookupResult {
  // Stream-socket addresses with port 0; empty when the lookup failed.
  THostAddresses Addresses;
  // Why it failed, as a line of a connect error.
  std::string Error;
};

class THostLookups {
 public:
  // getaddrinfo, or a stand-in that keeps its contract (its list is freed
  // with freeaddrinfo).
  using TResolver = std::function<int(const char* host, const char* service, const addrinfo* hints,
                                      addrinfo** found)>;

  explicit THostLookups(TResolver resolver);
  ~THostLookups();
  THostLookups(const THostLookups&) = delete;
  THostLookups& operator=(const THostLookups&) = delete;

  // The process's lookups, through getaddrinfo.
  static THostLookups& Process();

  // The addresses of host within the deadline (none: for as long as the
  // lookup takes). A numeric address is read at once, without a lookup.
  THostLookupResult Find(const std::string& host, TDeadline deadline);

 private:
  struct TLookup;
  struct TState;
  // Shared with the lookup threads, which may outlive this object.
  std::shared_ptr<TState> state_;
};

}  // namespace dbx
