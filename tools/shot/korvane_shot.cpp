// korvane-shot: runs the real intro and reader on the fake platform from an input script and
// writes chosen frames as PNG. Same script, same PNG bytes.
//
//   korvane-shot --script s.txt --shoot 1,120,300 --out dir/ [--page=N] [--skip-intro] [--mute]
//
// The output folder is made when missing. --page, --skip-intro and --mute start as the program's
// options of the same names do.
//
// Script lines (frame numbers count presented frames from 1; an event "at N" is in force when
// frame N is composed):
//   at N key down|up|tap NAME     NAME: Escape Left Right Up Down PageUp PageDown Home End Tab
//                                 Shift, a letter A..Z or a digit
//   shoot N[,N...]                frames to write, besides those of --shoot
//   at N mouse X Y                pointer position in frame pixels
//   at N button down|up|click     left button; a click is a press and release within one frame
//   at N wheel STEPS              wheel notches, positive forward (scrolls up), at most 10000 either way
//   clock SECONDS                 the clock's value at start-up (default 0)
//   time HH:MM:SS                 the time of day the status panel shows (default 12:34:56)
// Empty lines and lines starting with # are ignored.
#include <getopt.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "content/content.h"
#include "core/options.h"
#include "core/spine.h"
#include "intro/intro.h"
#include "platform/fake/fake_platform.h"
#include "render/framebuffer.h"

namespace {

constexpr long long MAX_WHEEL_NOTCHES = 10000;

int keyCode(const std::string& name) {
    struct Named {
        const char* name;
        int code;
    };
    static const Named KEY_NAMES[] = {{"Escape", VK_ESCAPE}, {"Left", VK_LEFT},     {"Right", VK_RIGHT},
                                   {"Up", VK_UP},         {"Down", VK_DOWN},     {"PageUp", VK_PRIOR},
                                   {"PageDown", VK_NEXT}, {"Home", VK_HOME},     {"End", VK_END},
                                   {"Tab", VK_TAB},       {"Shift", VK_SHIFT}};
    for (const Named& n : KEY_NAMES)
        if (name == n.name) return n.code;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    return -1;
}

bool fail(const std::string& where, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), message.c_str());
    return false;
}

// "N[,N...]" into the set of frames to shoot; false when an item is not a frame number.
bool parseFrameList(const std::string& text, std::set<int>* frames) {
    std::istringstream list(text);
    std::string item;
    bool any = false;
    while (std::getline(list, item, ',')) {
        char* end = nullptr;
        long frame = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || frame < 1 || frame > 100000000) return false;
        frames->insert(static_cast<int>(frame));
        any = true;
    }
    return any;
}

bool parseScript(const std::string& path, std::istream& in, std::set<int>* shoot) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = path + ":" + std::to_string(number);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "clock") {
            double seconds = 0;
            if (!(words >> seconds)) return fail(where, "clock needs seconds");
            fakeSetClock(seconds);
            continue;
        }
        if (word == "shoot") {
            std::string list;
            if (!(words >> list) || !parseFrameList(list, shoot)) return fail(where, "shoot needs frame numbers N[,N...]");
            continue;
        }
        if (word == "time") {
            std::string hms;
            TimeOfDay t{};
            char extra = 0;
            if (!(words >> hms) || std::sscanf(hms.c_str(), "%d:%d:%d%c", &t.hours, &t.minutes, &t.seconds, &extra) != 3)
                return fail(where, "time needs HH:MM:SS");
            fakeSetTimeOfDay(t);
            continue;
        }
        int frame = 0;
        std::string what;
        if (word != "at" || !(words >> frame) || frame < 1 || !(words >> what))
            return fail(where, "expected 'at FRAME ...', 'shoot FRAMES', 'clock SECONDS' or 'time HH:MM:SS'");
        using Kind = InputEvent::Kind;
        if (what == "key") {
            std::string action, name;
            words >> action >> name;
            int code = keyCode(name);
            if (code < 0) return fail(where, "unknown key '" + name + "'");
            if (action == "down" || action == "tap") fakeSchedule(frame, {Kind::KeyDown, code});
            if (action == "up" || action == "tap") fakeSchedule(frame, {Kind::KeyUp, code});
            if (action != "down" && action != "up" && action != "tap") return fail(where, "key needs down, up or tap");
        } else if (what == "mouse") {
            int x = 0, y = 0;
            if (!(words >> x >> y)) return fail(where, "mouse needs X Y");
            fakeSchedule(frame, {Kind::MouseMove, x, y});
        } else if (what == "button") {
            std::string action;
            words >> action;
            if (action == "down" || action == "click") fakeSchedule(frame, {Kind::ButtonDown});
            if (action == "up" || action == "click") fakeSchedule(frame, {Kind::ButtonUp});
            if (action != "down" && action != "up" && action != "click")
                return fail(where, "button needs down, up or click");
        } else if (what == "wheel") {
            // Each notch is an event of its own; a page never scrolls further than some thousands
            // of notches, so a larger count is a slip in the script, not a burst to replay.
            long long steps = 0;
            if (!(words >> steps) || steps == 0 || steps < -MAX_WHEEL_NOTCHES || steps > MAX_WHEEL_NOTCHES)
                return fail(where, "wheel needs a number of notches from -" + std::to_string(MAX_WHEEL_NOTCHES) + " to " +
                                       std::to_string(MAX_WHEEL_NOTCHES) + ", not 0");
            for (long long i = 0; i < (steps < 0 ? -steps : steps); ++i) fakeSchedule(frame, {Kind::Wheel, steps < 0 ? -1 : 1});
        } else {
            return fail(where, "unknown event '" + what + "'");
        }
    }
    return true;
}

bool writePng(const std::string& path, const uint32_t* pixels) {
    std::vector<unsigned char> rgb(static_cast<size_t>(SCREEN_PIXELS) * 3);
    for (size_t i = 0; i < static_cast<size_t>(SCREEN_PIXELS); ++i) {
        rgb[i * 3] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    return stbi_write_png(path.c_str(), SCREEN_WIDTH, SCREEN_HEIGHT, 3, rgb.data(), SCREEN_WIDTH * 3) != 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: korvane-shot [--script FILE] [--shoot N[,N...]] [--out DIR] [--page=N] [--skip-intro] "
                 "[--mute]\n(frames to shoot come from --shoot or the script's shoot lines; see korvane-shot --help)\n");
    return 2;
}

const char HELP_TEXT[] =
    "Usage: korvane-shot [OPTION]...\n"
    "Runs the magazine's intro and reader headless from an input script and writes the frames asked\n"
    "for as PNG files (frame-00001.png and so on). The same script always gives the same bytes.\n"
    "\n"
    "Options:\n"
    "  --script FILE     the input script (below); without it no input at all\n"
    "  --shoot N[,N...]  frames to write, counted from 1 over the whole run\n"
    "  --out DIR         where to write them (made when missing; default: here)\n"
    "  --page=N          open the reader on page N, as the program's option does\n"
    "  --skip-intro      straight to the reader\n"
    "  --mute            start with the sound switch off\n"
    "  -h, --help        show this help and end\n"
    "\n"
    "Script lines (an event \"at N\" is in force when frame N is composed; # begins a comment):\n"
    "  at N key down|up|tap NAME  Escape Left Right Up Down PageUp PageDown Home End Tab Shift,\n"
    "                             a letter or a digit\n"
    "  at N mouse X Y             the pointer at (X, Y) in frame pixels\n"
    "  at N button down|up|click  the left button; a click is held for one frame\n"
    "  at N wheel STEPS           wheel notches, positive forward (scrolls up), at most 10000\n"
    "  shoot N[,N...]             frames to write, besides those of --shoot\n"
    "  clock SECONDS              the clock at start-up (default 0)\n"
    "  time HH:MM:SS              the time of day in the status panel (default 12:34:56)\n"
    "The clock advances 1/60 s a frame. \"at 1 key down Escape\" skips the intro.\n"
    "Exit status: 0 written, 1 a script or file error, 2 a bad option.\n";

enum ShotOption { OPT_SCRIPT = 256, OPT_SHOOT, OPT_OUT, OPT_PAGE, OPT_SKIP_INTRO, OPT_MUTE };

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath, outDir = ".";
    std::set<int> shoot;
    static const option LONG_OPTIONS[] = {
        {"script", required_argument, nullptr, OPT_SCRIPT}, {"shoot", required_argument, nullptr, OPT_SHOOT},
        {"out", required_argument, nullptr, OPT_OUT},       {"page", required_argument, nullptr, OPT_PAGE},
        {"skip-intro", no_argument, nullptr, OPT_SKIP_INTRO}, {"mute", no_argument, nullptr, OPT_MUTE},
        {"help", no_argument, nullptr, 'h'},                {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, "h", LONG_OPTIONS, nullptr)) != -1;) {
        switch (c) {
        case 'h': std::fputs(HELP_TEXT, stdout); return 0;
        case OPT_SCRIPT: scriptPath = optarg; break;
        case OPT_OUT: outDir = optarg; break;
        case OPT_SHOOT:
            if (!parseFrameList(optarg, &shoot)) return usage();
            break;
        case OPT_PAGE: {
            char* end = nullptr;
            long page = std::strtol(optarg, &end, 10);
            if (*optarg == '\0' || *end != '\0' || page < 1 || page > PAGE_COUNT) return usage();
            programOptions.startPage = static_cast<int>(page);
            break;
        }
        case OPT_SKIP_INTRO: programOptions.skipIntro = true; break;
        case OPT_MUTE: programOptions.mute = true; break;
        default: return usage();
        }
    }
    if (optind < argc) return usage();

    fakeReset();
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", scriptPath.c_str());
            return 1;
        }
        if (!parseScript(scriptPath, in, &shoot)) return 1;
    }
    if (shoot.empty()) return usage();
    std::error_code made;
    std::filesystem::create_directories(outDir, made);
    if (made) {
        std::fprintf(stderr, "%s: cannot make the folder: %s\n", outDir.c_str(), made.message().c_str());
        return 1;
    }

    int last = *shoot.rbegin();
    bool writeFailed = false;
    int written = 0;
    fakeOnPresent([&](int frame, const uint32_t* pixels) {
        if (!shoot.count(frame)) return;
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%05d.png", frame);
        if (writePng(outDir + name, pixels)) {
            ++written;
        } else {
            writeFailed = true;
            std::fprintf(stderr, "%s%s: cannot write\n", outDir.c_str(), name);
        }
    });

    if (!startUp()) return 1;
    bool introRunning = false;
    if (!programOptions.skipIntro) {
        beginIntro(!programOptions.mute);
        introRunning = true;
        while (fakeFramesPresented() < last && (introRunning = introFrame())) {
        }
        endIntro();
    }
    if (!introRunning) {
        handOver();
        while (fakeFramesPresented() < last && readerFrame()) {
        }
    }
    if (writeFailed) return 1;
    if (written != static_cast<int>(shoot.size())) {
        std::fprintf(stderr, "the program ended after %d frames; %zu of the frames asked for were not shown\n",
                     fakeFramesPresented(), shoot.size() - written);
        return 1;
    }
    return 0;
}
