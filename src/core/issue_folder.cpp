#include "core/issue_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/issue_data.h"
#include "content/issue_reading.h"
#include "core/folder_watch.h"
#include "core/issue_switch.h"
#include "reader/issue_messages.h"

namespace korvane::core {

namespace {

using Clock = std::chrono::steady_clock;

std::string folderName;  // as given, without a trailing slash
std::unique_ptr<content::IssueInMemory> shown;  // the issue in use; the last good one while the folder is broken

bool equalIssues(const content::IssueInMemory& a, const content::IssueInMemory& b) {
    for (int p = 1; p <= content::PAGE_COUNT; ++p)
        if (a.pages[p] != b.pages[p]) return false;
    for (int i = 1; i <= content::INTRO_LINE_COUNT; ++i)
        if (a.introNormalLines[i] != b.introNormalLines[i] || a.introAlternativeLines[i] != b.introAlternativeLines[i])
            return false;
    for (int t = 1; t <= content::TUNE_COUNT; ++t)
        if (a.tuneTitles[t] != b.tuneTitles[t] || a.tuneComposers[t] != b.tuneComposers[t]) return false;
    for (int k = 0; k < content::ISSUE_ASSET_COUNT; ++k)
        if (a.assets[k] != b.assets[k]) return false;
    return a.number == b.number && a.month == b.month && a.year == b.year && a.heading == b.heading &&
           a.tickerPieces == b.tickerPieces && a.introNormalPieces == b.introNormalPieces &&
           a.introAlternativePieces == b.introAlternativePieces;
}

// Reads the folder into *out, every message to stderr; the errors (in order) into *errors. Only the
// tunes whose bytes differ from `previous` get a trial render (all of them without one).
bool readFolder(content::IssueInMemory* out, const content::IssueInMemory* previous, std::vector<std::string>* errors) {
    auto render = [out, previous](const std::string& asset) {
        if (!previous) return true;
        for (int k = 0; k < content::ISSUE_ASSET_COUNT; ++k)
            if (asset == content::ISSUE_ASSET_FILES[k]) return out->assets[k] != previous->assets[k];
        return true;
    };
    content::IssueReading reading = readIssueFolder(folderName, out, render, stderr);
    if (errors) *errors = std::move(reading.errors);
    if (!reading.ok)
        std::fprintf(stderr, "%s: %d error%s in the issue\n", folderName.c_str(), reading.errorCount,
                     reading.errorCount == 1 ? "" : "s");
    return reading.ok;
}

// --- the watch ---------------------------------------------------------------------------------

std::unique_ptr<FolderWatch> watch;
bool changePending = false;  // something changed since the last read
bool switchPending = false;  // read and good, waiting for the transition to end
std::unique_ptr<content::IssueInMemory> waiting;
Clock::time_point lastChange;

// A trailing slash (on Windows a backslash too, but not the one of a drive's root, as in "C:/").
bool endsInSeparator(const std::string& path) {
#ifdef _WIN32
    return (path.back() == '/' || path.back() == '\\') && path[path.size() - 2] != ':';
#else
    return path.back() == '/';
#endif
}

void switchTo(std::unique_ptr<content::IssueInMemory> next) {
    // The module bytes that did not change move over, so a player that has them keeps them.
    for (int k = 0; k < content::ISSUE_ASSET_COUNT; ++k)
        if (next->assets[k] == shown->assets[k]) next->assets[k].swap(shown->assets[k]);
    switchIssue(next.get());
    shown = std::move(next);
}

}  // namespace

bool loadIssueFolder(const std::string& dir) {
    folderName = dir;
    while (folderName.size() > 1 && endsInSeparator(folderName)) folderName.pop_back();
    auto issue = std::make_unique<content::IssueInMemory>();
    if (!readFolder(issue.get(), nullptr, nullptr)) return false;
    shown = std::move(issue);
    useIssue(shown.get());
    return true;
}

std::string sourceTreeIssueFolder() {
#if defined(KORVANE_BUILD_DIR) && defined(KORVANE_TREE_ISSUE_DIR)
    char* exe = realpath("/proc/self/exe", nullptr);
    char* build = realpath(KORVANE_BUILD_DIR, nullptr);
    std::string exeDir = exe ? exe : "";
    exeDir = exeDir.substr(0, exeDir.rfind('/'));
    const bool fromBuild = exe && build && exeDir == build;
    std::free(exe);
    std::free(build);
    return fromBuild ? KORVANE_TREE_ISSUE_DIR : "";
#else
    return "";
#endif
}

bool watchIssueFolder(std::string* err) {
    watch = std::make_unique<FolderWatch>();
    if (watch->start(folderName, {"pages", "assets"}, err)) return true;
    watch.reset();
    return false;
}

void followIssueFolder() {
    if (!watch || !shown) return;
    const Clock::time_point now = Clock::now();
    if (watch->changed()) {
        changePending = true;
        lastChange = now;
    }
    if (changePending && now - lastChange >= std::chrono::milliseconds(WATCH_QUIET_MS)) {
        changePending = false;
        auto next = std::make_unique<content::IssueInMemory>();
        std::vector<std::string> errors;
        if (readFolder(next.get(), shown.get(), &errors)) {
            reader::showIssueMessages({});
            waiting = equalIssues(*next, *shown) ? nullptr : std::move(next);
            switchPending = waiting != nullptr;
        } else {
            reader::showIssueMessages(errors);
            waiting.reset();
            switchPending = false;
        }
    }
    if (switchPending && readerCanSwitchIssue()) {
        switchPending = false;
        switchTo(std::move(waiting));
        std::fprintf(stderr, "%s: the saved issue is shown\n", folderName.c_str());
    }
}

}  // namespace korvane::core
