// The Windows edition shows the issue compiled into it: reading an issue folder at run time
// (--issue DIR, --watch) needs the issue compiler's checks, which build for Linux only so far. The
// options are refused with a message of their own, and the program ends as for a broken folder.
#include <cstdio>
#include <string>

#include "core/issue_folder.h"

namespace korvane::core {

bool loadIssueFolder(const std::string& /*dir*/) {
    std::fputs("korvane: --issue is not available in the Windows edition: it shows the issue built into it\n",
               stderr);
    return false;
}

std::string sourceTreeIssueFolder() { return ""; }

bool watchIssueFolder(std::string* err) {
    *err = "--watch is not available in the Windows edition";
    return false;
}

void followIssueFolder() {}

}  // namespace korvane::core
