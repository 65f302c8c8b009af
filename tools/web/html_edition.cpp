// korvane-web-html: writes the issue as static HTML5 from the engine's own tables, and the web
// edition's start page from its template.
//
//   korvane-web-html TEMPLATE SITE    writes SITE/index.html and SITE/text/*.html
//
// The engine is started on the fake platform, so every text is exactly what the reader shows:
// the pages (code page 437, shown as Unicode) with their colours, rules and bars as CSS, the
// ticker with its colour codes, the normal intro texts and the tune credits. One file per page,
// a table of contents and links between the pages; the page behind the hidden plate stays out
// of the contents and the links (its file exists), and the alternative intro text is not shown.
#include <iconv.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/content.h"
#include "core/spine.h"
#include "reader/menu.h"
#include "reader/ticker.h"
#include "render/glyph_text.h"

using namespace korvane::content;
using namespace korvane::render;

namespace {

// The page the menu reaches only through its hidden plate.
constexpr int HIDDEN_PAGE = BUTTON_ACTIONS[buttonOf(ButtonKind::ShowHiddenPage)].target;

// Code page 437 as Unicode: iconv for the printable codes, the pictographs by hand for the codes
// the C library maps to control characters.
class Unicode437 {
public:
    // Codes 0 to 31 and 127 come from the hand-written list, the rest from iconv, so each of the
    // 256 entries is set before the first lookup.
    Unicode437() {
        static const char* const PICTOGRAPHS[32] = {" ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙",
                                                     "♂", "♀", "♪", "♫", "☼", "►", "◄", "↕", "‼", "¶", "§",
                                                     "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
        for (int c = 0; c < 32; ++c) table_[c] = PICTOGRAPHS[c];
        table_[127] = "⌂";
        iconv_t cd = iconv_open("UTF-8", "CP437");
        // Each code is converted alone with fresh pointers and counts, because iconv advances them
        // as it works; afterwards op stands just past the last byte written, which gives the
        // length of the UTF-8 sequence.
        for (int c = 32; c < 256; ++c) {
            if (c == 127) continue;
            char in = static_cast<char>(c), out[8] = {};
            char* ip = &in;
            char* op = out;
            size_t il = 1, ol = sizeof out;
            // A failed iconv_open returns -1 cast to iconv_t, and testing that first keeps iconv
            // from being called with it. Every code converted here, plain letters included, would
            // then show as '?'.
            if (cd != reinterpret_cast<iconv_t>(-1) && iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1))
                table_[c].assign(out, op);
            else
                table_[c].assign(1, '?');
        }
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    // The unsigned parameter matters: as a signed char, codes from 128 up would index the table
    // with negative numbers.
    std::string operator()(unsigned char c) const { return table_[c]; }

private:
    std::array<std::string, 256> table_;
};

const Unicode437 CP437_UNICODE;

// Takes code page 437 bytes and returns UTF-8 ready for HTML, so a text may pass through only
// once: a second pass would turn "&lt;" into "&amp;lt;" and read UTF-8 bytes as separate codes. A
// line feed (code 10) would come out as ◙, which is why callers add line breaks themselves.
std::string escaped(const std::string& cp437) {
    std::string out;
    for (unsigned char c : cp437) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += CP437_UNICODE(c); break;
        }
    }
    return out;
}

// '#', six digits and the terminator fill the buffer exactly; the mask drops the top byte, which
// could otherwise need more digits.
std::string hex(uint32_t rgb) {
    char s[8];
    std::snprintf(s, sizeof s, "#%06x", rgb & 0xFFFFFF);
    return s;
}

// The colour each text variant shows its letters in: the variant's colour of the palette index the
// glyphs use most.
std::string textColour(int variant) {
    std::vector<int> uses(PALETTE_ENTRIES, 0);
    for (int i = 0; i < GLYPH_SHEET_WIDTH * GLYPH_SHEET_HEIGHT; ++i)
        if (GlyphSheet[i] != TRANSPARENT_INDEX && GlyphSheet[i] < PALETTE_ENTRIES) ++uses[GlyphSheet[i]];
    // Index 0 is never chosen, a tie goes to the lower index, and a sheet without countable pixels
    // yields index 1.
    int best = 1;
    for (int i = 1; i < PALETTE_ENTRIES; ++i)
        if (uses[i] > uses[best]) best = i;
    return hex(ColourVariantTable[variant][best]);
}

// The mask holds three characters for red, green and blue, where '1' lets the channel follow the
// level and anything else keeps it at 0: "100" peaks at rgb(250,0,0).
std::string rampGradient(const char* channelMask) {
    // Rises over the first third, holds, falls: as the reader's ramps over 727 pixels.
    auto level = [&](int v) {
        std::string c = "rgb(";
        for (int k = 0; k < 3; ++k) c += std::string(k ? "," : "") + (channelMask[k] == '1' ? std::to_string(v) : "0");
        return c + ")";
    };
    return "linear-gradient(to right," + level(1) + " 0%," + level(250) + " 34%," + level(250) + " 66%," + level(2) +
           " 100%)";
}

// Draws seven flat bands by naming each colour at both the start and the end of its band. The
// start has four decimals and the end is a whole number rounded down: band 1 runs from 14.2857% to
// 28%, and band 2 starts at 28.5714%.
std::string barGradient(const char* channelMask) {
    static const int BAR_LEVELS[7] = {50, 100, 150, 200, 150, 100, 50};
    std::string g = "linear-gradient(to bottom";
    for (int i = 0; i < 7; ++i) {
        std::string c = "rgb(";
        for (int k = 0; k < 3; ++k)
            c += std::string(k ? "," : "") + (channelMask[k] == '1' ? std::to_string(BAR_LEVELS[i]) : "0");
        char stop[64];
        std::snprintf(stop, sizeof stop, " %.4f%%, ", 100.0 * i / 7);
        g += "," + c + ")" + stop + c + ") " + std::to_string(100 * (i + 1) / 7) + "%";
    }
    return g + ")";
}

std::string styleSheet() {
    std::ostringstream css;
    css << "body{background:#000;color:" << textColour(VARIANT_WHITE)
        << ";font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",monospace;margin:1em auto;max-width:50em;padding:0 1em}\n"
           "a{color:"
        << textColour(VARIANT_CYAN) << "}\n"
        << "pre{font-family:inherit;line-height:1.15;margin:0;white-space:pre}\n"
           "p{margin:0.6em 0;line-height:1.4;overflow-wrap:anywhere}\n"
           ".scroll,.banner{overflow-x:auto;max-width:100%}\n.banner pre{font-size:min(1em,1.9vw)}\n"
           "figure{margin:0.3em 0}\nfigcaption{position:absolute;left:-10000px}\n"
           "ul.contents{list-style:none;padding:0}\nul.contents li{margin:0.3em 0}\n"
           "hr{border:0;margin:0.45em 0;height:1px}\nhr.bar{height:7px}\n"
           "nav{margin:1em 0}\nnav a{margin-right:1.5em}\nh1,h2{font-size:1.2em}\n";
    static const char* const COLOUR_NAMES[9] = {"", "white", "red", "green", "blue", "grey", "yellow", "purple", "cyan"};
    for (int v = 1; v <= LAST_OPAQUE_VARIANT; ++v) css << "." << COLOUR_NAMES[v] << "{color:" << textColour(v) << "}\n";
    css << ".h1{background:#fff}\n.h2{background:" << rampGradient("111") << "}\n.h3{background:" << rampGradient("100")
        << "}\n.h4{background:" << rampGradient("010") << "}\n.h5{background:" << rampGradient("001") << "}\n"
        << ".h6{background:linear-gradient(to right,#f00,#ff0,#0f0,#0ff,#00f,#f0f,#f00)}\n";
    static const char* const BAR_CHANNELS[7] = {"100", "010", "001", "110", "101", "011", "111"};
    for (int s = 7; s <= 13; ++s) css << ".h" << s << "{background:" << barGradient(BAR_CHANNELS[s - 7]) << "}\n";
    return css.str();
}

const char* colourClass(int variant) {
    static const char* const COLOUR_NAMES[9] = {"white", "white", "red", "green", "blue", "grey", "yellow", "purple", "cyan"};
    // Variants outside 1 to 8 fall back to white, so the table is never read past its end.
    return COLOUR_NAMES[variant >= 1 && variant <= 8 ? variant : 1];
}

std::string pageFile(int page) {
    char name[32];
    std::snprintf(name, sizeof name, "page-%02d.html", page);
    return name;
}

// The title is inserted as it stands, so callers pass it already escaped. The style sheet link is
// relative, so these documents must lie beside issue.css; the caller closes body and html.
std::string documentHead(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
           title + "</title>\n<link rel=\"stylesheet\" href=\"issue.css\">\n</head>\n<body>\n";
}

std::string trimmed(const std::string& text) {
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    // Empty or all-blank text gives an empty string, which pageBody uses as its test for blank
    // lines.
    return a == std::string::npos ? "" : text.substr(a, b - a + 1);
}

// What a line of a page is, for its markup: block letters (a banner, shown as a picture named by
// the page's title), prose (words with single spaces: paragraphs that reflow) or text art and
// charts (kept as they are, in a box that scrolls sideways on a narrow screen).
enum class LineKind { Blank, Banner, Prose, Art };

LineKind kindOf(const std::string& cp437) {
    const std::string t = trimmed(cp437);
    if (t.empty()) return LineKind::Blank;
    int blocks = 0, visible = 0, lower = 0;
    for (unsigned char c : t) {
        if (c == ' ') continue;
        ++visible;
        blocks += (c >= 176 && c <= 223) ? 1 : 0;  // the shades, box parts and half blocks
        lower += (c >= 'a' && c <= 'z') ? 1 : 0;
    }
    if (blocks >= 4 && 2 * blocks >= visible) return LineKind::Banner;
    if (lower > 0 && t.find("   ") == std::string::npos) return LineKind::Prose;
    return LineKind::Art;
}

// The words of a line of text art worth naming it by: its letters and digits without the frame,
// or nothing when it has fewer than three.
std::string captionText(const std::string& line) {
    std::string letters;
    for (unsigned char c : line) letters += (c >= 32 && c < 127) ? static_cast<char>(c) : ' ';
    std::string squeezed;
    int alnum = 0;
    for (char c : trimmed(letters)) {
        alnum += std::isalnum(static_cast<unsigned char>(c)) ? 1 : 0;
        if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += c;
    }
    return alnum >= 3 ? squeezed : "";
}

// Lines as preformatted text in their colours; `hiddenLine` (if any) is left to a caption that
// says the same, so a screen reader reads it once.
std::string preformatted(const std::vector<std::string>& lines, const std::vector<int>& colours, int hiddenLine = -1) {
    std::string html = "<pre>";
    int open = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (colours[i] != open && !lines[i].empty()) {
            if (open) html += "</span>";
            html += std::string("<span class=\"") + colourClass(colours[i]) + "\">";
            open = colours[i];
        }
        if (static_cast<int>(i) == hiddenLine) html += "<span aria-hidden=\"true\">" + escaped(lines[i]) + "</span>";
        else html += escaped(lines[i]);
        if (i + 1 < lines.size()) html += "\n";
    }
    if (open) html += "</span>";
    return html + "</pre>";
}

// The page's lines up to its end tag, as runs of one kind each: rules and bars end a run too.
std::string pageBody(int page) {
    std::ostringstream html;
    std::vector<std::string> lines;
    std::vector<int> colours;
    LineKind kind = LineKind::Blank;
    int chart = 0;
    auto flush = [&] {
        while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back(), colours.pop_back();
        if (kind == LineKind::Banner) {
            html << "<div class=\"banner\" role=\"img\" aria-label=\"" << escaped(PageTitles[page]) << "\">"
                 << preformatted(lines, colours) << "</div>\n";
        } else if (kind == LineKind::Prose) {
            std::string paragraph;
            auto end = [&](int colour) {
                if (!paragraph.empty()) html << "<p class=\"" << colourClass(colour) << "\">" << paragraph << "</p>\n";
                paragraph.clear();
            };
            int colour = colours.empty() ? VARIANT_WHITE : colours[0];
            for (size_t i = 0; i < lines.size(); ++i) {
                std::string t = trimmed(lines[i]);
                if (t.empty()) {
                    end(colour);
                    continue;
                }
                if (paragraph.empty()) colour = colours[i];
                paragraph += (paragraph.empty() ? "" : " ") + escaped(t);
            }
            end(colour);
        } else if (kind == LineKind::Art) {
            ++chart;
            int named = -1;
            std::string caption;
            for (size_t i = 0; i < lines.size() && named < 0; ++i)
                if (!(caption = captionText(lines[i])).empty()) named = static_cast<int>(i);
            html << "<figure class=\"art\">\n<figcaption>"
                 << (named >= 0 ? escaped(caption) : "Page " + std::to_string(page) + ", part " + std::to_string(chart))
                 << "</figcaption>\n<div class=\"scroll\" tabindex=\"0\">" << preformatted(lines, colours, named)
                 << "</div>\n</figure>\n";
        }
        lines.clear();
        colours.clear();
        kind = LineKind::Blank;
    };
    for (int line = 1; line < PAGE_STORE_LINES; ++line) {
        const std::string& text = PageStore[line][page];
        if (text == "<END>") break;
        int style = 0;
        if (isHeadingTag(text, &style)) {
            flush();
            html << "<hr class=\"h" << style << (style >= 7 ? " bar" : "") << "\">\n";
            continue;
        }
        const std::string shown = colourTagVariant(text) != 0 ? std::string() : text;
        const LineKind k = kindOf(shown);
        if (k == LineKind::Blank) {
            if (kind != LineKind::Blank) lines.push_back(shown), colours.push_back(LineColourTable[line][page]);
            continue;
        }
        if (k != kind && kind != LineKind::Blank) flush();
        if (lines.empty()) kind = k;
        lines.push_back(shown);
        colours.push_back(LineColourTable[line][page]);
    }
    flush();
    return html.str();
}

std::vector<int> listedPages() {
    std::vector<int> pages;
    for (int p = 1; p <= PAGE_COUNT; ++p)
        if (p != HIDDEN_PAGE) pages.push_back(p);
    return pages;
}

// Neighbours are the nearest listed pages on either side, with 0 for none. Page 10 therefore links
// past page 11 to the next listed page, while page 11 itself still gets links to its own
// neighbours.
std::string pageNav(int page) {
    std::vector<int> listed = listedPages();
    int before = 0, after = 0;
    for (int p : listed) {
        if (p < page) before = p;
        if (p > page && !after) after = p;
    }
    std::string nav = "<nav aria-label=\"pages\">";
    if (before) nav += "<a rel=\"prev\" href=\"" + pageFile(before) + "\">previous: " + escaped(PageTitles[before]) + "</a>";
    nav += "<a href=\"index.html\">contents</a>";
    if (after) nav += "<a rel=\"next\" href=\"" + pageFile(after) + "\">next: " + escaped(PageTitles[after]) + "</a>";
    nav += "<a href=\"../index.html#page=" + std::to_string(page) + "\">in the web edition</a></nav>\n";
    return nav;
}

std::string tickerHtml() {
    std::string out, text = TickerText.substr(std::min(TickerText.size(), static_cast<size_t>(TICKER_LEAD_SPACES)));
    int colour = VARIANT_WHITE, open = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (int code = korvane::reader::tickerCodeAt(text, i); code != 0) {
            colour = code;
            i += 2;
            continue;
        }
        if (colour != open) {
            if (open) out += "</span>";
            out += "<span class=\"" + std::string(colourClass(colour)) + "\">";
            open = colour;
        }
        out += escaped(std::string(1, text[i]));
    }
    return open ? out + "</span>" : out;
}

// A failed open shows up in the same stream test as a failed write. The stream creates no
// directories, so SITE and SITE/text must already exist.
bool write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) std::fprintf(stderr, "korvane-web-html: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvane-web-html TEMPLATE SITE\n");
        return 2;
    }
    if (!korvane::core::startUp()) {
        std::fprintf(stderr, "korvane-web-html: the engine did not start\n");
        return 1;
    }
    const std::string site = argv[2], text = site + "/text/";
    const std::string title = escaped(IssueHeading);

    std::ifstream in(argv[1], std::ios::binary);
    std::string shell((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (shell.empty()) {
        std::fprintf(stderr, "korvane-web-html: cannot read %s\n", argv[1]);
        return 1;
    }
    for (size_t at; (at = shell.find("@TITLE@")) != std::string::npos;) shell.replace(at, 7, title);
    bool ok = write(site + "/index.html", shell) && write(text + "issue.css", styleSheet());

    std::ostringstream index;
    index << documentHead(title) << "<header>\n<h1>" << title << "</h1>\n<p>"
          << escaped(NormalIntroTextSet.lines[1]) << "</p>\n<p><a href=\"../index.html\">the web edition</a></p>\n</header>\n"
          << "<main>\n<h2 id=\"contents\">Contents</h2>\n<ul class=\"contents\">\n";
    for (int p : listedPages())
        index << "<li><a href=\"" << pageFile(p) << "\">" << escaped(PageTitles[p]) << "</a></li>\n";
    index << "</ul>\n<h2 id=\"intro\">Intro</h2>\n<div class=\"scroll\" tabindex=\"0\"><pre>";
    for (int n = 2; n <= INTRO_LINE_COUNT; ++n) index << escaped(NormalIntroTextSet.lines[n]) << (n < INTRO_LINE_COUNT ? "\n" : "");
    std::string scroller = NormalIntroTextSet.scroller;
    index << "</pre></div>\n<p>" << escaped(trimmed(scroller)) << "</p>\n<h2 id=\"ticker\">Ticker</h2>\n<p>" << tickerHtml()
          << "</p>\n<h2 id=\"tunes\">Tunes</h2>\n<ol>\n";
    for (int t = 1; t <= TUNE_COUNT; ++t)
        index << "<li>" << escaped(TuneTable[t].title) << " by " << escaped(TuneTable[t].composer) << "</li>\n";
    index << "</ol>\n</main>\n</body>\n</html>\n";
    ok = write(text + "index.html", index.str()) && ok;

    for (int p = 1; p <= PAGE_COUNT; ++p) {
        std::ostringstream page;
        page << documentHead(title + ": " + escaped(PageTitles[p])) << pageNav(p) << "<main>\n<h1>"
             << escaped(PageTitles[p]) << "</h1>\n"
             << pageBody(p) << "</main>\n"
             << pageNav(p) << "</body>\n</html>\n";
        ok = write(text + pageFile(p), page.str()) && ok;
    }
    return ok ? 0 : 1;
}
