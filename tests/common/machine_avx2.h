// Whether this machine runs AVX2, asked of the processor here rather than of the code under test,
// so that a test comparing baseline and AVX2 drawing forms knows the second form must be in use.
#pragma once

inline bool machineHasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}
