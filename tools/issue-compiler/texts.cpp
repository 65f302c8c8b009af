// The issue's texts: the issue file, thirteen pages, the ticker message, the two intro text sets
// and the tune credits. Page, ticker and credit text is converted from UTF-8 to code page 437.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "compiler.h"
#include "content/tables.h"
#include "cp437.h"
#include "render/glyph_text.h"

using namespace korvane::content;

namespace {

// The file's lines without their line ends ("\n" or "\r\n"), as views into the file's bytes; a
// last line without a line end counts, with or without its "\r".
std::vector<std::string_view> splitLines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string_view> lines;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);  // BOM
    lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

std::string codePointName(uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
}

// One decoded character: its code point and where its UTF-8 bytes are in the line.
struct Utf8Char {
    static constexpr uint32_t MALFORMED = 0xFFFFFFFF;  // one byte of a broken sequence
    uint32_t codePoint;
    uint32_t offset;
    uint32_t length;
    std::string_view bytes(std::string_view line) const { return line.substr(offset, length); }
};

// Decodes a line; reports the first malformed sequence (column = character position from 1) and
// counts each of its bytes as one MALFORMED character, so later columns stay true.
bool decodeUtf8(std::string_view line, const std::string& file, int lineNo, Diagnostics& diag,
                std::vector<Utf8Char>* out) {
    out->clear();
    bool valid = true;
    size_t i = 0;
    while (i < line.size()) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0 && i + extra < line.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(line[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (cc & 0x3F);
        }
        static const uint32_t SMALLEST_CODE_POINT[4] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < SMALLEST_CODE_POINT[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            if (valid) diag.error(file, lineNo, static_cast<int>(out->size()) + 1, "not valid UTF-8 (save the file as UTF-8)");
            valid = false;
            out->push_back({Utf8Char::MALFORMED, static_cast<uint32_t>(i), 1});
            ++i;
            continue;
        }
        out->push_back({cp, static_cast<uint32_t>(i), static_cast<uint32_t>(extra + 1)});
        i += extra + 1;
    }
    return valid;
}

// Converts one line to code page 437; reports every character that cannot be converted and puts
// a '?' in its place, so the line keeps its length and every column its character.
bool toCp437(std::string_view line, const std::string& file, int lineNo, Diagnostics& diag,
             std::string* out) {
    std::vector<Utf8Char> chars;
    bool ok = decodeUtf8(line, file, lineNo, diag, &chars);
    out->clear();
    for (size_t i = 0; i < chars.size(); ++i) {
        int code = cp437Code(chars[i].codePoint);  // -1 for a broken sequence too
        if (code < 0) {
            *out += '?';
            uint32_t cp = chars[i].codePoint;
            if (cp == Utf8Char::MALFORMED) continue;  // reported by the decoder
            std::string what = cp == '\t' ? "a tab (use spaces)"
                               : cp < 32 || cp == 127
                                   ? "control character " + codePointName(cp) + " is not in code page 437"
                                   : "character " + codePointName(cp) + " '" + std::string(chars[i].bytes(line)) +
                                         "' is not in code page 437";
            diag.error(file, lineNo, static_cast<int>(i) + 1, what);
            ok = false;
            continue;
        }
        *out += static_cast<char>(code);
    }
    return ok;
}

bool isMarkupTag(std::string_view line) {
    if (line == END_TAG) return true;
    for (const char* tag : COLOUR_TAGS)
        if (line == tag) return true;
    for (int n = 1; n <= HEADING_TAG_COUNT; ++n)
        if (line == "<H" + std::to_string(n) + ">") return true;
    return false;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool isTagCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Why a line that looks like markup is shown as text, or "" when it does not look like markup: a
// line (the spaces at its ends aside) of the form <NAME> or <NAME without its '>' (capitals and
// digits), or made only of such tags, that is not exactly one tag; or a tag in lower case.
std::string tagLikeReason(const std::string& text) {
    if (isMarkupTag(text)) return "";
    const std::string bare = trim(text);
    if (isMarkupTag(upper(bare))) return "a tag stands alone on its line, in capitals";
    std::vector<std::string_view> tags;
    std::string_view rest = bare;
    while (!rest.empty()) {
        if (rest[0] != '<') return "";
        size_t end = 1;
        while (end < rest.size() && isTagCharacter(rest[end])) ++end;
        if (end == 1) return "";
        if (end == rest.size()) {  // the last one without its '>'
            tags.push_back(rest);
            rest = {};
            if (tags.size() == 1) return "a tag ends with '>'";
            break;
        }
        if (rest[end] != '>') return "";
        tags.push_back(rest.substr(0, end + 1));
        rest.remove_prefix(end + 1);
        while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
    }
    if (tags.size() > 1) return "a tag stands alone on its line, one a line";
    std::string known;
    for (const char* tag : COLOUR_TAGS) known += std::string(known.empty() ? "" : " ") + tag;
    return "there is no tag " + std::string(tags[0]) + " (the tags are " + known + ", <H1> to <H" +
           std::to_string(HEADING_TAG_COUNT) + "> and " + END_TAG + ")";
}

// Code page 437 codes the reader's font has no glyph for: below its first glyph, and the blank 255.
bool undrawnCode(unsigned char code) { return code < korvane::render::FIRST_GLYPH_CODE || code == 255; }

void warnUndrawn(const std::string& file, int lineNo, const std::string& text, Diagnostics& diag) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char code = static_cast<unsigned char>(text[i]);
        if (code == '?' || !undrawnCode(code)) continue;
        diag.warning(file, lineNo, static_cast<int>(i) + 1,
                     "code " + std::to_string(code) + " of code page 437 shows as a blank: the reader's font draws codes " +
                         std::to_string(korvane::render::FIRST_GLYPH_CODE) + " to 254");
        return;  // one a line
    }
}

// Drawn boxes close: from each top-left corner, its sides stand in the corners' columns down to
// its bottom corners (single and double lines, with their side joints).
void checkBoxes(const std::string& file, const std::vector<std::string>& lines, Diagnostics& diag) {
    struct Style {
        char topLeft, topRight, bottomLeft, bottomRight;
        const char* left;
        const char* right;
    };
    static const Style STYLES[] = {{'\xDA', '\xBF', '\xC0', '\xD9', "\xB3\xC3", "\xB3\xB4"},
                                   {'\xC9', '\xBB', '\xC8', '\xBC', "\xBA\xCC\xC7", "\xBA\xB9\xB6"}};
    for (const Style& style : STYLES) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            for (size_t c = line.find(style.topLeft); c != std::string::npos; c = line.find(style.topLeft, c + 1)) {
                const int lineNo = static_cast<int>(i) + 1;
                const size_t r = line.find(style.topRight, c + 1);
                if (r == std::string::npos) {
                    diag.warning(file, lineNo, static_cast<int>(c) + 1, "a box's top-left corner without its top-right one");
                    continue;
                }
                bool closed = false;
                for (size_t j = i + 1; j < lines.size() && !closed; ++j) {
                    const std::string& row = lines[j];
                    const char a = c < row.size() ? row[c] : ' ', b = r < row.size() ? row[r] : ' ';
                    if (a == style.bottomLeft && b == style.bottomRight) {
                        closed = true;
                    } else if (!std::strchr(style.left, a) || !std::strchr(style.right, b)) {
                        const bool leftRagged = !std::strchr(style.left, a);
                        diag.warning(file, static_cast<int>(j) + 1, static_cast<int>(leftRagged ? c : r) + 1,
                                     "the box from line " + std::to_string(lineNo) + " (columns " + std::to_string(c + 1) +
                                         " to " + std::to_string(r + 1) + ") is ragged here: its side is missing");
                        closed = true;  // one message a box
                    }
                }
                if (!closed)
                    diag.warning(file, lineNo, static_cast<int>(c) + 1, "the box that starts here is never closed");
            }
        }
    }
}

// What the reader must find for itself: the hidden page's pixel and the intro's hidden keys.
void checkSecrets(const std::string& file, int lineNo, const std::string& text, Diagnostics& diag) {
    std::string squeezed;  // upper case, without spaces
    for (char c : upper(text))
        if (c != ' ') squeezed += c;
    constexpr int HIDDEN_BUTTON = buttonOf(ButtonKind::ShowHiddenPage);
    static_assert(HIDDEN_BUTTON != 0, "the button table has a hidden pixel");
    const ButtonValues& hidden = BUTTON_VALUES[HIDDEN_BUTTON];
    const std::string pixel = std::to_string(hidden.x) + "," + std::to_string(hidden.y);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t at = squeezed.find(pixel); at != std::string::npos; at = squeezed.find(pixel, at + 1)) {
        const size_t end = at + pixel.size();
        if ((at == 0 || !digit(squeezed[at - 1])) && (end == squeezed.size() || !digit(squeezed[end]))) {
            diag.warning(file, lineNo, 1, "spells out where the hidden page's pixel is (" + pixel + "): let readers find it");
            return;
        }
    }
    if (squeezed.find("J+Q+X") != std::string::npos || squeezed.find("J,QANDX") != std::string::npos)
        diag.warning(file, lineNo, 1, "spells out the intro's hidden keys: let readers find them");
}

// Reads a text file of the issue; *lines point into *bytes. "" when it cannot be read (reported).
std::string readable(const IssueFolder& issue, const std::string& relative, Diagnostics& diag,
                     std::vector<uint8_t>* bytes, std::vector<std::string_view>* lines) {
    if (!readIssueFile(issue, relative, MAX_TEXT_FILE_BYTES, bytes, diag)) return "";
    *lines = splitLines(*bytes);
    return issue.path(relative);
}

// *lines: code page 437, line 1 first, up to and including "<END>".
void checkPage(const IssueFolder& issue, int number, Diagnostics& diag, std::vector<std::string>* pageLines) {
    char name[32];
    std::snprintf(name, sizeof name, "pages/%02d.txt", number);
    std::vector<uint8_t> bytes;
    std::vector<std::string_view> lines;
    std::string file = readable(issue, name, diag, &bytes, &lines);
    if (file.empty()) return;

    int endLine = 0;
    bool reportedTextAfterEnd = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        int lineNo = static_cast<int>(i) + 1;
        std::string text;
        toCp437(lines[i], file, lineNo, diag, &text);
        if (endLine != 0) {
            if (text == END_TAG) {
                diag.error(file, lineNo, 1, "second <END> (the page already ended on line " + std::to_string(endLine) + ")");
            } else if (!trim(text).empty() && !reportedTextAfterEnd) {
                diag.error(file, lineNo, 1, "text after <END> (the page ended on line " + std::to_string(endLine) + ")");
                reportedTextAfterEnd = true;
            }
            continue;
        }
        // A page without an end is an error anyway: past what the reader can show, nothing is kept.
        if (pageLines->size() <= static_cast<size_t>(LAST_SHOWN_LINE)) pageLines->push_back(text);
        if (text == END_TAG) {
            endLine = lineNo;
            if (lineNo > LAST_SHOWN_LINE)
                diag.error(file, lineNo, 1, "<END> on line " + std::to_string(lineNo) + ": the reader shows lines 1.." +
                                                std::to_string(LAST_SHOWN_LINE) + " only");
            continue;
        }
        int length = static_cast<int>(text.size());
        if (length > PAGE_LINE_MAX_LENGTH)
            diag.error(file, lineNo, PAGE_LINE_MAX_LENGTH + 1, "line is " + std::to_string(length) + " characters long; at most " +
                                                           std::to_string(PAGE_LINE_MAX_LENGTH) + " are allowed");
        else if (length > PAGE_LINE_SHOWN_LENGTH)
            diag.warning(file, lineNo, PAGE_LINE_SHOWN_LENGTH + 1, "line is " + std::to_string(length) +
                                                               " characters long; the screen shows the first " +
                                                               std::to_string(PAGE_LINE_SHOWN_LENGTH));
        warnUndrawn(file, lineNo, text, diag);
        checkSecrets(file, lineNo, text, diag);
        if (text.find('<') == std::string::npos) continue;  // no tag, nor anything like one
        if (const std::string why = tagLikeReason(text); !why.empty())
            diag.warning(file, lineNo, 1, quotedExcerpt(lines[i]) + " looks like a tag but is shown as text: " + why);
    }
    checkBoxes(file, *pageLines, diag);
    if (endLine == 0)
        diag.error(file, lines.empty() ? 1 : static_cast<int>(lines.size()), 1,
                   "no <END> line: a page ends with a line that holds exactly <END>");
}

// Adds a line to a message joined from lines with one space; empty lines are left out. Each line
// becomes one piece (the ones after the first start with the joining space).
void addPiece(std::string_view line, std::vector<std::string>* pieces) {
    std::string t = trim(line);
    if (t.empty()) return;
    pieces->push_back(pieces->empty() ? t : " " + t);
}

void checkTicker(const IssueFolder& issue, Diagnostics& diag, std::vector<std::string>* pieces) {
    std::vector<uint8_t> bytes;
    std::vector<std::string_view> lines;
    std::string file = readable(issue, "ticker.txt", diag, &bytes, &lines);
    if (file.empty()) return;
    int lastTextLine = 0;
    std::string t;
    for (size_t i = 0; i < lines.size(); ++i) {
        int lineNo = static_cast<int>(i) + 1;
        toCp437(lines[i], file, lineNo, diag, &t);
        if (!trim(t).empty()) lastTextLine = lineNo;
        addPiece(t, pieces);
        warnUndrawn(file, lineNo, t, diag);
        for (size_t k = 0; k < t.size(); ++k) {
            if (t[k] != '{') continue;
            const std::string letters(TICKER_CODE_LETTERS, sizeof TICKER_CODE_LETTERS);
            const bool braced = k + 2 < t.size() && t[k + 2] == '}';
            if (braced && letters.find(t[k + 1]) != std::string::npos) continue;
            std::string codes;
            for (char c : letters) codes += std::string(codes.empty() ? "" : " ") + "{" + c + "}";
            // The ticker hides every "{x}" as it hides a code, whatever x is.
            diag.warning(file, lineNo, static_cast<int>(k) + 1,
                         braced ? "'" + t.substr(k, 3) + "' is hidden as a colour code is, but is none (" + codes + ")"
                                : "'{' that does not start a colour code (" + codes + ") is shown as it stands");
        }
    }
    std::string message;
    for (const std::string& p : *pieces) message += p;
    if (message.empty()) {
        diag.error(file, 1, 1, "the ticker message is empty");
    } else if (message.size() < std::string(TICKER_ENDING).size() ||
               message.compare(message.size() - std::string(TICKER_ENDING).size(), std::string::npos, TICKER_ENDING) != 0) {
        diag.error(file, lastTextLine, 1, std::string("the ticker message must end with ") + TICKER_ENDING);
    }
}

struct IntroSet {
    std::string* lines;  // 1..5
    std::vector<std::string>* pieces;
};

// The intro font covers codes 32..95 (space to underscore); lines are centred, at most 50 wide.
void checkIntroText(const std::string& file, int lineNo, std::string_view text, int maxLength, Diagnostics& diag) {
    std::vector<Utf8Char> chars;
    decodeUtf8(text, file, lineNo, diag, &chars);
    for (size_t i = 0; i < chars.size(); ++i) {
        uint32_t cp = chars[i].codePoint;
        if (cp < INTRO_FIRST_CHAR || cp > INTRO_LAST_CHAR) {
            if (cp == Utf8Char::MALFORMED) return;  // reported by the decoder
            std::string what = cp >= 32 && cp < 127
                                   ? "character '" + std::string(chars[i].bytes(text)) + "' (code " + std::to_string(cp) + ")"
                                   : "character " + codePointName(cp);
            diag.error(file, lineNo, static_cast<int>(i) + 1,
                       what + " is outside the intro font (codes 32..95: space, capitals, digits, punctuation)");
            return;
        }
    }
    if (maxLength > 0 && static_cast<int>(chars.size()) > maxLength)
        diag.error(file, lineNo, maxLength + 1, "intro line is " + std::to_string(chars.size()) +
                                                    " characters long; at most " + std::to_string(maxLength) + " fit the screen");
}

// An intro text names the issue it opens: "ISSUE 5" or "KORVANE 5" (any case, "#" allowed before
// the number) must give the number of the issue file, or the intro still announces an old issue.
void checkIssueNumberNamed(const std::string& file, int lineNo, const std::string& line, int number, Diagnostics& diag) {
    const std::string text = upper(line);
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    for (const char* word : {"ISSUE", "KORVANE"}) {
        const size_t length = std::strlen(word);
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            if ((at > 0 && letter(text[at - 1])) || (at + length < text.size() && letter(text[at + length]))) continue;
            size_t k = at + length;
            while (k < text.size() && text[k] == ' ') ++k;
            if (k < text.size() && text[k] == '#') ++k;
            while (k < text.size() && text[k] == ' ') ++k;
            size_t end = k;
            while (end < text.size() && end - k < 6 && text[end] >= '0' && text[end] <= '9') ++end;
            if (end == k || (end < text.size() && letter(text[end]))) continue;
            const std::string named = text.substr(k, end - k);
            if (named != std::to_string(number))
                diag.error(file, lineNo, static_cast<int>(k) + 1,
                           "names issue " + named + ", but issue.txt gives number " + std::to_string(number));
        }
    }
}

void checkIntro(const IssueFolder& issue, const char* name, bool toUpper, int number, Diagnostics& diag,
                const IntroSet& set) {
    std::vector<uint8_t> bytes;
    std::vector<std::string_view> lines;
    std::string file = readable(issue, name, diag, &bytes, &lines);
    if (file.empty()) return;
    if (lines.size() < 5) {
        diag.error(file, static_cast<int>(lines.size()) + 1, 1, "five intro lines are needed, then the scroller message");
        return;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = toUpper ? upper(std::string(lines[i])) : std::string(lines[i]);
        checkIntroText(file, static_cast<int>(i) + 1, line, i < 5 ? INTRO_LINE_MAX_LENGTH : 0, diag);
        if (number > 0) checkIssueNumberNamed(file, static_cast<int>(i) + 1, line, number, diag);
        if (i < 5)
            set.lines[i + 1] = line;
        else
            addPiece(line, set.pieces);
    }
    if (set.pieces->empty()) diag.error(file, static_cast<int>(lines.size()) + 1, 1, "the scroller message (from line 6 on) is empty");
}

void checkTunes(const IssueFolder& issue, Diagnostics& diag, std::string* titles, std::string* composers) {
    std::vector<uint8_t> bytes;
    std::vector<std::string_view> lines;
    std::string file = readable(issue, "tunes.txt", diag, &bytes, &lines);
    if (file.empty()) return;
    int tune = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        int lineNo = static_cast<int>(i) + 1;
        // The whole line is converted first (tabs are refused here as everywhere), so that every
        // column below counts characters of the line as the editor sees it.
        std::string line;
        toCp437(lines[i], file, lineNo, diag, &line);
        warnUndrawn(file, lineNo, line, diag);
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (++tune > 4) {
            diag.error(file, lineNo, 1, "more than four tunes");
            return;
        }
        size_t bar = line.find('|');
        if (bar == std::string::npos) {
            diag.error(file, lineNo, 1, "expected 'title | composer'");
            continue;
        }
        std::string parts[2] = {trim(std::string_view(line).substr(0, bar)), trim(std::string_view(line).substr(bar + 1))};
        const char* what[2] = {"title", "composer"};
        int columns[2] = {static_cast<int>(line.find_first_not_of(' ')) + 1,
                          static_cast<int>(line.find_first_not_of(' ', bar + 1)) + 1};
        for (int k = 0; k < 2; ++k) {
            const std::string& part = parts[k];
            if (part.empty()) diag.error(file, lineNo, static_cast<int>(bar) + 1, std::string("the ") + what[k] + " is empty");
            if (part.size() > static_cast<size_t>(CREDIT_MAX_LENGTH))
                diag.error(file, lineNo, columns[k] + CREDIT_MAX_LENGTH,
                           std::string("the ") + what[k] + " is " + std::to_string(part.size()) +
                               " characters long; the status panel shows at most " + std::to_string(CREDIT_MAX_LENGTH));
            (k == 0 ? titles : composers)[tune] = part;
        }
    }
    if (tune < 4) diag.error(file, static_cast<int>(lines.size()) + 1, 1, std::to_string(tune) + " tunes; four lines 'title | composer' are needed");
}

std::string literalList(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += "    " + cppLiteral(s) + ",\n";
    return out;
}

}  // namespace

bool readIssueTexts(const IssueFolder& issue, Diagnostics& diag, IssueInMemory* out) {
    const int errorsBefore = diag.errorCount();
    IssueFacts facts;
    checkIssueFile(issue, diag, &facts);
    out->number = facts.number;
    out->month = facts.month;
    out->year = facts.year;
    out->heading = facts.heading;
    for (int p = 1; p <= PAGE_COUNT; ++p) {
        out->pages[p].clear();
        checkPage(issue, p, diag, &out->pages[p]);
    }
    out->tickerPieces.clear();
    checkTicker(issue, diag, &out->tickerPieces);
    out->introNormalPieces.clear();
    out->introAlternativePieces.clear();
    checkIntro(issue, "intro-normal.txt", true, facts.number, diag, {out->introNormalLines, &out->introNormalPieces});
    checkIntro(issue, "intro-alternative.txt", false, facts.number, diag,
               {out->introAlternativeLines, &out->introAlternativePieces});
    checkTunes(issue, diag, out->tuneTitles, out->tuneComposers);
    return diag.errorCount() == errorsBefore;
}

// Without the pages (withPages false) every page's entry is empty: they come with the reader's data.
static std::string issueTextsSource(const IssueFolder& issue, const IssueInMemory& in, bool withPages) {
    std::string src = "// Generated by korvane-issue-compiler from " + commentSafe(issue.dir) +
                      ". Do not edit: edit the issue folder and rebuild.\n"
                      "#include \"content/issue_data.h\"\n\nnamespace korvane::content {\n\nnamespace {\n";
    for (int p = 1; p <= PAGE_COUNT && withPages; ++p)
        src += "const char* const PAGE_" + std::to_string(p) + "_LINES[] = {\n" + literalList(in.pages[p]) + "};\n";
    src += "}  // namespace\n\nconst IssuePageSource IssuePages[PAGE_COUNT + 1] = {\n    {nullptr, 0},\n";
    for (int p = 1; p <= PAGE_COUNT; ++p)
        src += withPages ? "    {PAGE_" + std::to_string(p) + "_LINES, " + std::to_string(in.pages[p].size()) + "},\n"
                         : std::string("    {nullptr, 0},\n");
    src += "};\n\n";
    src += "const int IssueNumber = " + std::to_string(in.number) + ";\n";
    src += "const int IssueMonth = " + std::to_string(in.month) + ";\n";
    src += "const int IssueYear = " + std::to_string(in.year) + ";\n";
    src += "const char* const IssueHeadingText = " + cppLiteral(in.heading) + ";\n\n";
    src += "const char* const IssueTickerPieces[] = {\n" + literalList(in.tickerPieces) + "};\n";
    src += "const int IssueTickerPieceCount = " + std::to_string(in.tickerPieces.size()) + ";\n\n";
    auto introSet = [&](const char* name, const std::string* lines, const std::vector<std::string>& pieces) {
        src += std::string("const char* const IssueIntro") + name + "Lines[INTRO_LINE_COUNT + 1] = {\n" +
               literalList(std::vector<std::string>(lines, lines + INTRO_LINE_COUNT + 1)) + "};\n";
        src += std::string("const char* const IssueIntro") + name + "Pieces[] = {\n" + literalList(pieces) + "};\n";
        src += std::string("const int IssueIntro") + name + "PieceCount = " + std::to_string(pieces.size()) + ";\n\n";
    };
    introSet("Normal", in.introNormalLines, in.introNormalPieces);
    introSet("Alternative", in.introAlternativeLines, in.introAlternativePieces);
    src += "const char* const IssueTuneTitles[TUNE_COUNT + 1] = {\n" +
           literalList(std::vector<std::string>(in.tuneTitles, in.tuneTitles + TUNE_COUNT + 1)) + "};\n";
    src += "const char* const IssueTuneComposers[TUNE_COUNT + 1] = {\n" +
           literalList(std::vector<std::string>(in.tuneComposers, in.tuneComposers + TUNE_COUNT + 1)) + "};\n";
    src += "\n}  // namespace korvane::content\n";
    return src;
}

bool compileTexts(const IssueFolder& folder, const std::string& outDir, Diagnostics& diag, const std::string& depfile,
                  const std::string& readerData) {
    std::vector<std::string> filesRead;
    IssueFolder issue = folder;
    issue.filesRead = &filesRead;
    IssueInMemory in;
    if (!readIssueTexts(issue, diag, &in) || diag.errorCount() > 0) return false;
    std::vector<std::pair<std::string, std::string>> outputs = {
        {outDir + "/issue_texts.cpp", issueTextsSource(issue, in, readerData.empty())},
        {outDir + "/issue_facts.cmake", factsForCmake(IssueFacts{in.number, in.month, in.year, in.heading})}};
    if (!readerData.empty()) {
        std::string pages;
        for (int p = 1; p <= PAGE_COUNT; ++p) {
            std::string lines;
            for (const std::string& line : in.pages[p]) lines += line + "\n";
            appendReaderDataPiece(pages, READER_DATA_PAGE, static_cast<uint32_t>(p), lines);
        }
        outputs.emplace_back(readerData, pages);
    }
    if (!addDepfile(depfile, outputs, filesRead, diag)) return false;
    return writeFilesAtomically(outputs, diag);
}
