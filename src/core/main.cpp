#include <cstdio>
#include <string>

#include "core/build_info.h"
#include "core/options.h"
#include "core/spine.h"

int main(int argc, char** argv) {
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
    runProgram();
}
