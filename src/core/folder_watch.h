// Tells when something in a folder or its named subfolders changed: a file written, made, removed
// or renamed (an editor's save by rename included). A subfolder made anew or replaced is watched
// again, and so is the folder itself when it is replaced (Linux). Linux: inotify; Windows: the
// system's change notifications, one per folder (Wine reports no changes below a folder watched
// with its subtree).
#pragma once

#include <string>
#include <vector>

namespace korvane::core {

class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts watching; false with the reason in *err when the folder cannot be watched.
    bool start(const std::string& folder, const std::vector<std::string>& subfolders, std::string* err);
    // True when anything changed since the last call. Never waits.
    bool changed();

private:
    void watchAll();  // Linux
    void watchSubfolders();

    std::string folder_;
    std::vector<std::string> subfolders_;
    int queue_ = -1;                 // Linux: the inotify descriptor
    std::vector<long long> watches_;  // the folder's first, then the subfolders' (Windows: handles)
};

}  // namespace korvane::core
