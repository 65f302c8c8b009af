// korvane-issue-compiler texts|assets <issue folder> <output folder> [--depfile FILE] [--reader-data FILE]
//
// "texts" checks the issue file, the pages, the ticker, the intro texts and the tune credits and
// writes issue_texts.cpp and issue_facts.cmake (the issue's number, month, year and heading for the
// package); "assets" checks the fonts, palettes, logo, background, SID tune and modules (loading
// and rendering every tune) and writes issue_assets.S and issue_assets.cpp. The two halves run as
// separate build steps, so editing a page never re-checks or re-embeds the music. With --depfile,
// the files read are written to FILE as a make rule: the build's dependencies are exactly these.
// With --reader-data (the web edition's build), what the intro does not need (the pages; the
// assets but the intro's) is written to FILE instead of into the sources, for the page to fetch
// while the intro runs.
// Every broken rule is reported as "file:line:column: message"; any error gives exit status 1 and
// writes nothing.
#include <cstdio>
#include <string>

#include "compiler.h"

int main(int argc, char** argv) {
    std::string depfile, readerData;
    bool usage = argc < 4 || argc % 2 != 0 || (std::string(argv[1]) != "texts" && std::string(argv[1]) != "assets");
    for (int i = 4; i + 1 < argc && !usage; i += 2) {
        const std::string option = argv[i];
        std::string& value = option == "--depfile" ? depfile : readerData;
        usage = (option != "--depfile" && option != "--reader-data") || !value.empty() || !*argv[i + 1];
        value = argv[i + 1];
    }
    if (usage) {
        std::fprintf(stderr, "usage: %s texts|assets <issue folder> <output folder> [--depfile FILE] [--reader-data FILE]\n",
                     argv[0]);
        return 2;
    }
    IssueFolder issue;
    issue.dir = argv[2];
    while (issue.dir.size() > 1 && issue.dir.back() == '/') issue.dir.pop_back();
    const std::string outDir = argv[3];

    Diagnostics diag;
    bool ok = std::string(argv[1]) == "texts" ? compileTexts(issue, outDir, diag, depfile, readerData)
                                              : compileAssets(issue, outDir, diag, AssetChecks{}, depfile, readerData);
    diag.reportNotShown();
    if (diag.errorCount() > 0) {
        std::fprintf(stderr, "%s: %d error%s in the issue; nothing was generated\n", shownText(issue.dir).c_str(),
                     diag.errorCount(), diag.errorCount() == 1 ? "" : "s");
        return 1;
    }
    return ok ? 0 : 1;
}
