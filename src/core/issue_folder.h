// The issue read from a folder when the program runs (korvane --issue DIR, korvane-shot --issue
// DIR) and, with --watch, read again after every save: the editor's preview. The folder is read
// and checked by the issue compiler's own checks, so it keeps exactly the rules of the build, and
// its messages are the build's ("issue/pages/05.txt:42:83: error: ..."). Without these options
// none of this runs and the program shows the issue compiled into it.
#pragma once

#include <string>

namespace korvane::core {

constexpr int ISSUE_FOLDER_ERROR_STATUS = 2;  // the folder breaks a rule, or cannot be watched
constexpr int WATCH_QUIET_MS = 50;            // a change is read once the folder has been quiet this long

// Reads and checks the folder, its messages to stderr. True when it keeps every rule: the program
// then shows it (useIssue). False after an error: the caller ends with ISSUE_FOLDER_ERROR_STATUS
// before any window opens.
bool loadIssueFolder(const std::string& dir);

// The issue folder of the source tree this program was built from, when the program runs from the
// build folder it was built in ("" otherwise, as for an installed program).
std::string sourceTreeIssueFolder();

// --watch: watches the folder of loadIssueFolder and its pages/ and assets/ with inotify (an
// editor's save by rename included). False, with the reason in *err, when it cannot.
bool watchIssueFolder(std::string* err);
// Between two reader frames: after a change and WATCH_QUIET_MS of quiet the folder is read and
// checked again; an issue that keeps every rule is switched in (once no transition runs) and the
// messages panel goes, one that breaks a rule leaves the last good issue on screen and shows its
// first errors in the panel. Every message goes to stderr too, and "DIR: the saved issue is shown"
// when a saved issue has been switched in.
void followIssueFolder();

}  // namespace korvane::core
