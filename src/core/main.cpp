#include <cstdio>
#include <string>

#include "core/build_info.h"
#include "core/issue_folder.h"
#include "core/options.h"
#include "core/spine.h"

int main(int argc, char** argv) {
    using namespace korvane::core;
    std::string err;
    switch (parseOptions(argc, argv, &programOptions, &err)) {
    case OptionsResult::Help:
        std::fputs(helpText(KORVANE_REPORT_ADDRESS).c_str(), stdout);
        return 0;
    case OptionsResult::Version:
        std::fputs(versionText(KORVANE_BUILD_COMMIT, KORVANE_COPYRIGHT, KORVANE_REPORT_ADDRESS).c_str(), stdout);
        return 0;
    case OptionsResult::Error:
        std::fprintf(stderr, "%s\n", err.c_str());
        return OPTIONS_ERROR_STATUS;
    case OptionsResult::Run:
        break;
    }
    if (!programOptions.issueDir.empty() || programOptions.watch) {
        std::string dir = programOptions.issueDir;
        if (dir.empty()) dir = sourceTreeIssueFolder();
        if (dir.empty()) {
            std::fputs("korvane: --watch needs --issue DIR: without it, it watches the issue folder of the source "
                       "tree, and this program does not run from the build folder it was built in\n",
                       stderr);
            return OPTIONS_ERROR_STATUS;
        }
        if (!loadIssueFolder(dir)) return ISSUE_FOLDER_ERROR_STATUS;
        if (programOptions.watch) {
            if (!watchIssueFolder(&err)) {
                std::fprintf(stderr, "korvane: %s\n", err.c_str());
                return ISSUE_FOLDER_ERROR_STATUS;
            }
            setBetweenReaderFrames(followIssueFolder);
        }
    }
    runProgram();
}
