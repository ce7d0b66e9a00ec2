#pragma once
// The processor's spin-wait hint, for loops that wait a few microseconds for
// another thread or the network without sleeping.

namespace rtl {

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace rtl
