// The drawing steps that write most of an intro frame's pixels (bars, logo, big glyphs) are also
// built for AVX2 on x86-64: the compiler makes one version per target and the loader picks the one
// the processor runs. Both versions compute the same pixels. Builds with the address sanitizer keep
// the single plain version.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__SANITIZE_ADDRESS__)
#define INTRO_HOT_PATH __attribute__((target_clones("avx2", "default")))
#else
#define INTRO_HOT_PATH
#endif
