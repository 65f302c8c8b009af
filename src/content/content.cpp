/*
 * Fills the shared tables of page lines, titles, texts, tunes, pointer images and buttons from the
 * issue in use. That is the run-time issue when useIssue has set one; otherwise it is the
 * compiled-in arrays, with pieces taken by takeReaderData standing in for entries that are null.
 * useIssue only selects the source, so loadIssue or reloadIssueTexts must run afterwards to copy
 * its texts into the tables. Page text is always stored before preprocessPages, which consumes the
 * colour tags in it.
 */
#include "content/content.h"

#include <cctype>

#include "content/assets.h"
#include "content/issue_data.h"

namespace korvane::content {

// Indexed by line first, then page, both counted from 1.
std::string PageStore[PAGE_STORE_LINES][PAGE_COUNT + 1];
int32_t LineColourTable[PAGE_STORE_LINES][PAGE_COUNT + 1];
std::string PageTitles[PAGE_COUNT + 1];
TuneEntry TuneTable[TUNE_COUNT + 1];
std::string IssueHeading;
std::string TickerText;
IntroTextSet NormalIntroTextSet;
IntroTextSet AlternativeIntroTextSet;
// A 16 x 16 image fills entries 0 to 255 row by row, so row 2, column 3 is entry 35. Image 0 is
// not filled.
uint32_t PointerSprites[SPRITE_COUNT + 1][257];
ButtonRow ButtonTable[BUTTON_COUNT + 1];

namespace {

// Pointer images as 2-bit codes, one string of 16 codes per row: 0 transparent, 1 outline,
// 2 fill, 3 light edge. Image 1 arrow, 2 bright arrow, 3 large double arrow, 4 small double
// arrow, 5 anchor mark.
const char* const SPRITE_ROWS[SPRITE_COUNT][SPRITE_SIZE] = {
    {"1111111111100000", "1333333331000000", "1222222210000000", "1222222100000000",
     "1222222310000000", "1222222231000000", "1222222223100000", "1221222222310000",
     "1210122222231000", "1100012222223100", "1000001222222310", "0000000122222231",
     "0000000012222210", "0000000001222100", "0000000000121000", "0000000000010000"},
    {"1111111111111000", "1333333333310000", "1222222222100000", "1222222221000000",
     "1222222223100000", "1222222222310000", "1222222222231000", "1222222222223100",
     "1222222222222310", "1221222222222231", "1210122222222210", "1100012222222100",
     "1000001222221000", "0000000122210000", "0000000012100000", "0000000001000000"},
    {"0000001001000000", "0000011001100000", "0000121001210000", "0001221001221000",
     "0012221001222100", "0122221001222210", "1111111001111111", "0000000000000000",
     "0000000000000000", "1111111001111111", "0122221001222210", "0012221001222100",
     "0001221001221000", "0000121001210000", "0000011001100000", "0000001001000000"},
    {"0000000000000000", "0000000000000000", "0000001001000000", "0000011001100000",
     "0000121001210000", "0001221001221000", "0011111001111100", "0000000000000000",
     "0000000000000000", "0011111001111100", "0001221001221000", "0000121001210000",
     "0000011001100000", "0000001001000000", "0000000000000000", "0000000000000000"},
    {"0000000000000000", "0000000000000000", "0000000000000000", "0000000110000000",
     "0000001221000000", "0000012222100000", "0000111111110000", "0000000000000000",
     "0000000000000000", "0000111111110000", "0000012222100000", "0000001221000000",
     "0000000110000000", "0000000000000000", "0000000000000000", "0000000000000000"},
};

// The digit in a sprite row is the index into one of these rows: '2' in image 1 gives 0x5555BB, in
// image 3 0x8888EE. Code 0 gives the value 0, which marks a transparent pixel.
const uint32_t SPRITE_COLOURS[2][4] = {
    {0, 0x111122, 0x5555BB, 0x9999CC},  // image 1
    {0, 0x111144, 0x8888EE, 0xEEEEFF},  // images 2..5
};

// Not owned. Null selects the compiled-in issue. The object must outlive its use, because
// issueAsset hands out pointers into its vectors.
const IssueInMemory* runTimeIssue = nullptr;

// Source lines count from 1, like the set's own. The scroller is assigned before the pieces are
// added, so building a set again replaces the old message.
void buildIntroSet(IntroTextSet& set, const char* const* lines, const char* const* pieces, int pieceCount) {
    for (int i = 1; i <= INTRO_LINE_COUNT; ++i) set.lines[i] = lines[i];
    set.scroller.assign(INTRO_SCROLLER_LEAD_SPACES, ' ');
    for (int i = 0; i < pieceCount; ++i) set.scroller += pieces[i];
}

void buildIntroSet(IntroTextSet& set, const std::string* lines, const std::vector<std::string>& pieces) {
    for (int i = 1; i <= INTRO_LINE_COUNT; ++i) set.lines[i] = lines[i];
    set.scroller.assign(INTRO_SCROLLER_LEAD_SPACES, ' ');
    for (const std::string& piece : pieces) set.scroller += piece;
}

const EmbeddedBytes* const COMPILED_ASSETS[ISSUE_ASSET_COUNT] = {
    &GlyphSheetBytes,     &GlyphPaletteBytes, &BackgroundBitmap,      &IntroFontPaletteBytes,
    &IntroFontSheetBytes, &IntroSidTune,      &IntroLogoPaletteBytes, &IntroLogoImageBytes,
    &TuneModules[1],      &TuneModules[2],    &TuneModules[3],        &TuneModules[4]};

// Taken with the reader's data: the assets and pages the compiled-in issue leaves out.
EmbeddedBytes takenAssets[ISSUE_ASSET_COUNT];
// These lines are copies, while takenAssets points into the bytes the caller handed over.
std::vector<std::string> takenPages[PAGE_COUNT + 1];

// A null pointer, not a zero size, marks an entry as left out of the build.
bool compiledInLacks(IssueAsset asset) { return COMPILED_ASSETS[asset]->data == nullptr; }
bool compiledInLacksPage(int page) { return IssuePages[page].lines == nullptr; }

// The page text of the issue in use, from PageStore line 1 on.
void storePageLines() {
    for (int p = 1; p <= PAGE_COUNT; ++p) {
        // Clearing first keeps lines of a longer, earlier text from showing below a shorter new
        // one.
        for (int l = 1; l < PAGE_STORE_LINES; ++l) PageStore[l][p].clear();
        if (runTimeIssue || compiledInLacksPage(p)) {
            const std::vector<std::string>& page = runTimeIssue ? runTimeIssue->pages[p] : takenPages[p];
            for (size_t i = 0; i < page.size() && i + 1 < PAGE_STORE_LINES; ++i) PageStore[i + 1][p] = page[i];
        } else {
            const IssuePageSource& page = IssuePages[p];
            for (int i = 0; i < page.lineCount && i + 1 < PAGE_STORE_LINES; ++i) PageStore[i + 1][p] = page.lines[i];
        }
    }
}

// The pages, and the ticker's message appended to its lead spaces.
void storePages() {
    storePageLines();
    // The message is appended, so callers reset TickerText to its lead spaces first; otherwise it
    // would appear twice.
    if (runTimeIssue) {
        for (const std::string& piece : runTimeIssue->tickerPieces) TickerText += piece;
    } else {
        for (int i = 0; i < IssueTickerPieceCount; ++i) TickerText += IssueTickerPieces[i];
    }
}

// The top byte is widened before the shift because 128 or more shifted by 24 does not fit a signed
// int. The bytes 12, 1, 0, 0 give 268.
uint32_t le32(const uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// Changes only the bytes a to z, whatever the locale; accented or multi-byte characters stay as
// they are.
void toUpper(std::string& text) {
    for (char& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z') c = static_cast<char>(u - 'a' + 'A');
    }
}

}  // namespace

// The whole line must equal the tag. The result is the tag's index plus 1, so 0 is free to mean no
// tag.
int colourTagVariant(const std::string& line) {
    for (int i = 0; i < 8; ++i)
        if (line == COLOUR_TAGS[i]) return i + 1;
    return 0;
}

bool isHeadingTag(const std::string& line, int* style) {
    // Four or five characters leave room for one or two digits between "<H" and ">".
    if (line.size() < 4 || line.size() > 5 || line.compare(0, 2, "<H") != 0 || line.back() != '>') return false;
    int value = 0;
    for (size_t i = 2; i + 1 < line.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
        value = value * 10 + (line[i] - '0');
    }
    // A leading zero is refused, so "<H7>" gives 7 but "<H07>" is ordinary text. On false, style
    // is left untouched.
    if (line[2] == '0' || value < 1 || value > HEADING_TAG_COUNT) return false;
    if (style) *style = value;
    return true;
}

// Assets follow the new pointer at once, but the filled tables keep the earlier issue's texts
// until they are loaded again.
void useIssue(const IssueInMemory* issue) { runTimeIssue = issue; }
const IssueInMemory* issueInUse() { return runTimeIssue; }

EmbeddedBytes issueAsset(IssueAsset asset) {
    if (asset < 0 || asset >= ISSUE_ASSET_COUNT) return {nullptr, 0};
    if (!runTimeIssue) return compiledInLacks(asset) ? takenAssets[asset] : *COMPILED_ASSETS[asset];
    const std::vector<uint8_t>& bytes = runTimeIssue->assets[asset];
    // An empty vector may return a non-null pointer, so absence is turned into null explicitly.
    return {bytes.empty() ? nullptr : bytes.data(), static_cast<uint32_t>(bytes.size())};
}

bool readerDataMissing() {
    for (int a = 0; a < ISSUE_ASSET_COUNT; ++a)
        if (compiledInLacks(static_cast<IssueAsset>(a)) && !takenAssets[a].data) return true;
    for (int p = 1; p <= PAGE_COUNT; ++p)
        if (compiledInLacksPage(p) && takenPages[p].empty()) return true;
    return false;
}

// Pieces are collected in local arrays and moved to the taken ones only after every check has
// passed, so a refused file changes nothing. If a piece occurs twice, the later one wins.
bool takeReaderData(const uint8_t* data, uint32_t size) {
    EmbeddedBytes assets[ISSUE_ASSET_COUNT] = {};
    std::vector<std::string> pages[PAGE_COUNT + 1];
    for (uint32_t at = 0; at < size;) {
        if (size - at < READER_DATA_HEADER_BYTES) return false;
        const uint32_t kind = le32(data + at), number = le32(data + at + 4), length = le32(data + at + 8);
        at += READER_DATA_HEADER_BYTES;
        // A length of 10 needs 2 bytes of padding; a length of 8 needs none because of the outer
        // remainder.
        const uint32_t padding = (4 - length % 4) % 4;
        // Comparing with what is left, rather than adding to the offset, avoids 32-bit
        // wrap-around. The first test must come first, as it keeps the second subtraction from
        // going below zero.
        if (length > size - at || padding > size - at - length) return false;
        const uint8_t* bytes = data + at;
        at += length + padding;
        if (kind == READER_DATA_ASSET && number < ISSUE_ASSET_COUNT && length > 0) {
            assets[number] = {bytes, length};
        } else if (kind == READER_DATA_PAGE && number >= 1 && number <= PAGE_COUNT && length > 0 &&
                   bytes[length - 1] == '\n') {
            pages[number].clear();
            // "A\n\nB\n" gives "A", an empty line and "B". The check for a final line feed ensures
            // that no tail is lost.
            for (uint32_t from = 0, end = 0; end < length; ++end)
                if (bytes[end] == '\n') {
                    pages[number].emplace_back(reinterpret_cast<const char*>(bytes + from), end - from);
                    from = end + 1;
                }
        } else {
            return false;  // not a piece this engine knows: another build's file
        }
    }
    for (int a = 0; a < ISSUE_ASSET_COUNT; ++a)
        if (compiledInLacks(static_cast<IssueAsset>(a)) && !assets[a].data) return false;
    for (int p = 1; p <= PAGE_COUNT; ++p)
        if (compiledInLacksPage(p) && pages[p].empty()) return false;
    // Pieces that the engine already has compiled in are ignored.
    for (int a = 0; a < ISSUE_ASSET_COUNT; ++a)
        if (compiledInLacks(static_cast<IssueAsset>(a))) takenAssets[a] = assets[a];
    for (int p = 1; p <= PAGE_COUNT; ++p)
        if (compiledInLacksPage(p)) takenPages[p] = std::move(pages[p]);
    // The tables hold the run-time issue's contents, so the taken pieces are only kept for later
    // use.
    if (runTimeIssue) return true;
    // What start-up filled without it.
    loadTuneTableAndTitles();
    // Only the pages are stored here; storePages would append the ticker's message a second time.
    storePageLines();
    for (int p = 1; p <= PAGE_COUNT; ++p)
        for (int l = 0; l < PAGE_STORE_LINES; ++l) LineColourTable[l][p] = 0;
    preprocessPages();
    return true;
}

void loadIssue() {
    IssueHeading = runTimeIssue ? runTimeIssue->heading : std::string(IssueHeadingText);
    loadIntroTextSets();
    createButtonTable();
    loadTuneTableAndTitles();
    TickerText.assign(TICKER_LEAD_SPACES, ' ');  // loadContent appends the message
    loadContent();
}

// Only the normal set is turned into capitals; the alternative set keeps its case.
void loadIntroTextSets() {
    if (runTimeIssue) {
        buildIntroSet(NormalIntroTextSet, runTimeIssue->introNormalLines, runTimeIssue->introNormalPieces);
        buildIntroSet(AlternativeIntroTextSet, runTimeIssue->introAlternativeLines, runTimeIssue->introAlternativePieces);
    } else {
        buildIntroSet(NormalIntroTextSet, IssueIntroNormalLines, IssueIntroNormalPieces, IssueIntroNormalPieceCount);
        buildIntroSet(AlternativeIntroTextSet, IssueIntroAlternativeLines, IssueIntroAlternativePieces,
                      IssueIntroAlternativePieceCount);
    }
    for (int i = 1; i <= INTRO_LINE_COUNT; ++i) toUpper(NormalIntroTextSet.lines[i]);
    toUpper(NormalIntroTextSet.scroller);
}

void createButtonTable() {
    for (ButtonRow& row : ButtonTable) row = ButtonRow{};
}

void loadTuneTableAndTitles() {
    for (int t = 1; t <= TUNE_COUNT; ++t) {
        TuneTable[t].title = runTimeIssue ? runTimeIssue->tuneTitles[t] : std::string(IssueTuneTitles[t]);
        TuneTable[t].composer = runTimeIssue ? runTimeIssue->tuneComposers[t] : std::string(IssueTuneComposers[t]);
        // Tune numbers start at 1 and asset numbers at ASSET_TUNE_1, so tune 3 is ASSET_TUNE_1 +
        // 2. The table borrows the module's bytes, and its pointer is null while the module has
        // not arrived.
        const EmbeddedBytes module = issueAsset(static_cast<IssueAsset>(ASSET_TUNE_1 + t - 1));
        TuneTable[t].module = module.data;
        TuneTable[t].size = static_cast<int32_t>(module.size);
    }
    for (int p = 0; p <= PAGE_COUNT; ++p) PageTitles[p] = PAGE_TITLE_TEXTS[p];
}

void loadContent() {
    storePages();

    for (int image = 1; image <= SPRITE_COUNT; ++image) {
        const uint32_t* colours = SPRITE_COLOURS[image == 1 ? 0 : 1];
        for (int row = 0; row < SPRITE_SIZE; ++row)
            for (int col = 0; col < SPRITE_SIZE; ++col)
                PointerSprites[image][row * SPRITE_SIZE + col] = colours[SPRITE_ROWS[image - 1][row][col] - '0'];
    }

    for (int b = 1; b <= BUTTON_COUNT; ++b) {
        const ButtonValues& v = BUTTON_VALUES[b];
        ButtonRow& row = ButtonTable[b];
        row.x = v.x;
        row.y = v.y;
        row.w = v.w;
        row.h = v.h;
        row.red = v.red;
        row.green = v.green;
        row.blue = v.blue;
        row.hoverAlpha = 125;
    }
    preprocessPages();
}

// Leaves the pointer images and button rows alone, unlike loadIssue, so the buttons keep their
// current state when texts change.
void reloadIssueTexts() {
    IssueHeading = runTimeIssue ? runTimeIssue->heading : std::string(IssueHeadingText);
    loadIntroTextSets();
    loadTuneTableAndTitles();
    TickerText.assign(TICKER_LEAD_SPACES, ' ');
    storePages();
    // preprocessPages stops at the end tag, so without this reset a page that became shorter would
    // keep old colours below its end.
    for (int p = 1; p <= PAGE_COUNT; ++p)
        for (int l = 0; l < PAGE_STORE_LINES; ++l) LineColourTable[l][p] = 0;
    preprocessPages();
}

void preprocessPages() {
    for (int p = 1; p <= PAGE_COUNT; ++p) {
        int colour = 1;
        for (int l = 1; l < PAGE_STORE_LINES; ++l) {
            if (PageStore[l][p] == END_TAG) break;
            int variant = colourTagVariant(PageStore[l][p]);
            if (variant != 0) {
                PageStore[l][p].clear();
                colour = variant;
            }
            LineColourTable[l][p] = colour;
        }
    }
}

}  // namespace korvane::content
