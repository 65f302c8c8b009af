// The content tables: page markup preprocessing on fixture pages, the engine's constant tables,
// and the compiled-in issue against the files of the issue folder.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/content.h"

using namespace korvane::content;

namespace {

// Both tables are globals that outlive a test, and setPage writes just the rows it is given, so
// each test that fills them clears them first. Otherwise rows of a longer page from an earlier
// test would remain below the new text.
void clearPages() {
    for (int l = 0; l < PAGE_STORE_LINES; ++l)
        for (int p = 0; p <= PAGE_COUNT; ++p) {
            PageStore[l][p].clear();
            LineColourTable[l][p] = 0;
        }
}

// The first string lands in row 1, since row 0 is kept empty on every page. Rows below the last
// string keep what they held, and nothing checks the length, so a page may have at most
// PAGE_STORE_LINES - 1 strings.
void setPage(int page, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) PageStore[i + 1][page] = lines[i];
}

// Both ends are inclusive: colours(1, 1, 4) gives four values.
std::vector<int> colours(int page, int firstLine, int lastLine) {
    std::vector<int> out;
    for (int l = firstLine; l <= lastLine; ++l) out.push_back(LineColourTable[l][page]);
    return out;
}

// The search starts at row 1, so a result of 0 can only mean that no row is exactly <END>.
int endLine(int page) {
    for (int l = 1; l < PAGE_STORE_LINES; ++l)
        if (PageStore[l][page] == "<END>") return l;
    return 0;
}

// What must hold for every page after preprocessing: no colour tag is left, lines 1 up to the line
// before <END> carry a variant 1..8, and line 0, the <END> line and everything below carry 0.
void expectPreprocessed(int page) {
    int end = endLine(page);
    // An ASSERT in a helper leaves the helper alone; the calling test goes on with its next page.
    // Without this stop, a page with no <END> would have each of its rows reported against the
    // wrong expectation.
    ASSERT_GT(end, 0) << "page " << page;
    for (int l = 0; l < PAGE_STORE_LINES; ++l) {
        EXPECT_EQ(colourTagVariant(PageStore[l][page]), 0) << "page " << page << " line " << l;
        int c = LineColourTable[l][page];
        if (l >= 1 && l < end)
            EXPECT_TRUE(c >= 1 && c <= 8) << "page " << page << " line " << l << " colour " << c;
        else
            EXPECT_EQ(c, 0) << "page " << page << " line " << l;
    }
}

TEST(PreprocessPages, FixturePages) {
    clearPages();
    setPage(1, {"<RED>", "red text", "more", "<END>"});
    setPage(2, {"white", "<GREEN>", "<BLUE>", "blue", "<END>"});
    setPage(3, {" <RED>", "<red>", "<RED> ", "x<RED>", "<Red>", "<END>"});
    setPage(4, {"<YELLOW>", "<H2>", "<H8>", "<H9>", "<H13>", "yellow", "<END>"});
    setPage(5, {"<WHITE>", "<RED>", "<GREEN>", "<BLUE>", "<GREY>", "<YELLOW>", "<PURPLE>", "<CYAN>", "<END>"});
    setPage(6, {"<END>"});
    // The closing loop of this test wants an <END> on every page, so the pages without a case of
    // their own get a filler. Its empty row before <END> and the two after it show that an empty
    // row is coloured or not by its position alone.
    for (int p = 7; p <= PAGE_COUNT; ++p) setPage(p, {"<PURPLE>", "text", "<CYAN>", "", "<END>", "", ""});
    preprocessPages();

    // A page that starts with a colour tag: a blank first line, the tag's colour from there on.
    EXPECT_EQ(PageStore[1][1], "");
    EXPECT_EQ(PageStore[2][1], "red text");
    // Row 1 held the tag: it is blanked but already carries variant 2, rows 2 and 3 inherit it,
    // and <END> in row 4 gets 0.
    EXPECT_EQ(colours(1, 1, 4), (std::vector<int>{2, 2, 2, 0}));
    // Two tags in a row: two blank lines, the second tag wins.
    EXPECT_EQ(PageStore[2][2], "");
    EXPECT_EQ(PageStore[3][2], "");
    // Row 1 comes before any tag and so has the default, 1. Rows 2 and 3 take the variants of
    // their own tags, 3 and 4, and row 4 keeps the later one.
    EXPECT_EQ(colours(2, 1, 5), (std::vector<int>{1, 3, 4, 4, 0}));
    // A tag with a space around it, in lower or mixed case, or among other text is text.
    EXPECT_EQ(PageStore[1][3], " <RED>");
    EXPECT_EQ(PageStore[2][3], "<red>");
    EXPECT_EQ(PageStore[3][3], "<RED> ");
    EXPECT_EQ(PageStore[4][3], "x<RED>");
    EXPECT_EQ(PageStore[5][3], "<Red>");
    // Page 2 ended in variant 4, yet this page is 1 throughout: the colour in force starts afresh
    // on each page.
    EXPECT_EQ(colours(3, 1, 6), (std::vector<int>{1, 1, 1, 1, 1, 0}));
    // Heading bars stay as lines, in the colour in force.
    EXPECT_EQ(PageStore[2][4], "<H2>");
    EXPECT_EQ(PageStore[3][4], "<H8>");
    EXPECT_EQ(PageStore[4][4], "<H9>");
    EXPECT_EQ(PageStore[5][4], "<H13>");
    EXPECT_EQ(colours(4, 1, 7), (std::vector<int>{6, 6, 6, 6, 6, 6, 0}));
    // The eight tags and their variants.
    EXPECT_EQ(colours(5, 1, 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    // A page that ends at once has no coloured line.
    EXPECT_EQ(LineColourTable[1][6], 0);
    EXPECT_EQ(PageStore[1][6], "<END>");
    // Row 4 is empty but stands before <END>, so it still carries 8; rows 5 and 6 are <END> and
    // the empty row after it.
    EXPECT_EQ(colours(7, 1, 6), (std::vector<int>{7, 7, 8, 8, 0, 0}));

    for (int p = 1; p <= PAGE_COUNT; ++p) expectPreprocessed(p);
    // Column 0 stays empty.
    for (int l = 0; l < PAGE_STORE_LINES; ++l) EXPECT_EQ(LineColourTable[l][0], 0);
}

TEST(PreprocessPages, PageWithoutEndStopsAtTheLastStoredLine) {
    clearPages();
    for (int p = 1; p <= PAGE_COUNT; ++p) setPage(p, {"<END>"});
    // This also overwrites the <END> just put in row 1, leaving page 3 full to its last row with
    // no end mark. expectPreprocessed can't be used on such a page, so the rows that matter are
    // checked directly.
    for (int l = 1; l < PAGE_STORE_LINES; ++l) PageStore[l][3] = l == 2 ? "<GREEN>" : "text";
    preprocessPages();
    EXPECT_EQ(LineColourTable[1][3], 1);
    EXPECT_EQ(LineColourTable[PAGE_STORE_LINES - 1][3], 3);
    // Page 4 holds nothing but <END>; a variant here would mean that the unended page 3 had run on
    // into its neighbour.
    EXPECT_EQ(LineColourTable[1][4], 0);
}

TEST(HeadingTags, OnlyH1ToH13Exactly) {
    for (int n = 1; n <= 13; ++n) {
        // Reset on every pass, so that a style left by the previous number can't be taken for this
        // one's.
        int style = 0;
        EXPECT_TRUE(isHeadingTag("<H" + std::to_string(n) + ">", &style)) << n;
        EXPECT_EQ(style, n);
    }
    // Near misses that a loose number parser would let through, such as <H01> read as 1. The null
    // style pointer also requires that a rejected text is refused without storing a style.
    for (const char* text : {"<H0>", "<H14>", "<H01>", "<h1>", " <H1>", "<H1> ", "<H>", "<H1", "H1>", "<HX>", "<H-1>"})
        EXPECT_FALSE(isHeadingTag(text, nullptr)) << text;
    for (const char* text : {"<WHITE>", "<END>", "<red>"}) EXPECT_EQ(isHeadingTag(text, nullptr), false) << text;
}

// The start-up steps as the program runs them, on the compiled-in issue.
class LoadedContent : public testing::Test {
protected:
    // Runs before each test of the fixture. The clearing removes fixture pages left by other
    // tests; the tests below never call preprocessPages themselves, so they rely on loadIssue
    // leaving the pages preprocessed.
    void SetUp() override {
        clearPages();
        loadIssue();
    }
};

TEST_F(LoadedContent, EngineTablesHoldTheirValuesAndElementZeroStaysEmpty) {
    EXPECT_EQ(PageTitles[0], "");
    EXPECT_EQ(PageTitles[1], "Editorial.");
    EXPECT_EQ(PageTitles[5], "Group Release Stats.");
    EXPECT_EQ(PageTitles[11], "Monthly Interview.");
    EXPECT_EQ(PageTitles[13], "Rules.");
    EXPECT_EQ(TuneTable[0].title, "");
    EXPECT_EQ(TuneTable[0].composer, "");
    EXPECT_EQ(TuneTable[0].module, nullptr);
    EXPECT_EQ(TuneTable[0].size, 0);

    const ButtonRow& zero = ButtonTable[0];
    // The OR of the fields is 0 only if every one of them is 0, so one comparison covers the row.
    EXPECT_EQ(zero.x | zero.y | zero.w | zero.h | zero.hoverAlpha | zero.red | zero.green | zero.blue | zero.isHot, 0);
    for (int b = 1; b <= BUTTON_COUNT; ++b) {
        EXPECT_EQ(ButtonTable[b].hoverAlpha, 125) << b;
        EXPECT_EQ(ButtonTable[b].isHot, 0) << b;
    }
    // The interview button: one black pixel at (351, 1).
    const ButtonRow& interview = ButtonTable[19];
    EXPECT_EQ(std::vector<int>({interview.x, interview.y, interview.w, interview.h, interview.red, interview.green,
                                interview.blue}),
              std::vector<int>({351, 1, 0, 0, 0, 0, 0}));
    const ButtonRow& first = ButtonTable[1];
    EXPECT_EQ(std::vector<int>({first.x, first.y, first.w, first.h, first.red, first.green, first.blue}),
              std::vector<int>({72, 58, 169, 17, 140, 140, 255}));
    const ButtonRow& last = ButtonTable[21];
    EXPECT_EQ(std::vector<int>({last.x, last.y, last.w, last.h, last.red, last.green, last.blue}),
              std::vector<int>({57, 45, 34, 11, 140, 140, 255}));

    // Pointer images: image 1 has its own colours, images 2..5 share theirs; element 256 is unused.
    EXPECT_EQ(PointerSprites[1][0], 0x111122u);       // outline
    // Pixels are indexed as row * 16 + column, so this is row 1, column 1, and index 15 below is
    // the end of row 0.
    EXPECT_EQ(PointerSprites[1][16 + 1], 0x9999CCu);  // light edge
    EXPECT_EQ(PointerSprites[1][2 * 16 + 1], 0x5555BBu);
    EXPECT_EQ(PointerSprites[1][15], 0u);
    EXPECT_EQ(PointerSprites[2][16 + 1], 0xEEEEFFu);
    EXPECT_EQ(PointerSprites[3][6], 0x111144u);
    EXPECT_EQ(PointerSprites[3][2 * 16 + 5], 0x8888EEu);
    EXPECT_EQ(PointerSprites[5][0], 0u);
    // The 16 by 16 pixels take indexes 0 to 255; 256 is one element beyond them, checked for the
    // unused image 0 as well.
    for (int image = 0; image <= SPRITE_COUNT; ++image) EXPECT_EQ(PointerSprites[image][256], 0u);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(PointerSprites[0][i], 0u);
}

TEST_F(LoadedContent, IssuePagesAreStoredAndPreprocessed) {
    for (int p = 1; p <= PAGE_COUNT; ++p) {
        int end = endLine(p);
        // endLine gives 0 for a missing <END>, and the loop below would then start at row 1 and
        // take the page's own text for leftovers.
        ASSERT_GE(end, 1) << p;
        EXPECT_LE(end, LAST_SHOWN_LINE) << p;
        EXPECT_EQ(PageStore[0][p], "") << p;
        for (int l = end + 1; l < PAGE_STORE_LINES; ++l) ASSERT_EQ(PageStore[l][p], "") << p << " " << l;
        expectPreprocessed(p);
    }
    for (int l = 0; l < PAGE_STORE_LINES; ++l) EXPECT_EQ(PageStore[l][0], "");
}

TEST_F(LoadedContent, TickerAndIntroTexts) {
    // Strictly greater, so that a character exists right after the lead spaces for the check of
    // TickerText[TICKER_LEAD_SPACES].
    ASSERT_GT(TickerText.size(), static_cast<size_t>(TICKER_LEAD_SPACES));
    EXPECT_EQ(TickerText.substr(0, TICKER_LEAD_SPACES), std::string(TICKER_LEAD_SPACES, ' '));
    EXPECT_NE(TickerText[TICKER_LEAD_SPACES], ' ');
    const std::string ending = "{W}Scroll text restarts!";
    // The text must be at least as long as the ending: the subtraction is unsigned, and a wrapped
    // position would make substr throw.
    EXPECT_EQ(TickerText.substr(TickerText.size() - ending.size()), ending);

    for (const IntroTextSet* set : {&NormalIntroTextSet, &AlternativeIntroTextSet}) {
        EXPECT_EQ(set->lines[0], "");
        for (int i = 1; i <= INTRO_LINE_COUNT; ++i) {
            EXPECT_LE(set->lines[i].size(), 50u) << i;
            // Codes 32 to 95 run from the space to the underscore, so capitals pass and lower-case
            // letters, from 97 on, fail.
            for (unsigned char c : set->lines[i]) EXPECT_TRUE(c >= 32 && c <= 95) << i << ": " << int(c);
        }
        ASSERT_GT(set->scroller.size(), static_cast<size_t>(INTRO_SCROLLER_LEAD_SPACES));
        EXPECT_EQ(set->scroller.substr(0, INTRO_SCROLLER_LEAD_SPACES), std::string(INTRO_SCROLLER_LEAD_SPACES, ' '));
        for (unsigned char c : set->scroller) EXPECT_TRUE(c >= 32 && c <= 95) << int(c);
    }
    for (int t = 1; t <= TUNE_COUNT; ++t) {
        EXPECT_FALSE(TuneTable[t].title.empty()) << t;
        EXPECT_LE(TuneTable[t].title.size(), 27u) << t;
        EXPECT_LE(TuneTable[t].composer.size(), 27u) << t;
    }
}

// A file that can't be opened gives an empty vector, not an error; expectEmbedded turns that into
// a failure.
std::vector<uint8_t> issueFile(const std::string& name) {
    std::ifstream in(std::string(KORVANE_ISSUE_DIR) + "/assets/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The order matters: an empty file must not count as a match, and the sizes must agree before
// memcmp reads file.size() bytes from the embedded array.
void expectEmbedded(const EmbeddedBytes& embedded, const std::string& name) {
    std::vector<uint8_t> file = issueFile(name);
    ASSERT_FALSE(file.empty()) << name;
    ASSERT_EQ(embedded.size, file.size()) << name;
    ASSERT_NE(embedded.data, nullptr) << name;
    EXPECT_EQ(std::memcmp(embedded.data, file.data(), file.size()), 0) << name;
}

TEST_F(LoadedContent, ModuleSizesAreTheEmbeddedLengths) {
    for (int t = 1; t <= TUNE_COUNT; ++t) {
        std::string name = "tune" + std::to_string(t) + ".xm";
        expectEmbedded(TuneModules[t], name);
        // Compares addresses, not contents: the table must point at the embedded bytes themselves,
        // not at a copy.
        EXPECT_EQ(TuneTable[t].module, TuneModules[t].data) << t;
        EXPECT_EQ(TuneTable[t].size, static_cast<int32_t>(issueFile(name).size())) << t;
    }
    EXPECT_EQ(TuneModules[0].data, nullptr);
    EXPECT_EQ(TuneModules[0].size, 0u);
}

// A plain TEST without the fixture, because the embedded arrays must be complete before loadIssue
// has run.
TEST(EmbeddedAssets, AreTheIssueFilesByteForByte) {
    expectEmbedded(GlyphSheetBytes, "reader-font.raw");
    expectEmbedded(GlyphPaletteBytes, "reader-font.pal");
    expectEmbedded(BackgroundBitmap, "background.bmp");
    expectEmbedded(IntroFontPaletteBytes, "intro-font.pal");
    expectEmbedded(IntroFontSheetBytes, "intro-font.raw");
    expectEmbedded(IntroSidTune, "intro.sid");
    expectEmbedded(IntroLogoPaletteBytes, "intro-logo.pal");
    expectEmbedded(IntroLogoImageBytes, "intro-logo.raw");
    // The comparisons above would still pass if a file and its embedded copy changed together;
    // these fixed lengths would not.
    EXPECT_EQ(GlyphSheetBytes.size, 24576u);
    EXPECT_EQ(BackgroundBitmap.size, 1440054u);
    EXPECT_EQ(IntroLogoImageBytes.size, 104000u);
}

}  // namespace
