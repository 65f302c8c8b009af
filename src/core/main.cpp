/*
 * Turns the command line into a running program. On Windows the arguments are first rebuilt as
 * UTF-8; then parseOptions fills the shared programOptions, and its result decides between
 * printing a text, ending with an error status and going on. An issue folder is loaded, and its
 * watch hooked into the reader's loop, before runProgram takes over, because that call does not
 * return.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "core/build_info.h"
#include "core/issue_folder.h"
#include "core/options.h"
#include "core/spine.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace {

// Windows gives main its arguments in the system's code page, which cannot hold every name (an
// issue folder's may be in any language). Our code takes UTF-8: the arguments are read again from
// the command line in UTF-16 and turned into UTF-8.
std::vector<std::string> utf8Arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 0; wide && i < count; ++i) {
        // With length -1 the count includes the terminating zero: "ab" gives n = 3.
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        // A failed conversion gives n = 0; the one-character string then lets pop_back leave an
        // empty argument, so later arguments keep their positions.
        std::string arg(n > 0 ? static_cast<size_t>(n) : 1, '\0');
        if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), n, nullptr, nullptr);
        arg.pop_back();  // the terminating zero
        out.push_back(std::move(arg));
    }
    LocalFree(wide);
    return out;
}

}  // namespace
#endif

int main(int argc, char** argv) {
    using namespace korvane::core;
#ifdef _WIN32
    const std::vector<std::string> arguments = utf8Arguments();
    std::vector<char*> pointers;
    // The pointers borrow the strings' buffers, so arguments must stay alive and unchanged while
    // argv is in use.
    for (const std::string& a : arguments) pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    if (!arguments.empty()) {
        argc = static_cast<int>(arguments.size());
        argv = pointers.data();
    }
#endif
    std::string err;
    switch (parseOptions(argc, argv, &programOptions, &err)) {
    case OptionsResult::Help:
        std::fputs(helpText(programNameOf(argc > 0 ? argv[0] : nullptr), KORVANE_REPORT_ADDRESS).c_str(), stdout);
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
    // --watch without --issue comes here too and falls back on the source tree's folder.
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
            // The step runs inside readerFrame, so no change is followed while the intro plays.
            setBetweenReaderFrames(followIssueFolder);
        }
    }
    runProgram();
}
