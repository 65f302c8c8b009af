// The Windows forms of the file calls (tools/common/system_files.h, file_output.h), run under
// Wine in a folder whose name is not ASCII: a file written whole replaces the one there, a failed
// output leaves nothing behind, and what is found at a path is told apart as on Linux (a link
// followed to its real place, a folder, a FIFO).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "file_output.h"
#include "system_files.h"

namespace {

// A folder under the temporary folder, named in three scripts, that did not exist before: Wine
// hands out the same process ids again once its server has restarted, so the id alone names a
// folder an earlier run may have left. The folder and its files go when the test ends.
class FreshFolder {
public:
    FreshFolder() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        const std::string stem = utf8Path(temp) + "k\xC3\xB6rvane \xE2\x98\xBA \xD0\x96-" + std::to_string(GetCurrentProcessId());
        for (int n = 0; path_.empty(); ++n) {
            const std::string candidate = stem + "-" + std::to_string(n);
            if (CreateDirectoryW(widePath(candidate).c_str(), nullptr)) path_ = candidate;
            else if (GetLastError() != ERROR_ALREADY_EXISTS) break;
        }
    }
    ~FreshFolder() {
        if (path_.empty()) return;
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW(widePath(path_ + "\\*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do
                if (found.cFileName[0] != L'.') DeleteFileW((widePath(path_ + "\\") + found.cFileName).c_str());
            while (FindNextFileW(h, &found));
            FindClose(h);
        }
        RemoveDirectoryW(widePath(path_).c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string contents(const std::string& path) {
    HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(missing)";
    std::string out(4096, '\0');
    DWORD n = 0;
    ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &n, nullptr);
    CloseHandle(h);
    out.resize(n);
    return out;
}

int entries(const std::string& folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(widePath(folder + "\\*").c_str(), &found);
    int n = 0;
    if (h == INVALID_HANDLE_VALUE) return -1;
    do n += found.cFileName[0] != L'.';
    while (FindNextFileW(h, &found));
    FindClose(h);
    return n;
}

}  // namespace

TEST(WindowsFileCalls, OutputsReplaceWholeOrLeaveNothing) {
    const FreshFolder fresh;
    ASSERT_FALSE(fresh.path().empty()) << "no new folder in the temporary folder";
    const std::string& folder = fresh.path();
    const std::string target = folder + "\\\xC3\xA9t\xC3\xA9.txt";
    std::string error;
    ASSERT_TRUE(writeWholeFile(target, "first", &error)) << error;
    ASSERT_TRUE(writeWholeFile(target, "second, longer", &error)) << error;
    EXPECT_EQ(contents(target), "second, longer");
    {
        FileOutput abandoned;
        ASSERT_TRUE(abandoned.open(target));
        ASSERT_TRUE(abandoned.write("never"));
    }  // not committed: discarded
    EXPECT_EQ(contents(target), "second, longer");
    EXPECT_EQ(entries(folder), 1) << "a temporary file was left behind";
    EXPECT_FALSE(writeWholeFile(folder + "\\missing\\x.txt", "x", &error));
    EXPECT_EQ(error.rfind("cannot write: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("cannot write: ").size()) << "no words for the error";
}

TEST(WindowsFileCalls, WhatIsThereIsToldApart) {
    const FreshFolder fresh;
    ASSERT_FALSE(fresh.path().empty()) << "no new folder in the temporary folder";
    const std::string& folder = fresh.path();
    ASSERT_TRUE(writeWholeFile(folder + "\\a.txt", "abc", nullptr));
    const std::string real = resolvedPath(folder + "/./a.txt");
    EXPECT_EQ(real, resolvedPath(folder) + "\\a.txt");
    EXPECT_TRUE(isInsideFolder(resolvedPath(folder), real));
    EXPECT_FALSE(isInsideFolder(resolvedPath(folder) + "\\a", real));
    bool loop = true;
    EXPECT_EQ(resolvedPath(folder + "\\none.txt", &loop), "");
    EXPECT_FALSE(loop);

    InputFile file;
    ASSERT_EQ(file.open(real), InputFile::REGULAR);
    EXPECT_EQ(file.size(), 3u);
    char bytes[8];
    std::string why;
    EXPECT_EQ(file.read(bytes, sizeof bytes, &why), 3);
    EXPECT_EQ(file.read(bytes, sizeof bytes, &why), 0);
    InputFile dir;
    EXPECT_EQ(dir.open(resolvedPath(folder)), InputFile::FOLDER);
    InputFile none;
    EXPECT_EQ(none.open(folder + "\\none.txt"), InputFile::MISSING);
}
