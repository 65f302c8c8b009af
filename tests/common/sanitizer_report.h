// The note a long-running check prints when a sanitizer stops it (the seed and run that replay
// the fault). A build without sanitizers (KORVANE_SANITIZE=none) has no report to follow.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#endif

inline void callOnSanitizerReport(void (*note)()) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    __sanitizer_set_death_callback(note);
#else
    (void)note;
#endif
}
