// The issue compiler on small issue folders: a valid one built from tests/fixtures/, and one broken
// copy per rule, each of which must stop the build with a message naming the file and the place.
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "../common/file_bytes.h"
#include "content/assets.h"
#include "cp437.h"

using namespace korvane::content;

namespace fs = std::filesystem;

namespace {

// KORVANE_SOURCE_DIR must expand to a string literal: further down it is pasted directly between
// other literals to form compiler commands. The fixtures are read from the source tree, and each
// test works on its own copy of them.
const std::string FIXTURES = std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures";

// Hands over the string's bytes one for one and adds no line end, so a case decides for itself
// about CRLF, malformed UTF-8 or a last line without a line feed.
void writeText(const fs::path& p, const std::string& text) { writeBytes(p, std::vector<uint8_t>(text.begin(), text.end())); }

// Writes the low size bytes of value, lowest first, over what stands at that offset: putLe(b, 10,
// 54, 4) gives 36 00 00 00 in hex. The vector is not grown, so at + size must lie within it, and
// size may be at most 4, the width of value. Negative numbers are passed as their two's
// complement.
void putLe(std::vector<uint8_t>& b, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
// High byte first, the order of the PSID header's fields: 0x1000 at offset 8 becomes 10 00. Bits
// above the lowest 16 are dropped.
void putBe16(std::vector<uint8_t>& b, size_t at, uint32_t value) {
    b[at] = static_cast<uint8_t>(value >> 8);
    b[at + 1] = static_cast<uint8_t>(value);
}

// A BMP of the background's exact layout with a black picture.
std::vector<uint8_t> validBitmap() {
    // The size is the 54 header bytes plus 800 x 600 pixels of 3 bytes: 54 + 1,440,000. A row is
    // 2400 bytes, already a multiple of 4, so a BMP needs no row padding here. Starting from zeros
    // also fills in the header fields that must be 0: reserved, compression and the colour counts.
    std::vector<uint8_t> b(1440054, 0);
    b[0] = 'B';
    b[1] = 'M';
    putLe(b, 2, 1440054, 4);
    putLe(b, 10, 54, 4);
    putLe(b, 14, 40, 4);
    putLe(b, 18, 800, 4);
    // A positive height means rows stored bottom-up; the bitmap_top_down case writes -600 here and
    // must be refused.
    putLe(b, 22, 600, 4);
    putLe(b, 26, 1, 2);
    putLe(b, 28, 24, 2);
    putLe(b, 34, 1440000, 4);
    putLe(b, 38, 2833, 4);
    putLe(b, 42, 2833, 4);
    return b;
}

// What one run of the compiler left behind: output holds standard output and standard error
// together, in the order written to the pipe. A status of -1 means that the shell did not exit
// normally; a run stopped by timeout gives 124, so neither can pass for the compiler's own 0 or 1.
struct RunResult {
    int status;
    std::string output;
};

// A fresh valid issue folder in a temporary directory; the compiler runs there so messages start
// with "issue/".
class IssueFolder {
public:
    // The texts, the SID and the tunes are copied from the fixtures, because their contents are
    // checked and the music is even played to detect silence. Fonts, palettes and the logo are
    // zeros of the right length, which is enough for a valid folder.
    IssueFolder() {
        char pattern[] = "/tmp/korvane-issue-test-XXXXXX";
        // mkdtemp replaces the six X in place, so it needs a writable array, and it creates the
        // directory under the resulting unique name. Tests running at the same time therefore do
        // not share a folder.
        root_ = mkdtemp(pattern);
        // The recursive copy creates issue/ itself and brings the pages folder along, so it comes
        // before anything is written below issue().
        fs::copy(FIXTURES + "/issue-texts", issue(), fs::copy_options::recursive);
        fs::create_directories(issue() / "assets");
        fs::create_directories(out());
        const fs::path a = issue() / "assets";
        // These lengths are the ones the BrokenAssets cases expect in the messages: 2048 x 12 =
        // 24576, 1024 x 16 = 16384 and 800 x 130 = 104000 bytes, with 256 x 3 = 768 for each
        // palette.
        writeBytes(a / "reader-font.raw", std::vector<uint8_t>(2048 * 12, 0));
        writeBytes(a / "reader-font.pal", std::vector<uint8_t>(768, 0));
        writeBytes(a / "intro-font.raw", std::vector<uint8_t>(1024 * 16, 0));
        writeBytes(a / "intro-font.pal", std::vector<uint8_t>(768, 0));
        writeBytes(a / "intro-logo.raw", std::vector<uint8_t>(800 * 130, 0));
        writeBytes(a / "intro-logo.pal", std::vector<uint8_t>(768, 0));
        writeBytes(a / "background.bmp", validBitmap());
        fs::copy_file(FIXTURES + "/issue-assets/intro.sid", a / "intro.sid");
        // All four tunes are copies of one module, so a byte offset into the fixture tune is valid
        // for whichever tune a case changes.
        for (int t = 1; t <= 4; ++t) fs::copy_file(FIXTURES + "/issue-assets/tune.xm", a / ("tune" + std::to_string(t) + ".xm"));
    }
    // Removes everything below the root, also when run() has renamed the issue folder. Symbolic
    // links are removed as links and their targets are left alone, which matters for the link to
    // /dev/zero.
    ~IssueFolder() { fs::remove_all(root_); }

    // The path is built from the fixed name, so it no longer exists once run() has been given
    // another folder name. Changes to the folder belong before that run.
    fs::path issue() const { return root_ / "issue"; }
    fs::path out() const { return root_ / "out"; }

    // The compiler on the folder (renamed for good when a name is given), after a shell prelude and
    // with options after the output folder; a run that takes over 60 seconds (far beyond any on a
    // loaded machine) counts as a hang.
    RunResult run(const std::string& mode, const std::string& prelude = "", const std::string& dirName = "issue",
                  const std::string& options = "") const {
        // The second run under the same new name finds no issue folder and skips the rename, so
        // texts and assets can follow each other on one renamed folder. The parent directories are
        // created first because a test name may itself contain slashes.
        if (dirName != "issue" && fs::exists(issue())) {
            fs::create_directories((root_ / dirName).parent_path());
            fs::rename(issue(), root_ / dirName);
        }
        // The name travels in an environment variable and is expanded inside double quotes, so the
        // shell passes line feeds, quotes, asterisks and backslashes in it to the compiler
        // unchanged.
        setenv("KORVANE_TEST_ISSUE_DIR", dirName.c_str(), 1);
        // The prelude stands between the cd and the compiler in the same shell, so limits and
        // ignored signals set there are inherited by the compiler. It has to end with a semicolon
        // of its own, as in "ulimit -v 200000;". The output folder is given as plain "out", which
        // is why messages about it start with "out/".
        std::string command = "cd '" + root_.string() + "' && " + prelude + " timeout 60 '" + KORVANE_ISSUE_COMPILER +
                              "' " + mode + " \"$KORVANE_TEST_ISSUE_DIR\" out " + options + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
        // Comes after the pipe has been read to its end: closing it earlier could stop the
        // compiler in the middle of its messages. pclose also waits for the shell and returns its
        // wait status, which still has to be decoded.
        int status = pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }
    fs::path root() const { return root_; }

private:
    // The temporary directory this object owns. The issue folder and the output folder lie side by
    // side in it, so tests can also place files outside the issue folder that still vanish with
    // it.
    fs::path root_;
};

// n counts copies of the string, not bytes: 83 copies of a three-byte box character make 249 bytes
// but 83 characters, the difference the line length cases rely on. Zero or a negative n gives an
// empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string lines(int count, const std::string& text) { return repeat(text + "\n", count); }

// --- texts ------------------------------------------------------------------------------------

struct TextCase {
    // Also becomes the test's name in googletest through the lambda that closes each table, so it
    // may hold letters, digits and underscores only and must be unique within its table.
    const char* name;
    const char* file;  // under issue/
    // Replaces the fixture's whole file, so the parts the case is not about must still be valid;
    // otherwise other messages join the expected one.
    std::string content;
    const char* expected;  // part of the compiler's output
};

// googletest finds this overload by the argument's type, so it must stay in the namespace of
// TextCase. Failures then show the file and the case.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.file << ": " << c.name; }

class BrokenTexts : public testing::TestWithParam<TextCase> {};

// Replaces one file of a valid folder, runs the texts step and looks for the expected text
// anywhere in the output, so further messages do not fail a case. The output folder starts empty,
// so a generated source found there could come only from this run.
TEST_P(BrokenTexts, StopTheBuildNamingFileLineAndColumn) {
    const TextCase& c = GetParam();
    IssueFolder folder;
    writeText(folder.issue() / c.file, c.content);
    RunResult r = folder.run("texts");
    // Exactly 1 is asked for, not just a failure: a hang ends with 124 from timeout and must not
    // count as a reported error.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << "expected: " << c.expected << "\ngot:\n" << r.output;
    EXPECT_FALSE(fs::exists(folder.out() / "issue_texts.cpp")) << "nothing may be generated from a broken issue";
}

// 1 + 50 = 51 characters, one over the limit, so the message points at column 51. Upper case
// letters keep the intro font's check out of the way.
const std::string TOO_LONG_INTRO = std::string("A") + repeat("B", 50);

// Positions count characters from 1. An overlong part is reported at its last character when it is
// one too long: "four | " takes 7 columns, so the 28th character of the composer stands in column
// 35. Something missing from a list is reported on the line after the last one, as with three
// tunes at 4:1, while a page without an end tag is reported on its last line. When adding a case,
// work out the column over the whole line, including field names and separators.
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
        TextCase{"intro_line_over_50", "intro-normal.txt", "ONE\n" + TOO_LONG_INTRO + "\nTHREE\nFOUR\nFIVE\nSCROLL\n",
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
                 "issue/issue.txt:4:11: error: the heading takes plain ASCII"},
        // Tabs stop the build in every file, also where the credits' spaces are trimmed.
        TextCase{"tab_in_issue_file", "issue.txt", "number: 2\nmonth:\t1\nyear: 2030\nheading: H\n",
                 "issue/issue.txt:2:7: error: a tab (use spaces)"},
        TextCase{"tab_in_tunes", "tunes.txt", "one\t| me\ntwo | me\nthree | me\nfour | me\n",
                 "issue/tunes.txt:1:4: error: a tab (use spaces)"},
        // Columns count characters of the whole line: 'é' is one, the composer starts after the bar.
        TextCase{"bad_character_in_composer", "tunes.txt", "one | me\nt\xc3\xa9o | ab\x01\nthree | me\nfour | me\n",
                 "issue/tunes.txt:2:9: error: control character U+0001"},
        TextCase{"composer_cut_after_accents", "tunes.txt",
                 "one | me\n\xc3\xa9\xc3\xa9 | " + repeat("c", 28) + "\nthree | me\nfour | me\n",
                 "issue/tunes.txt:2:33: error: the composer is 28 characters long"},
        // After a malformed byte the columns still count characters.
        TextCase{"columns_after_invalid_utf8", "pages/06.txt", "a\xff\xe2\x82\xac\n<END>\n",
                 "issue/pages/06.txt:1:3: error: character U+20AC"},
        // The fixture is issue 7: an intro still announcing another issue stops the build.
        TextCase{"intro_names_another_issue", "intro-normal.txt", "ONE\nTWO\nKORVANE - ISSUE 26 - DEC.\nFOUR\nFIVE\nSCROLL\n",
                 "issue/intro-normal.txt:3:17: error: names issue 26, but issue.txt gives number 7"},
        TextCase{"scroller_names_another_issue", "intro-alternative.txt", "ONE\nTWO\nTHREE\nFOUR\nFIVE\nKORVANE #8 IS OUT\n",
                 "issue/intro-alternative.txt:6:10: error: names issue 8, but issue.txt gives number 7"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Texts the build takes but warns about: what would show otherwise than the editor meant.
class WarnedTexts : public testing::TestWithParam<TextCase> {};

// The counterpart of the broken texts: the message must appear, yet the exit status stays 0. A
// case's content must therefore be free of errors, which is why each page here ends with a proper
// end tag.
TEST_P(WarnedTexts, BuildWithAWarningNamingFileLineAndColumn) {
    const TextCase& c = GetParam();
    IssueFolder folder;
    writeText(folder.issue() / c.file, c.content);
    RunResult r = folder.run("texts");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << "expected: " << c.expected << "\ngot:\n" << r.output;
}

// The tag cases point at the start of the line, the others at the spot itself. In ragged_box the
// first line puts the corners in columns 1 and 3; the third line has its left bar but a space in
// column 3, hence 3:3. In ticker_brace_hidden "Hi " takes three columns, so the brace is in column
// 4.
INSTANTIATE_TEST_SUITE_P(
    IssueCompiler, WarnedTexts,
    testing::Values(
        TextCase{"unknown_colour", "pages/02.txt", "a\n<ORANGE>\n<END>\n",
                 "issue/pages/02.txt:2:1: warning: '<ORANGE>' looks like a tag but is shown as text: there is no tag <ORANGE>"},
        TextCase{"bar_past_13", "pages/02.txt", "<H14>\n<END>\n", "issue/pages/02.txt:1:1: warning: '<H14>' looks like a tag"},
        TextCase{"end_without_bracket", "pages/02.txt", "a\n<END\n<END>\n",
                 "issue/pages/02.txt:2:1: warning: '<END' looks like a tag but is shown as text: a tag ends with '>'"},
        TextCase{"two_tags_on_a_line", "pages/02.txt", "<RED><GREEN>\n<END>\n",
                 "issue/pages/02.txt:1:1: warning: '<RED><GREEN>' looks like a tag but is shown as text: a tag stands "
                 "alone on its line, one a line"},
        TextCase{"tag_in_lower_case", "pages/02.txt", "<red>\n<END>\n", "issue/pages/02.txt:1:1: warning: '<red>' looks like a tag"},
        TextCase{"ragged_box", "pages/03.txt",
                 "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\n\xe2\x94\x82 \xe2\x94\x82\n\xe2\x94\x82  \n<END>\n",
                 "issue/pages/03.txt:3:3: warning: the box from line 1 (columns 1 to 3) is ragged here"},
        TextCase{"box_without_its_right_corner", "pages/03.txt", "x \xe2\x95\x94\xe2\x95\x90\n<END>\n",
                 "issue/pages/03.txt:1:3: warning: a box's top-left corner without its top-right one"},
        TextCase{"hidden_pixel_spelled_out", "pages/04.txt", "click at (351, 1)!\n<END>\n",
                 "issue/pages/04.txt:1:1: warning: spells out where the hidden page's pixel is"},
        TextCase{"hidden_keys_spelled_out", "pages/04.txt", "press j + q + x\n<END>\n",
                 "issue/pages/04.txt:1:1: warning: spells out the intro's hidden keys"},
        // ☺ is code 1 of code page 437: the reader's font starts at 32.
        TextCase{"pictograph_not_drawn", "pages/05.txt", "ab\xe2\x98\xba\n<END>\n",
                 "issue/pages/05.txt:1:3: warning: code 1 of code page 437 shows as a blank"},
        TextCase{"ticker_brace_hidden", "ticker.txt", "Hi {X} there {W}Scroll text restarts!\n",
                 "issue/ticker.txt:1:4: warning: '{X}' is hidden as a colour code is, but is none"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Whatever stands where a file should be, the compiler names it and stops; it never hangs on a
// FIFO, reads a device or follows a link out of the folder.
struct OddFileCase {
    const char* name;
    // Creates the odd thing at page, where nothing stands when it is called. root is the directory
    // above the issue folder, the place for a link target that has to lie outside it.
    std::function<void(const fs::path& page, const fs::path& root)> make;
    const char* expected;
};
void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.name; }
class OddFiles : public testing::TestWithParam<OddFileCase> {};

// The expected messages name the file without a line or column, since the fault is in what stands
// at the path and not in any text. The run's time limit matters here: a compiler that opened the
// FIFO or read the device to its end would be stopped with 124 and fail the status check.
TEST_P(OddFiles, AreNamedAndStopTheBuild) {
    IssueFolder folder;
    const fs::path page = folder.issue() / "pages/04.txt";
    // The valid page has to go first: mkfifo, bind and the creation of folders or links do not
    // replace an existing file.
    fs::remove(page);
    // An ASSERT that fails inside make leaves just that lambda, so the test goes on to run the
    // compiler and the checks below may fail as well. The first message is then the one to read.
    GetParam().make(page, folder.root());
    RunResult r = folder.run("texts");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(GetParam().expected), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(folder.out() / "issue_texts.cpp"));
}

INSTANTIATE_TEST_SUITE_P(
    IssueCompiler, OddFiles,
    testing::Values(
        OddFileCase{"folder", [](const fs::path& p, const fs::path&) { fs::create_directory(p); },
                    "issue/pages/04.txt: error: is a folder"},
        OddFileCase{"fifo", [](const fs::path& p, const fs::path&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
                    "issue/pages/04.txt: error: is not a regular file"},
        OddFileCase{"socket",
                    [](const fs::path& p, const fs::path&) {
                        // Binding a Unix domain socket to a path creates a file of type socket
                        // there. It stays in the file system after the descriptor is closed, so
                        // the compiler still meets it.
                        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                        sockaddr_un address{};
                        address.sun_family = AF_UNIX;
                        // sun_path is a small fixed array, and the strict comparison leaves room
                        // for the terminating zero that strcpy writes. A much longer temporary
                        // path would fail here instead of overrunning the array.
                        ASSERT_LT(p.string().size(), sizeof address.sun_path);
                        std::strcpy(address.sun_path, p.c_str());
                        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                        close(fd);
                    },
                    "issue/pages/04.txt: error: is not a regular file (a device, FIFO or socket)"},
        OddFileCase{"link_to_device", [](const fs::path& p, const fs::path&) { fs::create_symlink("/dev/zero", p); },
                    "issue/pages/04.txt: error: is a link to /dev/zero, outside the issue folder"},
        OddFileCase{"link_out_of_the_folder",
                    [](const fs::path& p, const fs::path& root) {
                        // The target is a valid page in itself, so being outside the issue folder
                        // is the one reason left to refuse it.
                        writeText(root / "elsewhere.txt", "text\n<END>\n");
                        fs::create_symlink(root / "elsewhere.txt", p);
                    },
                    "elsewhere.txt, outside the issue folder"},
        OddFileCase{"dangling_link", [](const fs::path& p, const fs::path&) { fs::create_symlink("nothing-here", p); },
                    "issue/pages/04.txt: error: missing or unreadable"},
        OddFileCase{"too_large",
                    [](const fs::path& p, const fs::path&) {
                        // resize_file needs an existing file, so an empty one is made first.
                        writeText(p, "");
                        // 4 x 1,048,576 + 1 = 4,194,305 bytes, one over the limit. The file grows
                        // to this length without the test having to build the content.
                        fs::resize_file(p, (4u << 20) + 1);
                    },
                    "issue/pages/04.txt: error: is 4194305 bytes; at most 4194304 bytes are allowed"}),
    [](const testing::TestParamInfo<OddFileCase>& info) { return std::string(info.param.name); });

// The positive side of the link cases above: a link is followed as long as its target stays within
// the issue folder.
TEST(IssueCompiler, LinksInsideTheFolderAreRead) {
    IssueFolder folder;
    fs::rename(folder.issue() / "pages/04.txt", folder.issue() / "page-four.txt");
    // A relative target is resolved from the directory of the link, here pages/, so the leading
    // ".." leads to page-four.txt directly under issue/.
    fs::create_symlink("../page-four.txt", folder.issue() / "pages/04.txt");
    RunResult r = folder.run("texts");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(IssueCompiler, ManyErrorsAreCountedNotPrinted) {
    IssueFolder folder;
    // One line of 1,048,576 zero bytes: an error for every byte, one for the line being over 82
    // characters and one for the missing end tag, 1,048,578 in all. With 20 shown, 1,048,558
    // remain to be counted.
    writeBytes(folder.issue() / "pages/05.txt", std::vector<uint8_t>(1 << 20, 0));
    writeText(folder.issue() / "tunes.txt", "one\t| me\ntwo | me\nthree | me\nfour | me\n");
    RunResult r = folder.run("texts");
    EXPECT_EQ(r.status, 1);
    // Each message takes one line, so counting line feeds counts messages. The bound of 30 leaves
    // room for the 20 shown, the count of the rest, the other file's error and the summary.
    int printed = static_cast<int>(std::count(r.output.begin(), r.output.end(), '\n'));
    EXPECT_LE(printed, 30) << r.output.substr(0, 2000);
    // 1,048,576 bad characters and no end: 20 shown, the rest counted; the other file's error still shows.
    EXPECT_NE(r.output.find("issue/pages/05.txt: 1048558 more errors not shown"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("issue/tunes.txt:1:4: error: a tab"), std::string::npos) << r.output;
    // The summary adds up all files and includes the errors that were not printed: 1,048,578 from
    // the page and one tab from tunes.txt.
    EXPECT_NE(r.output.find("issue: 1048579 errors in the issue"), std::string::npos) << r.output;
}

// A line of 4 MiB quoted in a warning gives a message of a few dozen characters.
TEST(IssueCompiler, AQuotedLineIsCutShort) {
    IssueFolder folder;
    // The file comes to 4 + 4,194,204 + 7 = 4,194,215 bytes, just under the size limit, so its
    // text is examined and not refused as too large. The line is also over 82 characters, so that
    // error appears in the output too.
    writeText(folder.issue() / "pages/05.txt", "<h1>" + std::string((4u << 20) - 100, ' ') + "\n<END>\n");
    RunResult r = folder.run("texts");
    EXPECT_LT(r.output.size(), 1000u) << r.output.substr(0, 1000);
    // The quote is cut after 40 characters, the 4 of the tag and 36 spaces, and the dots mark the
    // cut.
    EXPECT_NE(r.output.find("issue/pages/05.txt:1:1: warning: '<h1>" + std::string(36, ' ') + "...' looks like a tag"),
              std::string::npos)
        << r.output.substr(0, 1000);
}

// What a terminal would act on or turn around is written escaped, in the messages' quotes and in
// the file names; box drawing and other code page 437 characters stand as they are.
TEST(IssueCompiler, MessagesShowNoControlCharacters) {
    // Some literals below are split in two, as between the 9B byte and "31m": a hexadecimal escape
    // takes in every hex digit that follows, so joining the halves would change the bytes.
    const struct {
        const char* name;
        const char* file;  // under issue/
        std::string text;
        // Starts with the line number; the loop puts the folder, the file and a colon in front.
        const char* expected;
    } cases[] = {
        {"C1 control", "pages/05.txt", "a\xC2\x9B" "31m\n<END>\n", "1:2: error: character U+009B '\\u009B' is not in code page 437"},
        {"right-to-left override", "pages/05.txt", "a\xE2\x80\xAE" "b\n<END>\n",
         "1:2: error: character U+202E '\\u202E' is not in code page 437"},
        {"isolate", "pages/05.txt", "\xE2\x81\xA6\n<END>\n", "1:1: error: character U+2066 '\\u2066' is not in code page 437"},
        {"box drawing in a quote", "issue.txt", "\xE2\x95\x90\xE2\x95\x97: x\n",
         "1:1: error: '\xE2\x95\x90\xE2\x95\x97' is not a field of the issue file"},
        {"escape and DEL in a quote", "issue.txt", "\x1B[2J\x7F: x\n", "1:1: error: '\\x1B[2J\\x7F' is not a field of the issue file"},
        {"bytes that are not UTF-8 in a quote", "issue.txt", "\xFF\xC3: x\n", "1:1: error: '\\xFF\\xC3' is not a field of the issue file"},
    };
    for (const auto& c : cases) {
        IssueFolder folder;
        if (std::string(c.file) == "issue.txt") writeText(folder.issue() / c.file, c.text + "number: 2\nmonth: 1\nyear: 2030\nheading: H\n");
        else writeText(folder.issue() / c.file, c.text);
        RunResult r = folder.run("texts");
        EXPECT_NE(r.output.find(std::string("issue/") + c.file + ":" + c.expected), std::string::npos) << c.name << ":\n" << r.output;
        // The bytes are taken as unsigned, so those of UTF-8 characters, 128 and above, pass while
        // control codes below 32 fail. The line feed is the one exception, as it ends each
        // message.
        for (unsigned char b : r.output) EXPECT_TRUE(b >= 32 || b == '\n') << c.name << ": byte " << int(b) << " in\n" << r.output;
    }
    // The folder's own name, in every message and in the summary.
    IssueFolder folder;
    // One missing file yields exactly one error, so the folder's name appears both in a message
    // and in the summary.
    fs::remove(folder.issue() / "ticker.txt");
    RunResult r = folder.run("texts", "", "red\x1B[31m\xE2\x80\xAEname");
    EXPECT_NE(r.output.find("red\\x1B[31m\\u202Ename/ticker.txt: error: missing or unreadable"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("red\\x1B[31m\\u202Ename: 1 error in the issue"), std::string::npos) << r.output;
    // The escaped form must replace the raw byte and not stand beside it, so no escape byte may
    // remain anywhere in the output.
    EXPECT_EQ(r.output.find('\x1B'), std::string::npos) << r.output;
}

// Within a file, messages come in line and column order whatever order the checks found them in,
// and a fault is said once: a tab in the issue file is that, not also a missing field.
TEST(IssueCompiler, MessagesComeInPlaceOrderOnceEach) {
    IssueFolder folder;
    // Line 2: the character at column 90 is found before the length at column 83.
    writeText(folder.issue() / "pages/05.txt", "\n" + repeat("x", 89) + "\xE2\x82\xAC\n<END>\n");
    writeText(folder.issue() / "issue.txt", "number: 2\nmonth:\t1\nyear: 2030\nheading: H\n");
    RunResult r = folder.run("texts");
    // The line holds 89 letters and the euro sign, 90 characters. The length error points at
    // column 83, the first beyond the limit of 82, and the character error at column 90.
    const size_t length = r.output.find("issue/pages/05.txt:2:83: error: line is 90 characters long");
    const size_t character = r.output.find("issue/pages/05.txt:2:90: error: character U+20AC");
    // Both positions are asserted before they are compared: npos is the largest size_t, so a
    // missing second message would otherwise count as coming later.
    ASSERT_NE(length, std::string::npos) << r.output;
    ASSERT_NE(character, std::string::npos) << r.output;
    EXPECT_LT(length, character) << r.output;
    EXPECT_NE(r.output.find("issue/issue.txt:2:7: error: a tab (use spaces)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("issue/issue.txt:5:1"), std::string::npos) << "the tab's line was still read:\n" << r.output;
}

TEST(IssueCompiler, MemoryStaysProportionalToTheInput) {
    IssueFolder folder;
    // The largest page allowed, all line ends: about 16 bytes a line, so well inside 200 MB of
    // address space (libraries included).
    writeText(folder.issue() / "pages/05.txt", std::string(4u << 20, '\n'));
    RunResult r = folder.run("texts", "ulimit -v 200000;");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("issue/pages/05.txt:4194304:1: error: no <END> line"), std::string::npos) << r.output;
}

TEST(IssueCompiler, CrlfFileWithoutFinalLineEndIsAccepted) {
    IssueFolder folder;
    // Mixes both peculiarities: lines that end in CR LF, and a last line that ends in a lone CR.
    // That CR has to be dropped as well, or the line would not be the end tag.
    writeText(folder.issue() / "pages/06.txt", "first\r\nsecond\r\n<END>\r");
    writeText(folder.issue() / "tunes.txt", "one | me\r\ntwo | me\r\nthree | me\r\nfour | me\r");
    RunResult r = folder.run("texts");
    ASSERT_EQ(r.status, 0) << r.output;
    // No output at all means that the line ends do not cause even a warning.
    EXPECT_EQ(r.output, "");
    std::vector<uint8_t> bytes = readBytes(folder.out() / "issue_texts.cpp");
    std::string src(bytes.begin(), bytes.end());
    // The generated array must run straight from "second" to the end tag and its closing brace: no
    // CR left in a string, and no empty entry after the last line.
    EXPECT_NE(src.find("\"second\",\n    \"<END>\",\n};"), std::string::npos);
}

// A full disk (here: a file size limit) fails the run naming the file, and the outputs of the
// previous run stay whole: nothing truncated, no temporary file left behind.
TEST(IssueCompiler, OutputsAreWrittenWholeOrNotAtAll) {
    IssueFolder folder;
    // These two runs without a limit create the outputs that must survive. If either fails, the
    // comparisons below mean nothing, hence ASSERT.
    ASSERT_EQ(folder.run("texts").status, 0);
    ASSERT_EQ(folder.run("assets").status, 0);
    std::vector<uint8_t> texts = readBytes(folder.out() / "issue_texts.cpp");
    std::vector<uint8_t> assembly = readBytes(folder.out() / "issue_assets.S");
    // With a changed page the texts step has different content to write, so a replaced output
    // would differ from the bytes saved above.
    writeText(folder.issue() / "pages/01.txt", "changed\n<END>\n");
    // 2 KB: the assets' small C++ file fits, the assembly does not.
    const std::string limit = "trap '' XFSZ; ulimit -f 4;";
    // Ignoring the XFSZ signal, which programs started from the shell inherit, makes a write
    // beyond the limit fail with the error "File too large" instead of ending the process. That
    // way the compiler gets to report the failure.
    RunResult r = folder.run("texts", limit);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("out/issue_texts.cpp: error: cannot write: File too large"), std::string::npos) << r.output;
    r = folder.run("assets", limit);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("out/issue_assets.S: error: cannot write"), std::string::npos) << r.output;
    EXPECT_EQ(readBytes(folder.out() / "issue_texts.cpp"), texts);
    EXPECT_EQ(readBytes(folder.out() / "issue_assets.S"), assembly);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.out())) left.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared. The exact list also catches leftovers: a temporary file under any name would make
    // it longer.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"issue_assets.S", "issue_assets.cpp", "issue_facts.cmake", "issue_texts.cpp"}));
}

// The build's dependencies: the depfile names exactly the files the step read, with make's
// escapes, and a step refuses a path that no make rule can carry (here a page that links to a file
// of sources/, where names are free) rather than write it into a rule.
TEST(IssueCompiler, TheDepfileNamesTheFilesReadAndNothingElse) {
    IssueFolder folder;
    // Space, dollar and hash all mean something in a make rule, so each one has to be escaped in
    // the depfile.
    const fs::path moved = folder.root() / "my $issue #2";
    // Like IssueFolder::run, but with the folder as an absolute path and the depfile option added.
    // Single quotes around the path keep the shell from expanding "$issue". The lambda captures by
    // reference and is used only while folder exists.
    auto compile = [&](const fs::path& dir, const char* mode) {
        const std::string command = "cd '" + folder.root().string() + "' && timeout 60 '" KORVANE_ISSUE_COMPILER "' " + mode +
                                    " '" + dir.string() + "' out --depfile out/rules.d 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) output.append(buf, n);
        const int status = pclose(pipe);
        return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    };
    fs::rename(folder.issue(), moved);
    RunResult r = compile(moved, "texts");
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<uint8_t> bytes = readBytes(folder.out() / "rules.d");
    const std::string rules(bytes.begin(), bytes.end());
    // Builds the escaped path the rule should contain: the 10 characters of " $issue #2" are
    // replaced with their make form, backslashes before the spaces and the hash, and a doubled
    // dollar. The path is made canonical first because the depfile is expected to hold resolved
    // paths.
    const std::string escaped = fs::canonical(moved).string().replace(fs::canonical(moved).string().find(" $issue #2"), 10,
                                                                       "\\ $$issue\\ \\#2");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // rule begins with the generated source as its target.
    EXPECT_EQ(rules.rfind(fs::canonical(folder.out()).string() + "/issue_texts.cpp:", 0), 0u) << rules;
    // The 18 files are issue.txt, ticker.txt, tunes.txt, the two intro files and 13 pages. A new
    // input of the texts step changes this number.
    EXPECT_EQ(std::count(rules.begin(), rules.end(), '\n'), 19) << rules;  // the rule's line and 18 files
    for (const char* file : {"issue.txt", "pages/01.txt", "pages/13.txt", "ticker.txt", "intro-normal.txt", "tunes.txt"})
        EXPECT_NE(rules.find(" " + escaped + "/" + file), std::string::npos) << file << " in\n" << rules;

    fs::create_directories(moved / "sources");
    // The page becomes a link to a file whose name holds a line feed, byte 0x0A. The target is
    // still inside the issue folder, so the link itself is allowed, and the failure comes from the
    // resolved path that would have to go into the rule.
    fs::rename(moved / "pages/04.txt", moved / "sources/a\nb: c");
    fs::create_symlink("../sources/a\nb: c", moved / "pages/04.txt");
    // The first run left this file behind. Without removing it the last check could not tell
    // whether the refused run wrote one.
    fs::remove(folder.out() / "issue_texts.cpp");
    r = compile(moved, "texts");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("out/rules.d: error: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the path holds byte 0x0A, which a build rule cannot carry in a file name"), std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(folder.out() / "issue_texts.cpp"));
}

// The issue's facts as the compiler read them, for the package: an indented, zero-padded number
// is the number, and a heading with CMake's and C++'s special characters comes through whole (no
// trigraph warning in the generated source either).
TEST(IssueCompiler, TheFactsForThePackageAreTheCompilersOwn) {
    IssueFolder folder;
    // Each special character would show if it were interpreted: the quote would end a string, the
    // backslash would start an escape, ${X} would expand to nothing in CMake and the semicolon
    // separates list items. At 14 characters the heading is well under its limit of 24.
    const std::string heading = "a\"b\\c${X};d?\?/";  // "?\?/" in this source: no trigraph here either
    writeText(folder.issue() / "issue.txt", "   number:   0007\nmonth: 03\nyear: 2031\nheading: " + heading + "\n");
    RunResult r = folder.run("texts");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string facts = (folder.out() / "issue_facts.cmake").string();
    // A small script includes the generated facts as a package step would and prints them with
    // bars between. The check thus goes through CMake's own parser and does not depend on how the
    // file escapes things.
    writeText(folder.root() / "print.cmake", "include(\"" + facts + "\")\nmessage(\"${KORVANE_ISSUE_NUMBER}|${KORVANE_ISSUE_MONTH}|"
                                             "${KORVANE_ISSUE_YEAR}|${KORVANE_ISSUE_HEADING}\")\n");
    // message() without a mode writes to standard error, so that has to be redirected into the
    // pipe.
    FILE* pipe = popen(("cmake -P '" + (folder.root() / "print.cmake").string() + "' 2>&1").c_str(), "r");
    char buf[256] = {};
    const size_t n = fread(buf, 1, sizeof buf - 1, pipe);
    pclose(pipe);
    // 0007 and 03 come out as 7 and 3: the facts carry the parsed numbers, not the digits as
    // typed.
    EXPECT_EQ(std::string(buf, n), "7|3|2031|" + heading + "\n");
    // -Wall includes the trigraph warning and -Werror turns it into a failure, so two unescaped
    // question marks followed by a slash in the heading's literal would be caught. -fsyntax-only
    // checks the source without producing an object file.
    const std::string compile = "g++ -std=c++20 -fsyntax-only -Wall -Werror -I '" KORVANE_SOURCE_DIR "/src' '" +
                                (folder.out() / "issue_texts.cpp").string() + "' 2>&1";
    EXPECT_EQ(std::system(compile.c_str()), 0);
}

// A folder name that would end a comment or a line in the generated sources is written escaped:
// the sources still assemble and compile, and nothing of the name becomes code.
TEST(IssueCompiler, FolderNameCannotInjectCode) {
    IssueFolder folder;
    // Each piece attacks another context: the first closes a block comment, the line feeds end a
    // line comment, the middle would be assembler code and a preprocessor error, and the rest
    // opens a comment and continues a line. The two slashes also turn the name into nested
    // folders, which run() creates.
    const std::string name = "x*/\n.text\nevil: nop\n#error injected\n/* \\";
    RunResult texts = folder.run("texts", "", name);
    ASSERT_EQ(texts.status, 0) << texts.output;
    // The folder already carries the new name from the first run, so this one uses it as it is.
    RunResult assets = folder.run("assets", "", name);
    ASSERT_EQ(assets.status, 0) << assets.output;
    const std::string out = (folder.root() / "out").string();
    // Assembles the generated file, counts its global read-only symbols that start with
    // korvane_asset_, then checks both C++ sources. The steps are joined with &&, so a failure
    // ends the chain and shows in the exit status.
    std::string command = "cd '" + out + "' && cc -c issue_assets.S -o assets.o && nm assets.o | grep -c ' R korvane_asset_' && "
                          "g++ -std=c++20 -fsyntax-only -I '" KORVANE_SOURCE_DIR "/src' issue_texts.cpp issue_assets.cpp 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buf[4096];
    std::string output;
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    EXPECT_EQ(pclose(pipe), 0) << output;
    // Twelve assets: two fonts and the logo with a palette each, the background, the SID and four
    // tunes. The comparison is exact, so a diagnostic from g++, which goes into the same pipe,
    // would fail it too.
    EXPECT_EQ(output, "12\n");
}

TEST(IssueCompiler, ValidTextsCompileToCodePage437) {
    IssueFolder folder;
    // The last allowed end line, an 82-character line (a warning, cut on screen), pictographs and
    // a tag-like text line.
    writeText(folder.issue() / "pages/01.txt",
              "\xe2\x98\xba\xe2\x8c\x82 \xe2\x96\x91\xe2\x95\x90\xc3\xa9\n" + repeat("y", 82) + "\n <RED>\n" +
                  lines(4996, "z") + "<END>\n\n");
    // The normal intro may be written in lower case and is turned into capitals, as the checks
    // below show; the alternative intro refuses lower case, which has its own case among the
    // broken texts.
    writeText(folder.issue() / "intro-normal.txt", "lower case\nTWO\nTHREE\nFOUR\nFIVE\nscroller\nsecond line\n");
    RunResult r = folder.run("texts");
    ASSERT_EQ(r.status, 0) << r.output;
    // 82 characters are accepted, but the warning points at column 81, the first one that is cut
    // on screen.
    EXPECT_NE(r.output.find("issue/pages/01.txt:2:81: warning: line is 82 characters long"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("issue/pages/01.txt:3:1: warning: ' <RED>' looks like a tag"), std::string::npos) << r.output;
    std::vector<uint8_t> bytes = readBytes(folder.out() / "issue_texts.cpp");
    // The searches below look for text of the generated source, where bytes outside printable
    // ASCII stand as octal escapes of three digits. Code 176, for example, is 2 x 64 + 6 x 8 + 0
    // and so appears as 260.
    std::string src(bytes.begin(), bytes.end());
    // ☺ 1, ⌂ 127, ░ 176, ═ 205, é 130; the page keeps all 5000 lines, <END> included.
    EXPECT_NE(src.find("\"\\001\\177 \\260\\315\\202\","), std::string::npos);
    // The lines add up as 3 + 4996 + 1 = 5000, the highest line on which an end tag is allowed.
    // The empty line after the tag is accepted and not counted.
    EXPECT_NE(src.find("{PAGE_1_LINES, 5000}"), std::string::npos);
    EXPECT_NE(src.find("\"LOWER CASE\""), std::string::npos);
    // The joining space stands at the start of the following literal and not at the end of the one
    // before, so adjacent literals give "SCROLLER SECOND LINE".
    EXPECT_NE(src.find("\"SCROLLER\",\n    \" SECOND LINE\""), std::string::npos) << "scroller lines join with one space";
    EXPECT_NE(src.find("\" {W}Scroll text restarts!\""), std::string::npos);
    EXPECT_NE(src.find("const int IssueNumber = 7;\nconst int IssueMonth = 3;\nconst int IssueYear = 2031;\n"
                       "const char* const IssueHeadingText = \"TEST ISSUE 7\";"),
              std::string::npos);
}

// The table is the C library's code page 437 (iconv's, with which the compiler converted before
// it had its own): every character iconv turns into one byte gets that byte, every other gets none,
// but for the pictographs the code page shows at the control codes 1..31 and 127.
TEST(IssueCompiler, CodePage437IsTheCLibrarysWithThePictographs) {
    iconv_t cd = iconv_open("CP437", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // Indexed by code point, with -1 for characters that are no pictograph. It covers all of
    // Unicode up to U+10FFFF, so the loop below can look up every code point without a range
    // check.
    std::vector<int> pictograph(0x110000, -1);
    for (int code = 1; code < 256; ++code)
        if (code < 32 || code == 127) pictograph[CP437_CHARACTERS[code]] = code;
    int mismatches = 0;
    for (uint32_t cp = 0; cp < 0x110000; ++cp) {
        // The surrogates U+D800 to U+DFFF are not characters and have no valid UTF-8 form, so
        // there is nothing to ask iconv about.
        if (cp >= 0xD800 && cp < 0xE000) continue;
        char in[4];
        // First the length of the UTF-8 sequence, which also drives the encoding below; iconv then
        // counts it down to the bytes it has not consumed.
        size_t inLeft = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        static const unsigned char LEAD[5] = {0, 0, 0xC0, 0xE0, 0xF0};
        // The first byte carries a marker for the length and the topmost bits. U+263A takes three
        // bytes: 0xE0 | 0x2 gives E2, then the next two groups of six bits, 0x18 and 0x3A, give 98
        // and BA.
        in[0] = static_cast<char>(inLeft == 1 ? cp : LEAD[inLeft] | cp >> (6 * (inLeft - 1)));
        for (size_t k = 1; k < inLeft; ++k) in[k] = static_cast<char>(0x80 | ((cp >> (6 * (inLeft - 1 - k))) & 0x3F));
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t outLeft = sizeof out;
        // Puts the converter back into its initial state, so that a character refused in the
        // previous round cannot influence this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // All three conditions are needed: no error reported, the whole input consumed and exactly
        // one byte produced.
        const bool one = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0 &&
                         outPtr - out == 1;
        // iconv maps control characters to the byte of the same value, while the compiler gives
        // them no code, so those below 32 and 127 are expected to be -1. The pictographs are put
        // in afterwards: U+263A gets 1, but U+0001 stays at -1.
        int expected = one && cp >= 32 && cp != 127 ? static_cast<unsigned char>(out[0]) : -1;
        if (pictograph[cp] >= 0) expected = pictograph[cp];
        // Every mismatch is counted but just the first ten are printed, so a wrong table does not
        // flood the log with up to a million lines.
        if (cp437Code(cp) != expected && ++mismatches <= 10)
            ADD_FAILURE() << "U+" << std::hex << cp << ": " << cp437Code(cp) << ", expected " << expected;
    }
    iconv_close(cd);
    EXPECT_EQ(mismatches, 0);
    // The pictographs are the code page's own: ☺ 1, ♪ 13, ▼ 31, ⌂ 127; a control character is none.
    EXPECT_EQ(cp437Code(0x263A), 1);
    EXPECT_EQ(cp437Code(0x266A), 13);
    EXPECT_EQ(cp437Code(0x25BC), 31);
    EXPECT_EQ(cp437Code(0x2302), 127);
    EXPECT_EQ(cp437Code('\t'), -1);
    EXPECT_EQ(cp437Code(127), -1);
}

// --- assets -----------------------------------------------------------------------------------

struct AssetCase {
    const char* name;
    const char* file;  // under issue/assets/
    // Gets the valid file's bytes and edits them in place, by overwriting fields or by changing
    // the length.
    std::function<void(std::vector<uint8_t>&)> change;
    // Starts after the "error: " that follows the file name. It may be the beginning of the
    // message only, since the test searches for it as a part.
    const char* expected;
};

void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.file << ": " << c.name; }

class BrokenAssets : public testing::TestWithParam<AssetCase> {};

// Starts from the valid asset, applies the case's change and writes it back, so the change is the
// one difference from a folder the assets step accepts. Asset messages name a byte offset in
// decimal instead of a line and column.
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

// Cuts the file or extends it with zero bytes. The three helpers from here on return lambdas that
// capture by value, because the lambda runs long after the helper's arguments are gone.
auto resize(size_t n) {
    return [n](std::vector<uint8_t>& b) { b.resize(n, 0); };
}
auto le(size_t at, uint32_t value, int size) {
    return [=](std::vector<uint8_t>& b) { putLe(b, at, value, size); };
}
// For the intro.sid cases; the other formats here store their numbers little-endian and use le
// instead.
auto be16(size_t at, uint32_t value) {
    return [=](std::vector<uint8_t>& b) { putBe16(b, at, value); };
}

// Offsets in the fixture tune: the first pattern's packed size and its first cell's note.
constexpr size_t PATTERN_PACKED_SIZE = 336 + 7;
// The first pattern starts at 336, after 60 bytes and the 276 of the module's header. Its own
// header takes 9 bytes, then comes the first cell, whose leading byte says which fields follow;
// the note is the byte after it, at 346.
constexpr size_t FIRST_NOTE = 336 + 9 + 1;
// Offsets in the fixture tune's one instrument and its one sample header.
constexpr size_t INSTRUMENT = 603, SAMPLE = 866;
// Offset in the fixture PSID of the volume its init routine writes (LDA #$0F).
constexpr size_t SID_VOLUME = 0x7C + 2 + 2;

// Byte numbers in the messages follow from the offsets: the volume envelope's point count at 603 +
// 225 = 828, the sample's volume at 866 + 12 = 878, its data at 866 + 40 = 906. In
// xm_truncated_sample 10 of the 32 sample bytes are removed, which leaves the 22 reported.
// Envelope cases set the flag that turns the envelope on together with the faulty value. A changed
// fixture tune or SID shifts these numbers, so the constants above and the messages must then be
// adapted together.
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
        AssetCase{"sid_mus_flag", "intro.sid", be16(0x76, 0x15), "byte 118: flags bit 0"},
        AssetCase{"sid_relocation_into_rom", "intro.sid", [](std::vector<uint8_t>& b) { b[0x78] = 0xA0, b[0x79] = 4; },
                  "byte 120: relocation pages $A0-$A3 reach into"},
        AssetCase{"sid_relocation_over_code", "intro.sid", [](std::vector<uint8_t>& b) { b[0x78] = 0x0F, b[0x79] = 2; },
                  "byte 120: relocation pages $0F-$10 overlap the loaded code"},
        AssetCase{"sid_silent", "intro.sid", [](std::vector<uint8_t>& b) { b[SID_VOLUME] = 0; },
                  "song 3 plays one second of silence in libsidplayfp"},
        AssetCase{"xm_signature", "tune2.xm", [](std::vector<uint8_t>& b) { b[9] = 'm'; }, "byte 0: not an XM module"},
        AssetCase{"xm_version", "tune1.xm", le(58, 0x0103, 2), "byte 58: format version $0103, expected $0104"},
        AssetCase{"xm_restart", "tune3.xm", le(66, 1, 2), "byte 66: restart position 1, expected 0"},
        AssetCase{"xm_channels", "tune4.xm", le(68, 8, 2), "byte 68: 8 channels, expected 4"},
        AssetCase{"xm_linear_table", "tune2.xm", le(74, 1, 2), "byte 74: linear frequency table"},
        AssetCase{"xm_packed_size", "tune3.xm", le(PATTERN_PACKED_SIZE, 259, 2),
                  "byte 343: pattern 0's packed data size 259 does not match its cells"},
        AssetCase{"xm_header_size", "tune1.xm", le(60, 20, 4), "byte 60: header size 20, expected 276"},
        AssetCase{"xm_song_length", "tune1.xm", le(64, 0, 2), "byte 64: song length 0"},
        AssetCase{"xm_pattern_rows", "tune2.xm", le(336 + 5, 0, 2), "byte 341: pattern 0 has 0 rows"},
        AssetCase{"xm_truncated_sample", "tune4.xm", [](std::vector<uint8_t>& b) { b.erase(b.end() - 10, b.end()); },
                  "byte 906: instrument 1's sample data needs 32 bytes, but the file ends 22 bytes later"},
        AssetCase{"xm_silent", "tune4.xm", [](std::vector<uint8_t>& b) { b[FIRST_NOTE] = 0; },
                  "plays one second of silence in libxmp"},
        AssetCase{"xm_short", "tune1.xm", resize(40), "is 40 bytes: too short for an XM header"},
        // What the player would refuse on its own, or play otherwise than written, named first.
        AssetCase{"xm_speed_0", "tune1.xm", le(76, 0, 2), "byte 76: default speed 0 ticks a row: the players take 1 to 31"},
        AssetCase{"xm_speed_65535", "tune2.xm", le(76, 65535, 2), "byte 76: default speed 65535 ticks a row"},
        AssetCase{"xm_tempo_0", "tune3.xm", le(78, 0, 2), "byte 78: default tempo 0 BPM: the players take 32 to 255"},
        AssetCase{"xm_tempo_65535", "tune4.xm", le(78, 65535, 2), "byte 78: default tempo 65535 BPM"},
        AssetCase{"xm_order_ff", "tune1.xm", le(80, 0xFF, 1), "byte 80: order 0 plays pattern 255, but the module has only pattern 0"},
        AssetCase{"xm_envelope_points", "tune2.xm",
                  [](std::vector<uint8_t>& b) { b[INSTRUMENT + 233] = 1, b[INSTRUMENT + 225] = 13; },
                  "byte 828: instrument 1's volume envelope is on with 13 points: 1 to 12 are allowed"},
        AssetCase{"xm_envelope_sustain", "tune3.xm",
                  [](std::vector<uint8_t>& b) { b[INSTRUMENT + 234] = 3, b[INSTRUMENT + 226] = 2, b[INSTRUMENT + 230] = 2; },
                  "byte 833: instrument 1's panning envelope's sustain point 2 is not one of its 2 points"},
        AssetCase{"xm_sample_volume", "tune4.xm", le(SAMPLE + 12, 65, 1), "byte 878: instrument 1's sample 1 has volume 65: 0 to 64"},
        AssetCase{"xm_loop_type", "tune1.xm", le(SAMPLE + 14, 3, 1), "byte 880: instrument 1's sample 1's loop type is 3"},
        AssetCase{"xm_packed_sample", "tune2.xm", le(SAMPLE + 17, 0xAD, 1), "byte 883: instrument 1's sample 1 is marked as 4-bit packed"},
        AssetCase{"xm_loop_past_end", "tune3.xm", le(SAMPLE + 8, 33, 4),
                  "byte 870: instrument 1's sample 1's loop (from byte 0, 33 bytes) runs past its 32 bytes"}),
    [](const testing::TestParamInfo<AssetCase>& info) { return std::string(info.param.name); });

// The ends of the players' ranges for the song's start play.
TEST(IssueCompiler, ModulesAtTheEndsOfThePlayersRangesAreAccepted) {
    IssueFolder folder;
    // One tune gets both lowest values and another both highest, so all four limits are covered in
    // a single run while tune3 and tune4 stay as they were.
    for (auto [tune, speed, tempo] : {std::tuple{"tune1.xm", 1, 32}, std::tuple{"tune2.xm", 31, 255}}) {
        fs::path file = folder.issue() / "assets" / tune;
        std::vector<uint8_t> bytes = readBytes(file);
        // Speed and tempo are two-byte little-endian fields at 76 and 78, the same places where
        // the broken cases put 0 and 65535.
        putLe(bytes, 76, speed, 2);
        putLe(bytes, 78, tempo, 2);
        writeBytes(file, bytes);
    }
    RunResult r = folder.run("assets");
    EXPECT_EQ(r.status, 0) << r.output;
}

// A file the issue needs, missing: the step that reads it names it and stops.
TEST(IssueCompiler, AMissingFileStopsTheBuild) {
    const struct {
        const char* file;  // under issue/
        // The mode to run, which must be the one that reads the file: the pages and issue.txt
        // belong to texts, the tunes to assets.
        const char* step;
    } cases[] = {{"pages/09.txt", "texts"}, {"issue.txt", "texts"}, {"assets/tune3.xm", "assets"}};
    for (const auto& c : cases) {
        IssueFolder folder;
        fs::remove(folder.issue() / c.file);
        RunResult r = folder.run(c.step);
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_NE(r.output.find(std::string("issue/") + c.file + ": error: missing or unreadable"), std::string::npos)
            << c.file << ": " << r.output;
    }
}

TEST(IssueCompiler, ValidAssetsAreEmbeddedWithTheirLengths) {
    IssueFolder folder;
    RunResult r = folder.run("assets");
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<uint8_t> s = readBytes(folder.out() / "issue_assets.S");
    std::vector<uint8_t> c = readBytes(folder.out() / "issue_assets.cpp");
    std::string assembly(s.begin(), s.end()), cpp(c.begin(), c.end());
    // The assembly names each file by its resolved path, so the expected one is made canonical
    // too; it would otherwise differ wherever the temporary directory is reached through a link.
    std::string tune = fs::canonical(folder.issue() / "assets/tune2.xm").string();
    EXPECT_NE(assembly.find(".incbin \"" + tune + "\""), std::string::npos) << assembly;
    // The length is taken from the file itself, so a different fixture tune needs no change here.
    size_t tuneBytes = fs::file_size(folder.issue() / "assets/tune2.xm");
    EXPECT_NE(cpp.find("{korvane_asset_tune2, " + std::to_string(tuneBytes) + "}"), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("BackgroundBitmap = {korvane_asset_background, 1440054}"), std::string::npos) << cpp;
}

// The web edition's build: the pages and the assets the intro does not use go into the reader's
// data, which the engine takes whole or not at all.
TEST(IssueCompiler, TheReadersDataHoldsWhatTheWebEngineLeavesOut) {
    IssueFolder folder;
    for (const char* mode : {"texts", "assets"}) {
        // Each mode writes its own part of the reader's data, out/texts.bin and out/assets.bin,
        // next to its usual outputs.
        RunResult r = folder.run(mode, "", "issue", std::string("--reader-data out/") + mode + ".bin");
        ASSERT_EQ(r.status, 0) << r.output;
    }
    std::vector<uint8_t> s = readBytes(folder.out() / "issue_assets.S"), c = readBytes(folder.out() / "issue_assets.cpp");
    std::vector<uint8_t> t = readBytes(folder.out() / "issue_texts.cpp");
    std::string assembly(s.begin(), s.end()), cpp(c.begin(), c.end()), texts(t.begin(), t.end());
    EXPECT_EQ(assembly.find("tune2.xm"), std::string::npos) << assembly;
    EXPECT_EQ(assembly.find("background.bmp"), std::string::npos) << assembly;
    EXPECT_NE(assembly.find("intro.sid"), std::string::npos) << assembly;
    // An asset left out keeps its definition, with a null pointer and length 0 until the reader's
    // data is taken.
    EXPECT_NE(cpp.find("BackgroundBitmap = {nullptr, 0}"), std::string::npos) << cpp;
    EXPECT_EQ(texts.find("PAGE_1_LINES"), std::string::npos);
    EXPECT_NE(texts.find("IssueIntroNormalLines"), std::string::npos);

    std::vector<uint8_t> data = readBytes(folder.out() / "texts.bin"), assets = readBytes(folder.out() / "assets.bin");
    // The two parts form one stream when simply put one after the other, with no header around
    // them. Pages come first, which the expected order below depends on.
    data.insert(data.end(), assets.begin(), assets.end());
    // The pieces, read as the format says: every page and every asset but the intro's, each once.
    std::vector<std::pair<uint32_t, uint32_t>> pieces;
    std::vector<uint8_t> tune2, page1;
    // The highest byte is widened to an unsigned 32-bit value before the shift: as a plain int, a
    // byte of 128 or more shifted by 24 would run into the sign bit.
    auto le32 = [&](size_t at) { return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | uint32_t{data[at + 3]} << 24; };
    // A piece is a header of three 32-bit numbers, namely kind, number and size, followed by its
    // bytes. The loop goes from header to header and ends when no whole header is left.
    for (size_t at = 0; at + READER_DATA_HEADER_BYTES <= data.size();) {
        const uint32_t kind = le32(at), number = le32(at + 4), size = le32(at + 8);
        pieces.emplace_back(kind, number);
        std::vector<uint8_t> bytes(data.begin() + at + 12, data.begin() + at + 12 + size);
        // Tunes are numbered on from ASSET_TUNE_1, so adding 1 gives the second tune.
        if (kind == READER_DATA_ASSET && number == ASSET_TUNE_1 + 1) tune2 = bytes;
        if (kind == READER_DATA_PAGE && number == 1) page1 = bytes;
        // Pieces are padded to a multiple of 4, but the size in the header is without padding: 13
        // bytes occupy 16, and 16 stay 16.
        at += 12 + (size + 3) / 4 * 4;
    }
    std::vector<std::pair<uint32_t, uint32_t>> expected;
    for (uint32_t p = 1; p <= PAGE_COUNT; ++p) expected.emplace_back(READER_DATA_PAGE, p);
    for (uint32_t a = 0; a < ISSUE_ASSET_COUNT; ++a)
        if (!introUsesAsset(static_cast<IssueAsset>(a))) expected.emplace_back(READER_DATA_ASSET, a);
    // Comparing the whole lists checks the order as well, and a piece that is missing, doubled or
    // one of the intro's own would also show.
    EXPECT_EQ(pieces, expected);
    EXPECT_EQ(tune2, readBytes(folder.issue() / "assets/tune2.xm"));
    // The page's lines in code page 437, each ended by a line feed, the end tag's included.
    EXPECT_EQ(std::string(page1.begin(), page1.end()),
              "<CYAN>\nPage 01 of the test issue.\n<H1>\n<WHITE>\n\xB0\xB1\xB2\xDB caf\x82\n<END>\n");

    // Whole, the engine takes it; cut anywhere (in a header, in a piece, in the padding) or with a
    // size running past the end, it takes nothing.
    EXPECT_TRUE(takeReaderData(data.data(), static_cast<uint32_t>(data.size())));
    // 5 ends inside the first header, 12 right after it with none of the piece present, 13 one
    // byte into the piece. The last two cuts lack just the final one or two bytes of the data.
    for (size_t cut : {size_t{5}, size_t{12}, size_t{13}, data.size() - 1, data.size() - 2})
        EXPECT_FALSE(takeReaderData(data.data(), static_cast<uint32_t>(cut))) << "cut at " << cut;
    std::vector<uint8_t> overrun = data;
    // The first piece's size becomes the length of the whole data. Its bytes start at 12, so it
    // would end at least 12 bytes beyond the data.
    putLe(overrun, 8, static_cast<uint32_t>(data.size()), 4);
    EXPECT_FALSE(takeReaderData(overrun.data(), static_cast<uint32_t>(overrun.size())));
    std::vector<uint8_t> unknown = data;
    // Overwrites the kind of the first piece. All pieces after it are still valid, yet the data
    // must be refused as a whole.
    putLe(unknown, 0, 7, 4);
    EXPECT_FALSE(takeReaderData(unknown.data(), static_cast<uint32_t>(unknown.size())));
}

}  // namespace
