// The issue compiler on small issue folders: a valid one built from tests/fixtures/, and one broken
// copy per rule, each of which must stop the build with a message naming the file and the place.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures";

std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const fs::path& p, const std::string& text) { writeBytes(p, std::vector<uint8_t>(text.begin(), text.end())); }

void putLe(std::vector<uint8_t>& b, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void putBe16(std::vector<uint8_t>& b, size_t at, uint32_t value) {
    b[at] = static_cast<uint8_t>(value >> 8);
    b[at + 1] = static_cast<uint8_t>(value);
}

// A BMP of the background's exact layout with a black picture.
std::vector<uint8_t> validBitmap() {
    std::vector<uint8_t> b(1440054, 0);
    b[0] = 'B';
    b[1] = 'M';
    putLe(b, 2, 1440054, 4);
    putLe(b, 10, 54, 4);
    putLe(b, 14, 40, 4);
    putLe(b, 18, 800, 4);
    putLe(b, 22, 600, 4);
    putLe(b, 26, 1, 2);
    putLe(b, 28, 24, 2);
    putLe(b, 34, 1440000, 4);
    putLe(b, 38, 2833, 4);
    putLe(b, 42, 2833, 4);
    return b;
}

struct RunResult {
    int status;
    std::string output;
};

// A fresh valid issue folder in a temporary directory; the compiler runs there so messages start
// with "issue/".
class IssueFolder {
public:
    IssueFolder() {
        char pattern[] = "/tmp/korvane-issue-test-XXXXXX";
        root_ = mkdtemp(pattern);
        fs::copy(kFixtures + "/issue-texts", issue(), fs::copy_options::recursive);
        fs::create_directories(issue() / "assets");
        fs::create_directories(out());
        const fs::path a = issue() / "assets";
        writeBytes(a / "reader-font.raw", std::vector<uint8_t>(2048 * 12, 0));
        writeBytes(a / "reader-font.pal", std::vector<uint8_t>(768, 0));
        writeBytes(a / "intro-font.raw", std::vector<uint8_t>(1024 * 16, 0));
        writeBytes(a / "intro-font.pal", std::vector<uint8_t>(768, 0));
        writeBytes(a / "intro-logo.raw", std::vector<uint8_t>(800 * 130, 0));
        writeBytes(a / "intro-logo.pal", std::vector<uint8_t>(768, 0));
        writeBytes(a / "background.bmp", validBitmap());
        fs::copy_file(kFixtures + "/issue-assets/intro.sid", a / "intro.sid");
        for (int t = 1; t <= 4; ++t) fs::copy_file(kFixtures + "/issue-assets/tune.xm", a / ("tune" + std::to_string(t) + ".xm"));
    }
    ~IssueFolder() { fs::remove_all(root_); }

    fs::path issue() const { return root_ / "issue"; }
    fs::path out() const { return root_ / "out"; }

    RunResult run(const std::string& mode) const {
        std::string command = "cd '" + root_.string() + "' && '" + KORVANE_ISSUE_COMPILER + "' " + mode + " issue out 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
        int status = pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }

private:
    fs::path root_;
};

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string lines(int count, const std::string& text) { return repeat(text + "\n", count); }

// --- texts ------------------------------------------------------------------------------------

struct TextCase {
    const char* name;
    const char* file;  // under issue/
    std::string content;
    const char* expected;  // part of the compiler's output
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.file << ": " << c.name; }

class BrokenTexts : public testing::TestWithParam<TextCase> {};

TEST_P(BrokenTexts, StopTheBuildNamingFileLineAndColumn) {
    const TextCase& c = GetParam();
    IssueFolder folder;
    writeText(folder.issue() / c.file, c.content);
    RunResult r = folder.run("texts");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << "expected: " << c.expected << "\ngot:\n" << r.output;
    EXPECT_FALSE(fs::exists(folder.out() / "issue_texts.cpp")) << "nothing may be generated from a broken issue";
}

const std::string kTooLongIntro = std::string("A") + repeat("B", 50);

INSTANTIATE_TEST_SUITE_P(
    IssueCompiler, BrokenTexts,
    testing::Values(
        TextCase{"page_without_end", "pages/02.txt", "one\ntwo\n", "issue/pages/02.txt:2:1: error: no <END> line"},
        TextCase{"two_ends", "pages/03.txt", "one\n<END>\n\n<END>\n",
                 "issue/pages/03.txt:4:1: error: second <END> (the page already ended on line 2)"},
        TextCase{"end_after_line_5000", "pages/04.txt", lines(5000, "text") + "<END>\n",
                 "issue/pages/04.txt:5001:1: error: <END> on line 5001"},
        TextCase{"text_after_end", "pages/05.txt", "one\n<END>\n\nmore\n",
                 "issue/pages/05.txt:4:1: error: text after <END>"},
        TextCase{"character_not_in_cp437", "pages/06.txt", "ab\xe2\x82\xac" "c\n<END>\n",
                 "issue/pages/06.txt:1:3: error: character U+20AC '\xe2\x82\xac' is not in code page 437"},
        TextCase{"tab", "pages/06.txt", "a\tb\n<END>\n", "issue/pages/06.txt:1:2: error: a tab (use spaces)"},
        TextCase{"control_character", "pages/06.txt", "ab\x01\n<END>\n",
                 "issue/pages/06.txt:1:3: error: control character U+0001 is not in code page 437"},
        TextCase{"invalid_utf8", "pages/06.txt", "ok\nab\xff\n<END>\n", "issue/pages/06.txt:2:3: error: not valid UTF-8"},
        TextCase{"line_over_82", "pages/07.txt", repeat("x", 83) + "\n<END>\n",
                 "issue/pages/07.txt:1:83: error: line is 83 characters long; at most 82"},
        // Box drawing takes three bytes in UTF-8 but one character on the page.
        TextCase{"line_over_82_box_drawing", "pages/07.txt", "\n" + repeat("\xe2\x95\x90", 83) + "\n<END>\n",
                 "issue/pages/07.txt:2:83: error: line is 83 characters long"},
        TextCase{"ticker_without_ending", "ticker.txt", "{W}Hello.\n", "issue/ticker.txt:1:1: error: the ticker message must end with {W}Scroll text restarts!"},
        TextCase{"ticker_not_cp437", "ticker.txt", "\xe2\x82\xac\n{W}Scroll text restarts!\n",
                 "issue/ticker.txt:1:1: error: character U+20AC"},
        TextCase{"intro_line_over_50", "intro-normal.txt", "ONE\n" + kTooLongIntro + "\nTHREE\nFOUR\nFIVE\nSCROLL\n",
                 "issue/intro-normal.txt:2:51: error: intro line is 51 characters long; at most 50"},
        TextCase{"intro_lower_case_alternative", "intro-alternative.txt", "ONE\nTWO\nthree\nFOUR\nFIVE\nSCROLL\n",
                 "issue/intro-alternative.txt:3:1: error: character 't' (code 116) is outside the intro font"},
        TextCase{"intro_brace", "intro-normal.txt", "ONE\nTWO\nTHREE\nFOUR\nFIVE\nSCROLL {X}\n",
                 "issue/intro-normal.txt:6:8: error: character '{' (code 123) is outside the intro font"},
        TextCase{"intro_accent", "intro-normal.txt", "ONE\nTWO\nCAF\xc3\x89\nFOUR\nFIVE\nSCROLL\n",
                 "issue/intro-normal.txt:3:4: error: character U+00C9 is outside the intro font"},
        TextCase{"intro_without_scroller", "intro-normal.txt", "ONE\nTWO\nTHREE\nFOUR\nFIVE\n\n",
                 "issue/intro-normal.txt:7:1: error: the scroller message (from line 6 on) is empty"},
        TextCase{"intro_too_few_lines", "intro-alternative.txt", "ONE\nTWO\n",
                 "issue/intro-alternative.txt:3:1: error: five intro lines are needed"},
        TextCase{"title_cut_by_status_panel", "tunes.txt",
                 "one | me\n" + repeat("t", 28) + " | me\nthree | me\nfour | me\n",
                 "issue/tunes.txt:2:28: error: the title is 28 characters long; the status panel shows at most 27"},
        TextCase{"composer_cut_by_status_panel", "tunes.txt",
                 "one | me\ntwo | me\nthree | me\nfour | " + repeat("c", 28) + "\n",
                 "issue/tunes.txt:4:35: error: the composer is 28 characters long"},
        TextCase{"three_tunes", "tunes.txt", "one | me\ntwo | me\nthree | me\n", "issue/tunes.txt:4:1: error: 3 tunes"},
        TextCase{"tune_without_composer", "tunes.txt", "one | me\ntwo\nthree | me\nfour | me\n",
                 "issue/tunes.txt:2:1: error: expected 'title | composer'"},
        TextCase{"issue_number_not_a_number", "issue.txt", "number: 2x\nmonth: 1\nyear: 2030\nheading: H\n",
                 "issue/issue.txt:1:9: error: the issue number is a whole number"},
        TextCase{"issue_month_13", "issue.txt", "# facts\nnumber: 2\nmonth:  13\nyear: 2030\nheading: H\n",
                 "issue/issue.txt:3:9: error: the month is a number from 1 (January) to 12"},
        TextCase{"issue_year_short", "issue.txt", "number: 2\nmonth: 1\nyear: 30\nheading: H\n",
                 "issue/issue.txt:3:7: error: the year has four digits"},
        TextCase{"issue_unknown_field", "issue.txt", "number: 2\nmonth: 1\nyaer: 2030\nyear: 2030\nheading: H\n",
                 "issue/issue.txt:3:1: error: 'yaer' is not a field of the issue file"},
        TextCase{"issue_field_twice", "issue.txt", "number: 2\nmonth: 1\nyear: 2030\nmonth: 2\nheading: H\n",
                 "issue/issue.txt:4:1: error: second 'month' line (the first is line 2)"},
        TextCase{"issue_without_heading", "issue.txt", "number: 2\nmonth: 1\nyear: 2030\n",
                 "issue/issue.txt:4:1: error: no 'heading:' line"},
        TextCase{"issue_heading_cut_by_status_panel", "issue.txt",
                 "number: 2\nmonth: 1\nyear: 2030\nheading: " + repeat("h", 25) + "\n",
                 "issue/issue.txt:4:34: error: the heading is 25 characters long; the status panel shows at most 24"},
        TextCase{"issue_heading_not_ascii", "issue.txt", "number: 2\nmonth: 1\nyear: 2030\nheading: N\xc2\xba 2\n",
                 "issue/issue.txt:4:11: error: the heading takes plain ASCII"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(IssueCompiler, MissingPageStopsTheBuild) {
    IssueFolder folder;
    fs::remove(folder.issue() / "pages/09.txt");
    RunResult r = folder.run("texts");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("issue/pages/09.txt: error: missing or unreadable"), std::string::npos) << r.output;
}

TEST(IssueCompiler, ValidTextsCompileToCodePage437) {
    IssueFolder folder;
    // The last allowed end line, an 82-character line (a warning, cut on screen), pictographs and
    // a tag-like text line.
    writeText(folder.issue() / "pages/01.txt",
              "\xe2\x98\xba\xe2\x8c\x82 \xe2\x96\x91\xe2\x95\x90\xc3\xa9\n" + repeat("y", 82) + "\n <RED>\n" +
                  lines(4996, "z") + "<END>\n\n");
    writeText(folder.issue() / "intro-normal.txt", "lower case\nTWO\nTHREE\nFOUR\nFIVE\nscroller\nsecond line\n");
    RunResult r = folder.run("texts");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("issue/pages/01.txt:2:81: warning: line is 82 characters long"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("issue/pages/01.txt:3:1: warning: ' <RED>' looks like a tag"), std::string::npos) << r.output;
    std::vector<uint8_t> bytes = readBytes(folder.out() / "issue_texts.cpp");
    std::string src(bytes.begin(), bytes.end());
    // ☺ 1, ⌂ 127, ░ 176, ═ 205, é 130; the page keeps all 5000 lines, <END> included.
    EXPECT_NE(src.find("\"\\001\\177 \\260\\315\\202\","), std::string::npos);
    EXPECT_NE(src.find("{kPage1, 5000}"), std::string::npos);
    EXPECT_NE(src.find("\"LOWER CASE\""), std::string::npos);
    EXPECT_NE(src.find("\"SCROLLER\",\n    \" SECOND LINE\""), std::string::npos) << "scroller lines join with one space";
    EXPECT_NE(src.find("\" {W}Scroll text restarts!\""), std::string::npos);
    EXPECT_NE(src.find("const int IssueNumber = 7;\nconst int IssueMonth = 3;\nconst int IssueYear = 2031;\n"
                       "const char* const IssueHeadingText = \"TEST ISSUE 7\";"),
              std::string::npos);
}

TEST(IssueCompiler, MissingIssueFileStopsTheBuild) {
    IssueFolder folder;
    fs::remove(folder.issue() / "issue.txt");
    RunResult r = folder.run("texts");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("issue/issue.txt: error: missing or unreadable"), std::string::npos) << r.output;
}

// --- assets -----------------------------------------------------------------------------------

struct AssetCase {
    const char* name;
    const char* file;  // under issue/assets/
    std::function<void(std::vector<uint8_t>&)> change;
    const char* expected;
};

void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.file << ": " << c.name; }

class BrokenAssets : public testing::TestWithParam<AssetCase> {};

TEST_P(BrokenAssets, StopTheBuildNamingFileAndByte) {
    const AssetCase& c = GetParam();
    IssueFolder folder;
    fs::path file = folder.issue() / "assets" / c.file;
    std::vector<uint8_t> bytes = readBytes(file);
    c.change(bytes);
    writeBytes(file, bytes);
    RunResult r = folder.run("assets");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(std::string("issue/assets/") + c.file + ": error: " + c.expected), std::string::npos)
        << "expected: " << c.expected << "\ngot:\n" << r.output;
    EXPECT_FALSE(fs::exists(folder.out() / "issue_assets.S"));
}

auto resize(size_t n) {
    return [n](std::vector<uint8_t>& b) { b.resize(n, 0); };
}
auto le(size_t at, uint32_t value, int size) {
    return [=](std::vector<uint8_t>& b) { putLe(b, at, value, size); };
}
auto be16(size_t at, uint32_t value) {
    return [=](std::vector<uint8_t>& b) { putBe16(b, at, value); };
}

// Offsets in the fixture tune: the first pattern's packed size and its first cell's note.
constexpr size_t kPatternPackedSize = 336 + 7;
constexpr size_t kFirstNote = 336 + 9 + 1;
// Offset in the fixture PSID of the volume its init routine writes (LDA #$0F).
constexpr size_t kSidVolume = 0x7C + 2 + 2;

INSTANTIATE_TEST_SUITE_P(
    IssueCompiler, BrokenAssets,
    testing::Values(
        AssetCase{"reader_font_size", "reader-font.raw", resize(24575), "is 24575 bytes, expected 24576"},
        AssetCase{"reader_palette_size", "reader-font.pal", resize(769), "is 769 bytes, expected 768"},
        AssetCase{"intro_font_size", "intro-font.raw", resize(16000), "is 16000 bytes, expected 16384"},
        AssetCase{"intro_palette_size", "intro-font.pal", resize(0), "is 0 bytes, expected 768"},
        AssetCase{"logo_size", "intro-logo.raw", resize(800 * 65), "is 52000 bytes, expected 104000"},
        AssetCase{"logo_palette_size", "intro-logo.pal", resize(256 * 4), "is 1024 bytes, expected 768"},
        AssetCase{"bitmap_size", "background.bmp", resize(1440053), "is 1440053 bytes, expected 1440054"},
        AssetCase{"bitmap_signature", "background.bmp", le(0, 'B' | 'A' << 8, 2), "byte 0: not a BMP file"},
        AssetCase{"bitmap_file_size", "background.bmp", le(2, 1440055, 4), "byte 2: file size is 1440055, expected 1440054"},
        AssetCase{"bitmap_reserved_1", "background.bmp", le(6, 1, 2), "byte 6: reserved is 1, expected 0"},
        AssetCase{"bitmap_reserved_2", "background.bmp", le(8, 7, 2), "byte 8: reserved is 7, expected 0"},
        AssetCase{"bitmap_data_offset", "background.bmp", le(10, 138, 4), "byte 10: offset of the pixel data is 138, expected 54"},
        AssetCase{"bitmap_info_size", "background.bmp", le(14, 124, 4), "byte 14: info header size is 124, expected 40"},
        AssetCase{"bitmap_width", "background.bmp", le(18, 801, 4), "byte 18: width is 801, expected 800"},
        AssetCase{"bitmap_top_down", "background.bmp", le(22, static_cast<uint32_t>(-600), 4),
                  "byte 22: height (positive: rows stored bottom-up) is -600, expected 600"},
        AssetCase{"bitmap_planes", "background.bmp", le(26, 2, 2), "byte 26: planes is 2, expected 1"},
        AssetCase{"bitmap_depth", "background.bmp", le(28, 32, 2), "byte 28: bits per pixel is 32, expected 24"},
        AssetCase{"bitmap_compression", "background.bmp", le(30, 3, 4), "byte 30: compression is 3, expected 0"},
        AssetCase{"bitmap_data_size", "background.bmp", le(34, 0, 4), "byte 34: pixel data size is 0, expected 1440000"},
        AssetCase{"bitmap_x_resolution", "background.bmp", le(38, 3780, 4), "byte 38: horizontal resolution (pixels per metre) is 3780"},
        AssetCase{"bitmap_y_resolution", "background.bmp", le(42, 0, 4), "byte 42: vertical resolution (pixels per metre) is 0"},
        AssetCase{"bitmap_colours_used", "background.bmp", le(46, 256, 4), "byte 46: colours used is 256, expected 0"},
        AssetCase{"bitmap_important_colours", "background.bmp", le(50, 1, 4), "byte 50: important colours is 1, expected 0"},
        AssetCase{"sid_magic", "intro.sid", [](std::vector<uint8_t>& b) { b[0] = 'R'; }, "byte 0: not a PSID file"},
        AssetCase{"sid_version", "intro.sid", be16(4, 3), "byte 4: PSID version 3, expected 2"},
        AssetCase{"sid_two_songs", "intro.sid", be16(0x0E, 2), "byte 14: 2 song(s): the intro plays song 3"},
        AssetCase{"sid_data_offset", "intro.sid", be16(6, 0x76), "byte 6: data offset $0076"},
        AssetCase{"sid_header_load_and_prefix", "intro.sid", be16(8, 0x1000),
                  "byte 8: load address $1000 in the header: set it to 0 and start the data with the load address (two bytes, "
                  "little-endian); the data starts with it already, so the code would load two bytes off"},
        AssetCase{"sid_prefix_disagrees_with_init", "intro.sid", le(0x7C, 0x2000, 2),
                  "byte 10: init address $1000 lies outside the loaded code $2000-$2022"},
        AssetCase{"sid_silent", "intro.sid", [](std::vector<uint8_t>& b) { b[kSidVolume] = 0; },
                  "song 3 plays one second of silence in libsidplayfp"},
        AssetCase{"xm_signature", "tune2.xm", [](std::vector<uint8_t>& b) { b[9] = 'm'; }, "byte 0: not an XM module"},
        AssetCase{"xm_version", "tune1.xm", le(58, 0x0103, 2), "byte 58: format version $0103, expected $0104"},
        AssetCase{"xm_restart", "tune3.xm", le(66, 1, 2), "byte 66: restart position 1, expected 0"},
        AssetCase{"xm_channels", "tune4.xm", le(68, 8, 2), "byte 68: 8 channels, expected 4"},
        AssetCase{"xm_linear_table", "tune2.xm", le(74, 1, 2), "byte 74: linear frequency table"},
        AssetCase{"xm_does_not_load", "tune3.xm", le(kPatternPackedSize, 259, 2), "libxmp cannot load it"},
        AssetCase{"xm_silent", "tune4.xm", [](std::vector<uint8_t>& b) { b[kFirstNote] = 0; },
                  "plays one second of silence in libxmp"},
        AssetCase{"xm_short", "tune1.xm", resize(40), "is 40 bytes: too short for an XM header"}),
    [](const testing::TestParamInfo<AssetCase>& info) { return std::string(info.param.name); });

TEST(IssueCompiler, MissingModuleStopsTheBuild) {
    IssueFolder folder;
    fs::remove(folder.issue() / "assets/tune3.xm");
    RunResult r = folder.run("assets");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("issue/assets/tune3.xm: error: missing or unreadable"), std::string::npos) << r.output;
}

TEST(IssueCompiler, ValidAssetsAreEmbeddedWithTheirLengths) {
    IssueFolder folder;
    RunResult r = folder.run("assets");
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<uint8_t> s = readBytes(folder.out() / "issue_assets.S");
    std::vector<uint8_t> c = readBytes(folder.out() / "issue_assets.cpp");
    std::string assembly(s.begin(), s.end()), cpp(c.begin(), c.end());
    std::string tune = fs::canonical(folder.issue() / "assets/tune2.xm").string();
    EXPECT_NE(assembly.find(".incbin \"" + tune + "\""), std::string::npos) << assembly;
    size_t tuneBytes = fs::file_size(folder.issue() / "assets/tune2.xm");
    EXPECT_NE(cpp.find("{korvane_asset_tune2, " + std::to_string(tuneBytes) + "}"), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("BackgroundBitmap = {korvane_asset_background, 1440054}"), std::string::npos) << cpp;
}

}  // namespace
