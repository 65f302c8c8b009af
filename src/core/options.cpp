/*
 * Parses the command line with getopt_long into a ProgramOptions and builds the texts for --help,
 * --version and errors. Options are checked and stored as they are met, so an invalid one, or a
 * request for help or the version, ends the scan with the earlier ones already stored. The option
 * table serves both getopt_long and the wording of errors. The scan uses getopt's global state, so
 * two calls must not run at once.
 */
#include "core/options.h"

#include <getopt.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/content.h"
#include "content/issue_data.h"

namespace korvane::core {

ProgramOptions programOptions;

namespace {

// The help text and the --window error spell out 1, 2 and 3, so a new limit must be written there
// as well.
constexpr int MAX_WINDOW_SCALE = 3;

// Values from 256 up cannot collide with the character codes getopt_long also returns, such as
// 'h', ':' and '?'.
enum LongOnly { OPT_WINDOW = 256, OPT_PAGE, OPT_SKIP_INTRO, OPT_MUTE, OPT_VERSION, OPT_ISSUE, OPT_WATCH };

// An optional value counts only after an equals sign: --window=2 sets the scale, while in --window
// 2 the 2 is left over as an unexpected argument. The row of nulls ends the table for getopt_long
// and for longOptionOf.
const option LONG_OPTIONS[] = {
    {"window", optional_argument, nullptr, OPT_WINDOW},
    {"page", required_argument, nullptr, OPT_PAGE},
    {"skip-intro", no_argument, nullptr, OPT_SKIP_INTRO},
    {"mute", no_argument, nullptr, OPT_MUTE},
    {"issue", required_argument, nullptr, OPT_ISSUE},
    {"watch", no_argument, nullptr, OPT_WATCH},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, OPT_VERSION},
    {nullptr, 0, nullptr, 0},
};

// A whole decimal number from low to high, nothing else.
bool parseNumber(const char* text, int low, int high, int* value) {
    // At most nine digits, up to 999999999, fit an int, so neither strtol nor the cast can
    // overflow. Leading zeros count towards the nine; 007 is read as 7.
    if (!text || !*text || std::strlen(text) > 9) return false;
    // strtol would accept leading spaces, a sign and trailing text, so "+2" and "2x" are refused
    // here.
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    long n = std::strtol(text, nullptr, 10);
    if (n < low || n > high) return false;
    *value = static_cast<int>(n);
    return true;
}

// The long option an argument like "--name" or "--name=value" names, if it is one of ours.
const option* longOptionOf(const char* arg) {
    if (std::strncmp(arg, "--", 2) != 0) return nullptr;
    const char* name = arg + 2;
    // The length stops at '=' or at the end, so "--mute=1" gives 4 and matches mute; comparing
    // lengths as well keeps "--mut" from matching.
    size_t length = std::strcspn(name, "=");
    for (const option* o = LONG_OPTIONS; o->name; ++o)
        if (std::strlen(o->name) == length && std::strncmp(o->name, name, length) == 0) return o;
    return nullptr;
}

std::string quoted(const char* text) { return std::string("'") + text + "'"; }

}  // namespace

std::string programNameOf(const char* argv0) {
    std::string name = argv0 ? argv0 : "";
#ifdef _WIN32
    const size_t folder = name.find_last_of("/\\");
#else
    const size_t folder = name.rfind('/');
#endif
    // In /usr/bin/korvane-27 the last slash is at index 8, so nine characters go. A path ending in
    // a slash leaves nothing and becomes korvane below.
    if (folder != std::string::npos) name.erase(0, folder + 1);
#ifdef _WIN32
    if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".exe") == 0) name.resize(name.size() - 4);
#endif
    return name.empty() ? "korvane" : name;
}

std::string helpText(const std::string& programName, const char* reportTo) {
    return "Usage: " + programName + " [OPTION]...\n"
           "Shows this issue of KORVANE full screen: the intro, then the magazine.\n"
           "\n"
           "Options:\n"
           "  --window[=SCALE]  show it in a window of 800 x 600 times SCALE (1, 2 or 3;\n"
           "                    without SCALE, or when it does not fit, the largest that\n"
           "                    fits the desktop)\n"
           "  --page=N          open the magazine on page N\n"
           "  --skip-intro      go straight to the magazine\n"
           "  --mute            no sound: no intro tune, and the music switched off\n"
           "                    until its MUTE tab is clicked\n"
           "  --issue DIR       show the issue in folder DIR instead of this one, checked\n"
           "                    as the build checks it (an error ends with status 2)\n"
           "  --watch           with --issue: show every saved change of the folder at once\n"
           "  -h, --help        show this help and end\n"
           "      --version     show the issue and the build and end\n"
           "\n"
           "Keys in the magazine:\n"
           "  Up, Down              scroll smoothly\n"
           "  Page Up, Page Down    scroll a screen\n"
           "  Home, End             the top and the bottom of the page\n"
           "  Tab, Shift+Tab        the next and the previous page\n"
           "  Left, Right           the speed of the news ticker\n"
           "  Escape                leave the intro; end the magazine\n"
           "  Alt+Enter, F11        switch between full screen and a window\n"
           "The mouse does the rest: plates and tabs, the scroll bar and the wheel.\n"
           "\n"
           "Report faults to <" + std::string(reportTo) + ">.\n";
}

// The GNU form: the name and the version (the issue's number) first, then the build, the
// copyright, the licences and where faults are reported.
std::string versionText(const char* buildCommit, const char* copyright, const char* reportTo) {
    // main prints this text before it loads any issue folder, so --version with --issue DIR does
    // not give DIR's number.
    const std::string issue = std::to_string(content::IssueNumber);
    return "korvane (KORVANE) " + issue + "\n" +
           "Issue " + issue + " of KORVANE, built from commit " + buildCommit + ".\n" +
           copyright + ".\n" +
           "The program is under the MIT licence; the issue's texts, pictures and music are under\n"
           "the Creative Commons Attribution 4.0 International licence (CC BY 4.0).\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n"
           "\n"
           "Report faults to <" + reportTo + ">.\n";
}

OptionsResult parseOptions(int argc, char** argv, ProgramOptions* options, std::string* err) {
    // getopt_long may reorder the array it scans, so it gets a copy of the pointers and the
    // caller's argv keeps its order. The added null keeps args[argc] readable.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    optind = 0;  // a fresh scan, also when called more than once
    opterr = 0;  // the messages are ours
    for (;;) {
        int index = 0;
        // The leading colon makes a missing value come back as ':' instead of '?', which gives it
        // its own message.
        int c = getopt_long(argc, args.data(), ":h", LONG_OPTIONS, &index);
        if (c == -1) break;
        const char* arg = args[optind - 1] ? args[optind - 1] : "";
        switch (c) {
        case 'h':
            return OptionsResult::Help;
        case OPT_VERSION:
            return OptionsResult::Version;
        case OPT_WINDOW:
            options->windowed = true;
            // Reset at each --window, so the last one wins: --window=3 --window ends at 0, the
            // largest that fits.
            options->windowScale = 0;
            if (optarg && !parseNumber(optarg, 1, MAX_WINDOW_SCALE, &options->windowScale)) {
                *err = "korvane: --window takes a scale of 1, 2 or 3, not " + quoted(optarg);
                return OptionsResult::Error;
            }
            break;
        case OPT_PAGE:
            if (!parseNumber(optarg, 1, content::PAGE_COUNT, &options->startPage)) {
                *err = "korvane: --page takes a page number from 1 to " + std::to_string(content::PAGE_COUNT) + ", not " +
                       quoted(optarg);
                return OptionsResult::Error;
            }
            break;
        case OPT_SKIP_INTRO:
            options->skipIntro = true;
            break;
        case OPT_MUTE:
            options->mute = true;
            break;
        case OPT_ISSUE:
            // An empty issueDir means that no folder was asked for, so main would treat a stored
            // '' as if --issue had not been given.
            if (!*optarg) {
                *err = "korvane: --issue takes an issue folder, not ''";
                return OptionsResult::Error;
            }
            options->issueDir = optarg;
            break;
        case OPT_WATCH:
            options->watch = true;
            break;
        case ':':
            *err = std::string("korvane: ") + arg + " needs a value (see korvane --help)";
            return OptionsResult::Error;
        default: {
            // getopt_long returns '?' both for an unknown option and for a value given to an
            // option that takes none. The table tells them apart: --mute=1 finds mute and its
            // no_argument, --foo finds nothing and is quoted whole, and -x is named by the letter
            // in optopt.
            const option* known = longOptionOf(arg);
            if (known && known->has_arg == no_argument)
                *err = std::string("korvane: --") + known->name + " takes no value (" + quoted(arg) + ")";
            else if (optopt != 0 && std::strncmp(arg, "--", 2) != 0)
                *err = std::string("korvane: unknown option '-") + static_cast<char>(optopt) + "' (see korvane --help)";
            else
                *err = "korvane: unknown option " + quoted(arg) + " (see korvane --help)";
            return OptionsResult::Error;
        }
        }
    }
    // optind now stands at the first argument that is no option; the index fits the reordered
    // copy, not the caller's argv.
    if (optind < argc) {
        *err = "korvane: unexpected argument " + quoted(args[optind]) + " (see korvane --help)";
        return OptionsResult::Error;
    }
    return OptionsResult::Run;
}

}  // namespace korvane::core
