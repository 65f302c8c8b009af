/*
 * Cuts the messages into text lines once, when they are handed over, and paints those kept lines
 * over the frame buffer at each draw call. The list of lines is the only state: when it is empty,
 * the panel is off.
 */
#include "reader/issue_messages.h"

#include <algorithm>

#include "reader/page_view.h"
#include "render/blend.h"
#include "render/glyph_text.h"

namespace korvane::reader {

namespace {

std::vector<std::string> panelLines;  // the messages, each cut into lines of the panel

}  // namespace

void showIssueMessages(const std::vector<std::string>& messages) {
    panelLines.clear();
    const size_t shown = std::min<size_t>(messages.size(), ISSUE_MESSAGES_SHOWN);
    for (size_t m = 0; m < shown; ++m) {
        const std::string& text = messages[m];
        for (size_t at = 0; at < text.size(); at += ISSUE_MESSAGE_COLUMNS)
            panelLines.push_back((at == 0 ? "" : "  ") + text.substr(at, ISSUE_MESSAGE_COLUMNS - (at == 0 ? 0 : 2)));
        // An empty message never enters the loop above; its blank line keeps the panel up even
        // when it is the only message.
        if (text.empty()) panelLines.emplace_back();
    }
    // With 11 messages, 8 are listed and this line counts the other 3.
    if (messages.size() > shown)
        panelLines.push_back("... and " + std::to_string(messages.size() - shown) + " more (see the terminal)");
}

bool issueMessagesShown() { return !panelLines.empty(); }

void drawIssueMessages() {
    if (panelLines.empty()) return;
    const int rows = std::min<int>(static_cast<int>(panelLines.size()), VISIBLE_LINES - 1);
    const int height = rows * LINE_HEIGHT + 2 * TEXT_INDENT;
    // Blended before the text, which would otherwise be darkened too.
    render::fillBlendedRect(VIEW_X, VIEW_Y, VIEW_WIDTH, std::min(height, VIEW_HEIGHT), ISSUE_MESSAGES_ALPHA, 0, 0, 0);
    for (int i = 0; i < rows; ++i)
        render::drawGlyphText(VIEW_X + TEXT_INDENT, VIEW_Y + TEXT_INDENT + i * LINE_HEIGHT, panelLines[static_cast<size_t>(i)],
                      VIEW_X, VIEW_X + VIEW_WIDTH, VIEW_Y, VIEW_Y + VIEW_HEIGHT, i == 0 ? render::VARIANT_RED : render::VARIANT_WHITE);
}

}  // namespace korvane::reader
