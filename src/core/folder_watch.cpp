/*
 * Keeps one change watch on a folder and one on each named subfolder, and turns whatever they
 * report into a single yes or no for a caller that polls. The Windows half holds a notification
 * handle per watch, while the Linux half gathers the events of them all in one inotify queue.
 * start has to succeed first; changed then collects what has come in and renews watches that a
 * replaced folder may have left behind. A subfolder that cannot be watched does not make start
 * fail.
 */
#include "core/folder_watch.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <limits.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace korvane::core {

#ifdef _WIN32

namespace {

constexpr DWORD CHANGES = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES |
                          FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

// The folder's UTF-8 name as Windows' calls take it, in UTF-16.
std::wstring widePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

// The system's words for its last error, in one line.
std::string lastSystemError() {
    const DWORD code = GetLastError();
    char text[256] = "";
    // The result is the text's length, or 0 on failure. System messages end in a full stop and a
    // line break, so "Access is denied.\r\n" is cut to "Access is denied"; without a text, code 5
    // gives "error 5".
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                             sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == '.' || text[n - 1] == ' ')) text[--n] = 0;
    return n > 0 ? text : "error " + std::to_string(code);
}

long long notification(const std::string& folder) {
    HANDLE h = FindFirstChangeNotificationW(widePath(folder).c_str(), FALSE, CHANGES);
    // -1 stands for no watch; fired and endNotification skip it, so a missing subfolder just stays
    // silent.
    return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<long long>(h);
}

void endNotification(long long& watch) {
    if (watch != -1) FindCloseChangeNotification(reinterpret_cast<HANDLE>(watch));
    watch = -1;
}

// True when the notification fired; it is then armed again.
bool fired(long long watch) {
    if (watch == -1) return false;
    HANDLE h = reinterpret_cast<HANDLE>(watch);
    if (WaitForSingleObject(h, 0) != WAIT_OBJECT_0) return false;
    // Without this the handle would stay signalled and later calls would report the same change
    // again.
    FindNextChangeNotification(h);
    return true;
}

}  // namespace

FolderWatch::~FolderWatch() {
    for (long long& w : watches_) endNotification(w);
}

bool FolderWatch::start(const std::string& folder, const std::vector<std::string>& subfolders, std::string* err) {
    folder_ = folder;
    subfolders_ = subfolders;
    watches_.assign(1 + subfolders.size(), -1);
    watches_[0] = notification(folder_);
    if (watches_[0] == -1) {
        *err = "cannot watch " + folder_ + ": " + lastSystemError();
        return false;
    }
    watchSubfolders();
    return true;
}

void FolderWatch::watchSubfolders() {
    for (size_t i = 0; i < subfolders_.size(); ++i) {
        endNotification(watches_[i + 1]);
        watches_[i + 1] = notification(folder_ + "/" + subfolders_[i]);
    }
}

bool FolderWatch::changed() {
    bool any = false;
    // Using |= rather than || runs fired for every subfolder, so each signalled one is armed
    // again. They come before the folder because watchSubfolders closes their handles, and an
    // unread signal would be lost with them.
    for (size_t i = 1; i < watches_.size(); ++i) any |= fired(watches_[i]);
    // A change in the folder itself may be a subfolder made, removed or renamed: its notification
    // would stay with the old one, so each is asked for anew.
    if (!watches_.empty() && fired(watches_[0])) {
        any = true;
        watchSubfolders();
    }
    return any;
}

#else

namespace {

constexpr uint32_t WATCH_EVENTS = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                  IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

FolderWatch::~FolderWatch() {
    if (queue_ >= 0) close(queue_);
}

bool FolderWatch::start(const std::string& folder, const std::vector<std::string>& subfolders, std::string* err) {
    folder_ = folder;
    subfolders_ = subfolders;
    queue_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (queue_ < 0) {
        *err = std::string("cannot watch the issue folder: ") + std::strerror(errno);
        return false;
    }
    watches_.assign(1 + subfolders.size(), -1);
    watchAll();
    if (watches_[0] < 0) {
        *err = "cannot watch " + folder_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void FolderWatch::watchAll() {
    // Adding a path already watched gives back its watch: a replaced folder gets its own.
    watches_[0] = inotify_add_watch(queue_, folder_.c_str(), WATCH_EVENTS);
    watchSubfolders();
}

void FolderWatch::watchSubfolders() {
    for (size_t i = 0; i < subfolders_.size(); ++i)
        watches_[i + 1] = inotify_add_watch(queue_, (folder_ + "/" + subfolders_[i]).c_str(), WATCH_EVENTS);
}

bool FolderWatch::changed() {
    if (queue_ < 0) return false;
    // Holds at least 16 events with the longest names; a read fails when the next event does not
    // fit. The alignment lets the bytes be read in place as inotify_event.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool any = false, rewatch = false;
    for (;;) {
        const ssize_t n = read(queue_, buffer, sizeof buffer);
        // The queue is non-blocking, so once it is empty read returns -1 and the loop ends.
        if (n <= 0) break;
        any = true;
        for (ssize_t at = 0; at < n;) {
            const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // A watch has ended, its folder has moved, or events were dropped and such news may
            // have been among them.
            if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW)) rewatch = true;
            if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO))) rewatch = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    if (rewatch) watchAll();
    return any;
}

#endif

}  // namespace korvane::core
