// korvane-tables <out.json>: writes the engine's fixed tables (content/tables.h), the frame's
// size and the reader's click cool-down as JSON, for the generators in tools/ and the end-to-end
// scripts, so that none of them keeps its own copy. The build runs it and writes build/tables.json.
#include <cstdio>
#include <string>

#include "content/tables.h"
#include "file_output.h"
#include "reader/menu.h"
#include "render/framebuffer.h"

using namespace korvane::content;

namespace {

// Escapes only the double quote and the backslash, so a"b becomes "a\"b". Other bytes pass through
// unchanged, so the result is valid JSON only for text without control characters.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Joins whatever item returns for each element, in order, into a JSON array; an empty list gives
// []. The item must return a std::string holding finished JSON, since nothing is quoted here, and
// a separator other than the default must still contain the comma.
template <typename List, typename Item>
std::string list(const List& items, Item item, const char* separator = ", ") {
    std::string out = "[";
    bool first = true;
    for (const auto& i : items) {
        out += (first ? "" : separator) + item(i);
        first = false;
    }
    return out + "]";
}

}  // namespace

// Builds the whole text in memory and writes it once at the end. Exit status 2 means wrong usage,
// 1 a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.json>\n", argv[0]);
        return 2;
    }
    auto text = [](const char* s) { return quoted(s); };
    // Entries up to the limits end in a comma and a newline; the limits object closes the document
    // without one, so a new key belongs before it.
    std::string json = "{\n";
    json += "  \"screen\": {\"width\": " + std::to_string(korvane::render::SCREEN_WIDTH) + ", \"height\": " + std::to_string(korvane::render::SCREEN_HEIGHT) + "},\n";
    json += "  \"page_count\": " + std::to_string(PAGE_COUNT) + ",\n";
    json += "  \"tune_count\": " + std::to_string(TUNE_COUNT) + ",\n";
    json += "  \"page_titles\": " + list(PAGE_TITLE_TEXTS, text) + ",\n";
    json += "  \"buttons\": " +
            list(
                BUTTON_VALUES,
                [](const ButtonValues& b) {
                    return "{\"x\": " + std::to_string(b.x) + ", \"y\": " + std::to_string(b.y) + ", \"w\": " +
                           std::to_string(b.w) + ", \"h\": " + std::to_string(b.h) + ", \"red\": " + std::to_string(b.red) +
                           ", \"green\": " + std::to_string(b.green) + ", \"blue\": " + std::to_string(b.blue) +
                           ", \"name\": " + quoted(b.name) + "}";
                },
                ",\n    ") +
            ",\n";
    json += "  \"colour_tags\": " + list(COLOUR_TAGS, text) + ",\n";
    std::string headings[HEADING_TAG_COUNT];
    // Tags count from 1 but the array from 0: n = 1 puts <H1> in headings[0]. Numbers are not
    // padded.
    for (int n = 1; n <= HEADING_TAG_COUNT; ++n) headings[n - 1] = "<H" + std::to_string(n) + ">";
    json += "  \"heading_tags\": " + list(headings, [](const std::string& s) { return quoted(s); }) + ",\n";
    json += "  \"end_tag\": " + quoted(END_TAG) + ",\n";
    json += "  \"ticker_codes\": " +
            list(TICKER_CODE_LETTERS, [](char c) { return quoted(std::string("{") + c + "}"); }) + ",\n";
    json += "  \"ticker_ending\": " + quoted(TICKER_ENDING) + ",\n";
    json += "  \"click_cooldown_frames\": " + std::to_string(korvane::reader::CLICK_COOLDOWN_FRAMES) + ",\n";
    json += "  \"limits\": {\n";
    // The int member makes every limit print as a number, a character constant as its code. A new
    // limit needs only a row here.
    const struct {
        const char* name;
        int value;
    } limits[] = {{"last_shown_line", LAST_SHOWN_LINE},
                  {"page_line_max_length", PAGE_LINE_MAX_LENGTH},
                  {"page_line_shown_length", PAGE_LINE_SHOWN_LENGTH},
                  {"intro_line_count", INTRO_LINE_COUNT},
                  {"intro_line_max_length", INTRO_LINE_MAX_LENGTH},
                  {"intro_first_char", INTRO_FIRST_CHAR},
                  {"intro_last_char", INTRO_LAST_CHAR},
                  {"credit_max_length", CREDIT_MAX_LENGTH},
                  {"issue_heading_max_length", ISSUE_HEADING_MAX_LENGTH},
                  {"ticker_lead_spaces", TICKER_LEAD_SPACES},
                  {"intro_scroller_lead_spaces", INTRO_SCROLLER_LEAD_SPACES}};
    // JSON allows no trailing comma, so the last row gets just a newline: with 11 rows, i = 10
    // fails the test 11 < 11.
    for (size_t i = 0; i < sizeof limits / sizeof limits[0]; ++i)
        json += std::string("    ") + quoted(limits[i].name) + ": " + std::to_string(limits[i].value) +
                (i + 1 < sizeof limits / sizeof limits[0] ? ",\n" : "\n");
    json += "  }\n}\n";
    std::string error;
    if (!writeWholeFile(argv[1], json, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
