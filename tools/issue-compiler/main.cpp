// korvane-issue-compiler texts|assets <issue folder> <output folder>
//
// "texts" checks the pages, the ticker, the intro texts and the tune credits and writes
// issue_texts.cpp; "assets" checks the fonts, palettes, logo, background, SID tune and modules
// (loading and rendering every tune) and writes issue_assets.S and issue_assets.cpp. The two halves
// run as separate build steps, so editing a page never re-checks or re-embeds the music.
// Every broken rule is reported as "file:line:column: message"; any error gives exit status 1 and
// writes nothing.
#include <cstdio>
#include <string>

#include "compiler.h"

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
    diag.reportNotShown();
    if (diag.errorCount() > 0) {
        std::fprintf(stderr, "%s: %d error%s in the issue; nothing was generated\n", issue.dir.c_str(),
                     diag.errorCount(), diag.errorCount() == 1 ? "" : "s");
        return 1;
    }
    return ok ? 0 : 1;
}
