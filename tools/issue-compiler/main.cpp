// korvane-issue-compiler texts|assets <issue folder> <output folder>
//
// "texts" checks the pages, the ticker, the intro texts and the tune credits and writes
// issue_texts.cpp; "assets" checks the fonts, palettes, logo, background, SID tune and modules
// (loading and rendering every tune) and writes issue_assets.S and issue_assets.cpp. The two halves
// run as separate build steps, so editing a page never re-checks or re-embeds the music.
// Every broken rule is reported as "file:line:column: message"; any error gives exit status 1 and
// writes nothing.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "compiler.h"

void Diagnostics::error(const std::string& file, int line, int column, const std::string& message) {
    std::fprintf(stderr, "%s:%d:%d: error: %s\n", file.c_str(), line, column, message.c_str());
    ++errors_;
}

void Diagnostics::error(const std::string& file, const std::string& message) {
    std::fprintf(stderr, "%s: error: %s\n", file.c_str(), message.c_str());
    ++errors_;
}

void Diagnostics::warning(const std::string& file, int line, int column, const std::string& message) {
    std::fprintf(stderr, "%s:%d:%d: warning: %s\n", file.c_str(), line, column, message.c_str());
}

bool readFile(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: error: cannot write\n", path.c_str());
        return false;
    }
    return true;
}

std::string cppLiteral(const std::string& bytes) {
    // Octal escapes always take three digits, so a digit after one cannot join it.
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "texts" && std::string(argv[1]) != "assets")) {
        std::fprintf(stderr, "usage: %s texts|assets <issue folder> <output folder>\n", argv[0]);
        return 2;
    }
    IssueFolder issue;
    issue.dir = argv[2];
    while (issue.dir.size() > 1 && issue.dir.back() == '/') issue.dir.pop_back();
    std::string outDir = argv[3];

    Diagnostics diag;
    bool ok = std::string(argv[1]) == "texts" ? compileTexts(issue, outDir, diag) : compileAssets(issue, outDir, diag);
    if (diag.errorCount() > 0) {
        std::fprintf(stderr, "%s: %d error%s in the issue; nothing was generated\n", issue.dir.c_str(),
                     diag.errorCount(), diag.errorCount() == 1 ? "" : "s");
        return 1;
    }
    return ok ? 0 : 1;
}
