// The issue compiler's reading as a library: a folder read into memory holds exactly what the build
// compiled into the program from it, and a broken folder gives the located messages instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../common/file_bytes.h"
#include "compiler.h"
#include "content/assets.h"
#include "content/issue_data.h"

using namespace korvane::content;

namespace fs = std::filesystem;

namespace {

// Swaps the render callback for one that returns false for whatever path it gets, so neither test
// runs a real render; the other checks keep their defaults.
AssetChecks noTrialRenders() {
    AssetChecks checks;
    checks.render = [](const std::string&) { return false; };
    return checks;
}

// The two pointers select the vector's range constructor, which makes a std::string from each C
// string, so EXPECT_EQ compares text and not addresses. A count of 0 gives an empty list.
std::vector<std::string> listOf(const char* const* items, int count) { return {items, items + count}; }

TEST(IssueReader, ReadsTheFolderIntoWhatTheBuildCompiledIn) {
    IssueFolder folder{KORVANE_ISSUE_DIR};
    Diagnostics diag;
    diag.printTo(nullptr);
    IssueInMemory in;
    // ASSERT, not EXPECT: if the read fails, the comparisons below would only add noise.
    ASSERT_TRUE(readIssue(folder, diag, &in, noTrialRenders()));
    EXPECT_EQ(diag.errorCount(), 0);

    EXPECT_EQ(in.number, IssueNumber);
    EXPECT_EQ(in.month, IssueMonth);
    EXPECT_EQ(in.year, IssueYear);
    EXPECT_EQ(in.heading, IssueHeadingText);
    // Pages, intro lines and tunes are numbered from 1, so slot 0 is not compared.
    for (int p = 1; p <= PAGE_COUNT; ++p)
        EXPECT_EQ(in.pages[p], listOf(IssuePages[p].lines, IssuePages[p].lineCount)) << "page " << p;
    EXPECT_EQ(in.tickerPieces, listOf(IssueTickerPieces, IssueTickerPieceCount));
    for (int i = 1; i <= INTRO_LINE_COUNT; ++i) {
        EXPECT_EQ(in.introNormalLines[i], IssueIntroNormalLines[i]);
        EXPECT_EQ(in.introAlternativeLines[i], IssueIntroAlternativeLines[i]);
    }
    EXPECT_EQ(in.introNormalPieces, listOf(IssueIntroNormalPieces, IssueIntroNormalPieceCount));
    EXPECT_EQ(in.introAlternativePieces, listOf(IssueIntroAlternativePieces, IssueIntroAlternativePieceCount));
    for (int t = 1; t <= TUNE_COUNT; ++t) {
        EXPECT_EQ(in.tuneTitles[t], IssueTuneTitles[t]);
        EXPECT_EQ(in.tuneComposers[t], IssueTuneComposers[t]);
    }
    // Matched to in.assets and ISSUE_ASSET_FILES by position, so the order here must follow
    // theirs. If ISSUE_ASSET_COUNT grows without a new entry, the last pointers are null and the
    // loop below dereferences them.
    const EmbeddedBytes* embedded[ISSUE_ASSET_COUNT] = {
        &GlyphSheetBytes,   &GlyphPaletteBytes,     &BackgroundBitmap, &IntroFontPaletteBytes,
        &IntroFontSheetBytes, &IntroSidTune,        &IntroLogoPaletteBytes, &IntroLogoImageBytes,
        &TuneModules[1],    &TuneModules[2],        &TuneModules[3],   &TuneModules[4]};
    for (int a = 0; a < ISSUE_ASSET_COUNT; ++a)
        EXPECT_EQ(in.assets[a], std::vector<uint8_t>(embedded[a]->data, embedded[a]->data + embedded[a]->size))
            << ISSUE_ASSET_FILES[a];
}

TEST(IssueReader, ABrokenFolderGivesTheLocatedMessagesAndFalse) {
    char pattern[] = "/tmp/korvane-reader-test-XXXXXX";
    // mkdtemp writes the unique name over the X's, so pattern must be a writable array.
    const fs::path root = mkdtemp(pattern);
    fs::copy(std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/issue-texts", root / "issue", fs::copy_options::recursive);
    writeBytes(root / "issue/pages/05.txt", {'o', 'n', 'e', '\n', 'a', '\t', '\n'});
    IssueFolder folder{(root / "issue").string()};
    Diagnostics diag;
    diag.printTo(nullptr);
    IssueInMemory in;
    EXPECT_FALSE(readIssueTexts(folder, diag, &in));
    const std::string file = folder.path("pages/05.txt");
    // Compares the whole list in order, before readIssueAssets gets the same diag.
    EXPECT_EQ(diag.messages(), (std::vector<std::string>{file + ":2:1: error: no <END> line: a page ends with a line "
                                                                "that holds exactly <END>",
                                                         file + ":2:2: error: a tab (use spaces)"}));
    EXPECT_FALSE(readIssueAssets(folder, diag, &in, noTrialRenders())) << "the fixture has no assets";
    // Failed EXPECTs don't end the test, so the copy is still removed.
    fs::remove_all(root);
}

}  // namespace
