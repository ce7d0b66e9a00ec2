#pragma once
// The gateway's sockets and descriptors seen from outside, through /proc:
// how many descriptors it has open, the bytes its port's sockets hold unread,
// whether it still holds the socket of one client's connection; and this
// process's own descriptor limit, for tests that open thousands of sockets.

#include <dirent.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace kavet::e2e {

inline int OpenDescriptors(pid_t Pid) {
  int count = 0;
  if (DIR* folder = opendir(("/proc/" + std::to_string(Pid) + "/fd").c_str())) {
    while (readdir(folder) != nullptr) ++count;
    closedir(folder);
  }
  return count - 2;  // "." and ".."
}

// Calls Visit(local port, remote port, state, unread bytes, inode) for each
// TCP socket in the kernel's tables (IPv4 and IPv6). The state is the
// table's hexadecimal code ("01": established).
template <class Visitor>
void ForEachTcpSocket(Visitor&& Visit) {
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream file(table);
    std::string line;
    std::getline(file, line);  // the column names
    while (std::getline(file, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
      unsigned long inode = 0;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode;
      if (!fields) continue;
      const int local_port = std::stoi(local.substr(local.rfind(':') + 1), nullptr, 16);
      const int remote_port = std::stoi(remote.substr(remote.rfind(':') + 1), nullptr, 16);
      const long unread = std::stol(queues.substr(queues.find(':') + 1), nullptr, 16);
      Visit(local_port, remote_port, state, unread, inode);
    }
  }
}

// Bytes that the sockets of the gateway's port hold unread: 0 once the
// gateway has read every request sent to it.
inline long UnreadOnPort(int Port) {
  long unread = 0;
  ForEachTcpSocket([&](int local, int, const std::string& state, long bytes, unsigned long) {
    if (local == Port && state == "01") unread += bytes;  // established only
  });
  return unread;
}

// Waits until the gateway has read every byte sent to it.
inline bool GatewayHasReadAll(int Port) {
  for (int i = 0; i < 200; ++i) {
    if (UnreadOnPort(Port) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Whether the gateway holds the socket of the connection that came to its
// port Port from the client's port ClientPort. Its side of a connection
// that it has closed (lingering in the kernel until the end of TCP's
// goodbyes), or not taken from the listen queue yet, belongs to no file.
inline bool HoldsConnection(int Port, int ClientPort) {
  bool held = false;
  ForEachTcpSocket([&](int local, int remote, const std::string&, long, unsigned long inode) {
    if (local == Port && remote == ClientPort && inode != 0) held = true;
  });
  return held;
}

// Raises this process's descriptor limit to what Count sockets need, as far
// as the hard limit allows.
inline void AllowDescriptors(size_t Count) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  if (files.rlim_cur < Count && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, Count);
    setrlimit(RLIMIT_NOFILE, &files);
  }
}

}  // namespace kavet::e2e
