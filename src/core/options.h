// The command line: how the program starts (window or full screen, first page, intro, sound).
// With no option every value is the plain start: full screen, intro, page 1, sound on.
#pragma once

#include <string>

namespace korvane::core {

struct ProgramOptions {
    bool windowed = false;
    int windowScale = 0;  // 1..3, or 0 for the largest that fits the desktop
    int startPage = 1;    // 1..13
    bool skipIntro = false;
    bool mute = false;
    std::string issueDir;  // --issue DIR: this folder's issue instead of the one compiled in
    bool watch = false;    // --watch: read the folder again after every change
};

extern ProgramOptions programOptions;  // what start-up follows; set from the command line by main

enum class OptionsResult {
    Run,      // start the magazine with the options parsed
    Help,     // print helpText(), end with 0
    Version,  // print versionText(), end with 0
    Error,    // print the message, end with 2
};

constexpr int OPTIONS_ERROR_STATUS = 2;

// Parses argv (--name, --name=value, -h) into *options; an error's one-line message goes to *err.
OptionsResult parseOptions(int argc, char** argv, ProgramOptions* options, std::string* err);

// The name the program was run as, for its usage line: argv[0] without its folders ("korvane-27"
// for /usr/bin/korvane-27, "korvane" through the alternatives' link), "korvane" when there is none.
std::string programNameOf(const char* argv0);

// The --help text, and the --version text naming the issue and the commit the build came from, in
// GNU's forms; programName is the name the usage line shows (programNameOf), reportTo the address
// faults go to, copyright the code's copyright line. The --version line names the program by its
// constant name, korvane, whatever it was run as: GNU's form wants the canonical name there, and
// the issue stands in the version.
std::string helpText(const std::string& programName, const char* reportTo);
std::string versionText(const char* buildCommit, const char* copyright, const char* reportTo);

}  // namespace korvane::core
