#pragma once
// Gives the allocator's free memory back to the system. A large request
// leaves many megabytes freed in glibc's arenas (its body, the decoded text,
// the module's work on it, spread over the threads that touched it); glibc
// keeps most of that resident, so a burst of large bodies would leave the
// process at its peak size for good. Three measures together bring it back
// (docs/http-server.md gives the figures): fixed allocator thresholds, two
// arenas, and a trim after each large request.

#include <cstddef>

namespace web {

// Requests whose body reached this size are followed by a trim.
inline constexpr size_t kReturnMemoryAfterBodyBytes = 1024 * 1024;

// Fixes glibc's thresholds, which it otherwise raises after every large block
// it frees (up to 32 MiB, and twice that kept at an arena's top): blocks from
// 1 MiB on are mapped on their own and unmapped when freed, and an arena
// gives back the free memory at its top past 1 MiB; and keeps two arenas
// for all threads. Process-wide; called
// when a server starts.
void BoundAllocatorCaching() noexcept;

// Returns the free pages of every arena to the system; callable from any
// thread (calls during a trim make that trim run once more).
void ReturnFreeMemory() noexcept;

}  // namespace web
