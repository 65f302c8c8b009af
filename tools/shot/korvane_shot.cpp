// korvane-shot: runs the real intro and reader on the fake platform from an input script and
// writes chosen frames as PNG. Same script, same PNG bytes.
//
//   korvane-shot --script s.txt --shoot 1,120,300 --out dir/
//
// Script lines (frame numbers count presented frames from 1; an event "at N" is in force when
// frame N is composed):
//   at N key down|up|tap NAME     NAME: Escape Left Right Up Down, a letter A..Z or a digit
//   at N mouse X Y                pointer position in frame pixels
//   at N button down|up|click     left button; a click is a press and release within one frame
//   at N wheel STEPS              wheel notches, positive forward (scrolls up)
//   clock SECONDS                 the clock's value at start-up (default 0)
//   time HH:MM:SS                 the time of day the status panel shows (default 12:34:56)
// Empty lines and lines starting with # are ignored.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "core/spine.h"
#include "intro/intro.h"
#include "platform/fake/fake_platform.h"

namespace {

int keyCode(const std::string& name) {
    struct Named {
        const char* name;
        int code;
    };
    static const Named kNames[] = {{"Escape", VK_ESCAPE}, {"Left", VK_LEFT}, {"Right", VK_RIGHT},
                                   {"Up", VK_UP},         {"Down", VK_DOWN}};
    for (const Named& n : kNames)
        if (name == n.name) return n.code;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    return -1;
}

bool fail(const std::string& where, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), message.c_str());
    return false;
}

bool parseScript(const std::string& path, std::istream& in) {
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
            return fail(where, "expected 'at FRAME ...', 'clock SECONDS' or 'time HH:MM:SS'");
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
            int steps = 0;
            if (!(words >> steps) || steps == 0) return fail(where, "wheel needs a non-zero number of notches");
            for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) fakeSchedule(frame, {Kind::Wheel, steps < 0 ? -1 : 1});
        } else {
            return fail(where, "unknown event '" + what + "'");
        }
    }
    return true;
}

bool writePng(const std::string& path, const uint32_t* pixels) {
    std::vector<unsigned char> rgb(static_cast<size_t>(DISPLAY_WIDTH) * DISPLAY_HEIGHT * 3);
    for (size_t i = 0; i < static_cast<size_t>(DISPLAY_WIDTH) * DISPLAY_HEIGHT; ++i) {
        rgb[i * 3] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    return stbi_write_png(path.c_str(), DISPLAY_WIDTH, DISPLAY_HEIGHT, 3, rgb.data(), DISPLAY_WIDTH * 3) != 0;
}

int usage() {
    std::fprintf(stderr, "usage: korvane-shot [--script FILE] --shoot N[,N...] [--out DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath, outDir = ".";
    std::set<int> shoot;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (arg == "--script") {
            scriptPath = value;
        } else if (arg == "--out") {
            outDir = value;
        } else if (arg == "--shoot") {
            std::istringstream list(value);
            std::string item;
            while (std::getline(list, item, ',')) {
                int frame = std::atoi(item.c_str());
                if (frame < 1) return usage();
                shoot.insert(frame);
            }
        } else {
            return usage();
        }
    }
    if (shoot.empty()) return usage();

    fakeReset();
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", scriptPath.c_str());
            return 1;
        }
        if (!parseScript(scriptPath, in)) return 1;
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
    beginIntro();
    bool introRunning = true;
    while (fakeFramesPresented() < last && (introRunning = introFrame())) {
    }
    endIntro();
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
