#pragma once
// Whether this test binary, and so the programs built beside it, runs under
// AddressSanitizer or ThreadSanitizer (g++ and clang say it differently).
// Tests relax timing and skip resident-memory checks there: the
// instrumentation slows everything several times and keeps freed memory
// resident in its quarantine.

namespace test_support {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace test_support
