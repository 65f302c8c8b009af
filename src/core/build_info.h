// Facts about the build itself, written by the build (generated/build_info.cpp).
#pragma once

namespace korvane::core {

extern const char* const KORVANE_BUILD_COMMIT;    // the source's git commit, or "unknown" outside git
extern const char* const KORVANE_COPYRIGHT;       // the copyright line of the code's licence
extern const char* const KORVANE_REPORT_ADDRESS;  // where faults are reported (an e-mail address)

}  // namespace korvane::core
