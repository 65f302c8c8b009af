// korvane-shot: runs the real intro and reader on the fake platform from an input script and
// writes chosen frames as PNG. Same script, same PNG bytes. A frame is written whole or not at
// all: a write that fails (a full disk) stops the run with status 1 and a message naming the file.
//
//   korvane-shot --script s.txt --shoot 1,120,300 --out dir/ [--page=N] [--skip-intro] [--mute]
//   korvane-shot --video FILE.mkv|FILE.mp4 [--seconds S] [--scale N] [--size WxH] [--script s.txt] ...
//
// The output folder is made when missing. --page, --skip-intro, --mute and --issue DIR start as the
// program's options of the same names do.
//
// --video writes every frame of the run, 60 per second, with the sound the players' mixers render
// for the program's calls (video_sound.h), through FFmpeg's libraries (video_file.h). A pause of
// the program shows as the last frame repeated for its length (the hand-over's 50 ms as three
// frames), so a frame's place in the video is its number plus the repeats before it. The status
// panel's time of day runs with the video's time. The run ends when the program ends or after
// --seconds; one that neither ends is an error.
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
#include <sched.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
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

#include "file_output.h"
#include "content/content.h"
#include "core/issue_folder.h"
#include "core/options.h"
#include "core/spine.h"
#include "intro/intro.h"
#include "platform/fake/fake_platform.h"
#include "render/framebuffer.h"
#ifdef KORVANE_SHOT_VIDEO
#include "video_file.h"
#include "video_sound.h"
#endif

using namespace korvane::content;
using namespace korvane::core;
using namespace korvane::platform;
using namespace korvane::render;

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

// The frame as a PNG file, written whole or not at all; false with *error set.
bool writePng(const std::string& path, const uint32_t* pixels, std::string* error) {
    std::vector<unsigned char> rgb(static_cast<size_t>(SCREEN_PIXELS) * 3);
    for (size_t i = 0; i < static_cast<size_t>(SCREEN_PIXELS); ++i) {
        rgb[i * 3] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    // Encoded in memory: the file is written by FileOutput, which checks every write.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, SCREEN_WIDTH, SCREEN_HEIGHT, 3, rgb.data(), SCREEN_WIDTH * 3)) {
        *error = "cannot encode the frame";
        return false;
    }
    return writeWholeFile(path, png, error);
}

int usage() {
    std::fprintf(stderr,
                 "usage: korvane-shot [--script FILE] [--shoot N[,N...]] [--out DIR] [--page=N] [--skip-intro] "
                 "[--mute] [--issue DIR]\n"
                 "       [--video FILE.mkv|FILE.mp4 [--seconds S] [--scale N] [--size WxH]]\n"
                 "(frames to shoot come from --shoot or the script's shoot lines; --video alone is a run too;\n"
                 "see korvane-shot --help)\n");
    return 2;
}

const char HELP_TEXT[] =
    "Usage: korvane-shot [OPTION]...\n"
    "Runs the magazine's intro and reader headless from an input script and writes the frames asked\n"
    "for as PNG files (frame-00001.png and so on), or the whole run as a video with its sound. The\n"
    "same script always gives the same bytes.\n"
    "\n"
    "Options:\n"
    "  --script FILE     the input script (below); without it no input at all\n"
    "  --shoot N[,N...]  frames to write, counted from 1 over the whole run\n"
    "  --out DIR         where to write them (made when missing; default: here)\n"
    "  --page=N          open the reader on page N, as the program's option does\n"
    "  --skip-intro      straight to the reader\n"
    "  --mute            start with the sound switch off\n"
    "  --issue DIR       the issue in folder DIR instead of the one compiled in, checked as\n"
    "                    the build checks it\n"
    "  --video FILE      the whole run as a video, 60 frames a second, with the sound: FILE.mkv the\n"
    "                    lossless master (FFV1, FLAC), FILE.mp4 for video sites (H.264, AAC)\n"
    "  --seconds S       end the video after S seconds if the script has not ended the run\n"
    "  --scale N         the frame at 1, 2 or 3 times its size (the master's default: 1)\n"
    "  --size WxH        the video's size, the frame fitted in it (the .mp4's default: 1920x1080)\n"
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
    "In a video a pause of the program repeats the frame on screen (the hand-over's 50 ms: three\n"
    "frames), and the panel's time of day runs from the script's time with the video's time.\n"
    "Exit status: 0 written, 1 a script or file error, 2 a bad option, a video run that does not end\n"
    "or an issue folder that breaks a rule.\n";

int usageError(const std::string& message) {
    std::fprintf(stderr, "korvane-shot: %s\n", message.c_str());
    return usage();
}

enum ShotOption {
    OPT_SCRIPT = 256,
    OPT_SHOOT,
    OPT_OUT,
    OPT_PAGE,
    OPT_SKIP_INTRO,
    OPT_MUTE,
    OPT_VIDEO,
    OPT_SECONDS,
    OPT_SCALE,
    OPT_SIZE,
    OPT_ISSUE
};

// The video's size and the frame's scale in it (0: fitted to the size, as the desktop fits the
// frame to a screen).
struct VideoRequest {
    std::string path;
    double seconds = 0;  // 0: until the program ends
    int scale = 0;
    int width = 0, height = 0;
};

// The processors this process may run on.
int usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

#ifdef KORVANE_SHOT_VIDEO
// How long a run goes on, without --seconds, after its script's last event before it counts as a
// run the script does not end: anything that ends the program takes effect within two frames of
// its event.
constexpr int64_t NO_END_GRACE_FRAMES = 60;
// Progress goes to stderr for runs longer than this, every this often.
constexpr double PROGRESS_AFTER_SECONDS = 3.0;
constexpr double PROGRESS_EVERY_SECONDS = 2.0;

// The video side of a run: every presented frame, every pause as repeated frames, the players'
// calls into the sound, and the status panel's time of day running with the video's time.
class VideoRun {
public:
    bool open(const VideoRequest& request, VideoKind kind) {
        VideoLayout layout;
        layout.scale = request.scale;
        layout.width = request.width;
        layout.height = request.height;
        if (!file_.open(request.path, kind, layout, SCREEN_WIDTH, SCREEN_HEIGHT, usableProcessors())) {
            std::fprintf(stderr, "%s\n", file_.error().c_str());
            return false;
        }
        limit_ = request.seconds > 0 ? static_cast<int64_t>(std::llround(request.seconds * VideoSound::FRAMES_PER_SECOND)) : 0;
        startTime_ = localTimeOfDay();
        started_ = std::chrono::steady_clock::now();
        fakeOnPlayerCall([this](const FakePlayerCall& call) { sound_.playerCall(call); });
        fakeOnPause([this](int ms) { paused(ms); });
        return true;
    }

    // Whether the run should stop before the next frame.
    bool done() {
        if (failed_ || (limit_ > 0 && frames_ >= limit_)) return true;
        if (limit_ == 0) {
            if (fakeScheduledLeft() > 0) quietSince_ = frames_;
            else if (frames_ - quietSince_ > NO_END_GRACE_FRAMES) endless_ = true;
        }
        return endless_;
    }

    // A write failed or the run would not end: finish reports it.
    bool stopped() const { return failed_ || endless_; }

    void presented(const uint32_t* pixels) {
        pausedMs_ = 0;
        repeats_ = 0;
        emit(pixels);
    }

    // The end of the run: 0 when the video is complete under its name.
    int finish() {
        if (failed_) return 1;
        if (endless_) {
            std::fprintf(stderr,
                         "korvane-shot: the script does not end the run (%d frames, no events left for %lld): "
                         "end it with --seconds S, or in the script (Escape in the reader, or the exit tab)\n",
                         fakeFramesPresented(), static_cast<long long>(NO_END_GRACE_FRAMES));
            return 2;
        }
        if (!file_.finish()) {
            std::fprintf(stderr, "%s\n", file_.error().c_str());
            return 1;
        }
        if (progressShown_) progress(true);
        return 0;
    }

private:
    void paused(int ms) {
        // A pause within a frame's time is the frame's own (the reader's 1 ms after each frame);
        // a longer one shows the frame on screen once more for every frame's time it lasts.
        pausedMs_ += ms;
        while (static_cast<int64_t>(pausedMs_) * VideoSound::FRAMES_PER_SECOND >= (repeats_ + 1) * 1000LL) {
            ++repeats_;
            const std::vector<uint32_t>& shown = fakeLastFrame();
            if (shown.empty()) {
                std::vector<uint32_t> black(static_cast<size_t>(SCREEN_PIXELS), 0);
                emit(black.data());
            } else {
                emit(shown.data());
            }
        }
    }

    void emit(const uint32_t* pixels) {
        if (failed_ || (limit_ > 0 && frames_ >= limit_)) return;
        int16_t samples[VideoSound::SAMPLES_PER_FRAME * OUTPUT_CHANNELS];
        sound_.takeFrame(samples);
        if (!file_.write(pixels, samples, VideoSound::SAMPLES_PER_FRAME)) {
            std::fprintf(stderr, "%s\n", file_.error().c_str());
            failed_ = true;
            return;
        }
        ++frames_;
        // The panel of the next frame shows the script's time plus the video's whole seconds.
        int64_t clock = startTime_.hours * 3600LL + startTime_.minutes * 60LL + startTime_.seconds +
                        frames_ / VideoSound::FRAMES_PER_SECOND;
        clock %= 24 * 3600;
        fakeSetTimeOfDay({static_cast<int>(clock / 3600), static_cast<int>(clock / 60 % 60), static_cast<int>(clock % 60)});
        if (frames_ % 30 == 0) progress(false);
    }

    void progress(bool last) {
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        if (!last && (wall < PROGRESS_AFTER_SECONDS || wall < lastProgress_ + PROGRESS_EVERY_SECONDS)) return;
        lastProgress_ = wall;
        progressShown_ = true;
        double videoSeconds = static_cast<double>(frames_) / VideoSound::FRAMES_PER_SECOND;
        std::fprintf(stderr, "korvane-shot: %.1f s of video (%lld frames) in %.1f s, %.1fx real time%s\n", videoSeconds,
                     static_cast<long long>(frames_), wall, wall > 0 ? videoSeconds / wall : 0.0, last ? ", done" : "");
    }

    VideoFile file_;
    VideoSound sound_;
    int64_t frames_ = 0, limit_ = 0, quietSince_ = 0, repeats_ = 0;
    int pausedMs_ = 0;
    bool failed_ = false, endless_ = false, progressShown_ = false;
    TimeOfDay startTime_{};
    std::chrono::steady_clock::time_point started_;
    double lastProgress_ = 0;
};
#endif

bool parsePositive(const char* text, double* value) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (*text == '\0' || *end != '\0' || !(v > 0) || v > 24 * 3600.0) return false;
    *value = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scriptPath, outDir = ".";
    std::set<int> shoot;
    VideoRequest video;
    bool sized = false;
    static const option LONG_OPTIONS[] = {
        {"script", required_argument, nullptr, OPT_SCRIPT}, {"shoot", required_argument, nullptr, OPT_SHOOT},
        {"out", required_argument, nullptr, OPT_OUT},       {"page", required_argument, nullptr, OPT_PAGE},
        {"skip-intro", no_argument, nullptr, OPT_SKIP_INTRO}, {"mute", no_argument, nullptr, OPT_MUTE},
        {"video", required_argument, nullptr, OPT_VIDEO},   {"seconds", required_argument, nullptr, OPT_SECONDS},
        {"scale", required_argument, nullptr, OPT_SCALE},   {"size", required_argument, nullptr, OPT_SIZE},
        {"issue", required_argument, nullptr, OPT_ISSUE},   {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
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
        case OPT_ISSUE: programOptions.issueDir = optarg; break;
        case OPT_VIDEO: video.path = optarg; break;
        case OPT_SECONDS:
            if (!parsePositive(optarg, &video.seconds)) return usageError("--seconds needs a number of seconds above 0");
            break;
        case OPT_SCALE:
            if (std::string(optarg) != "1" && std::string(optarg) != "2" && std::string(optarg) != "3")
                return usageError("--scale is 1, 2 or 3");
            video.scale = optarg[0] - '0';
            break;
        case OPT_SIZE: {
            char x = 0, extra = 0;
            if (std::sscanf(optarg, "%d%c%d%c", &video.width, &x, &video.height, &extra) != 3 || x != 'x' ||
                video.width < 16 || video.height < 16 || video.width > 7680 || video.height > 4320)
                return usageError("--size is WIDTHxHEIGHT, from 16x16 to 7680x4320");
            sized = true;
            break;
        }
        default: return usage();
        }
    }
    if (optind < argc) return usage();
    if (!programOptions.issueDir.empty() && !loadIssueFolder(programOptions.issueDir)) return ISSUE_FOLDER_ERROR_STATUS;
    std::optional<VideoKind> videoKind;
    if (video.path.empty()) {
        if (video.seconds > 0 || video.scale > 0 || sized) return usageError("--seconds, --scale and --size go with --video");
    } else {
#ifdef KORVANE_SHOT_VIDEO
        VideoKind kind;
        if (!videoKindFor(video.path, &kind))
            return usageError(video.path + ": the video's name ends in .mkv (the lossless master) or .mp4 (for video sites)");
        videoKind = kind;
        if (!sized) {
            // The master keeps the frame's pixels; the file for video sites is full HD by default,
            // since its subsampled colour blurs coloured text at the frame's own size.
            int scale = video.scale > 0 ? video.scale : (kind == VideoKind::Master ? 1 : 0);
            video.width = scale > 0 ? SCREEN_WIDTH * scale : 1920;
            video.height = scale > 0 ? SCREEN_HEIGHT * scale : 1080;
        }
        if (video.scale > 0 && (SCREEN_WIDTH * video.scale > video.width || SCREEN_HEIGHT * video.scale > video.height))
            return usageError("the frame at --scale " + std::to_string(video.scale) + " does not fit in " +
                              std::to_string(video.width) + "x" + std::to_string(video.height));
        if (kind == VideoKind::Delivery && (video.width % 2 != 0 || video.height % 2 != 0))
            return usageError("an .mp4's width and height are even");
#else
        std::fprintf(stderr,
                     "korvane-shot: this build has no video: FFmpeg's development packages (libavformat-dev, "
                     "libavcodec-dev, libswscale-dev, libavutil-dev) were missing when it was configured\n");
        return 2;
#endif
    }

    fakeReset();
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", scriptPath.c_str());
            return 1;
        }
        if (!parseScript(scriptPath, in, &shoot)) return 1;
    }
    if (shoot.empty() && !videoKind) return usage();
    std::error_code made;
    std::filesystem::create_directories(outDir, made);
    if (made) {
        std::fprintf(stderr, "%s: cannot make the folder: %s\n", outDir.c_str(), made.message().c_str());
        return 1;
    }

    int last = shoot.empty() ? 0 : *shoot.rbegin();
    bool writeFailed = false;
    int written = 0;
#ifdef KORVANE_SHOT_VIDEO
    std::unique_ptr<VideoRun> videoRun;
    if (videoKind) {
        videoRun = std::make_unique<VideoRun>();
        if (!videoRun->open(video, *videoKind)) return 1;
    }
    auto going = [&] { return videoRun ? !videoRun->done() : fakeFramesPresented() < last; };
#else
    auto going = [&] { return fakeFramesPresented() < last; };
#endif
    fakeOnPresent([&](int frame, const uint32_t* pixels) {
#ifdef KORVANE_SHOT_VIDEO
        if (videoRun) videoRun->presented(pixels);
#endif
        if (!shoot.count(frame)) return;
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%05d.png", frame);
        std::string error;
        if (writePng(outDir + name, pixels, &error)) {
            ++written;
        } else if (!writeFailed) {
            writeFailed = true;
            std::fprintf(stderr, "%s%s: %s\n", outDir.c_str(), name, error.c_str());
        }
    });

    if (!startUp()) return 1;
    bool introRunning = false;
    if (!programOptions.skipIntro) {
        beginIntro(!programOptions.mute);
        introRunning = true;
        while (!writeFailed && going() && (introRunning = introFrame())) {
        }
        endIntro();
    }
    if (!introRunning && !writeFailed) {
        handOver();
        while (!writeFailed && going() && readerFrame()) {
        }
    }
    if (writeFailed) return 1;
#ifdef KORVANE_SHOT_VIDEO
    if (videoRun && videoRun->stopped()) return videoRun->finish();
#endif
    if (written != static_cast<int>(shoot.size())) {
        std::fprintf(stderr, "the program ended after %d frames; %zu of the frames asked for were not shown\n",
                     fakeFramesPresented(), shoot.size() - written);
        return 1;
    }
#ifdef KORVANE_SHOT_VIDEO
    if (videoRun) return videoRun->finish();
#endif
    return 0;
}
