// The panel that lists what breaks the rules in an issue folder being previewed (korvane --issue
// DIR --watch): while it has messages it stands at the top of the page's text area, over the page
// and the transition's blinds, in the reader's font and cut to the text area. Without messages
// nothing is drawn and the frame is what it always was.
#pragma once

#include <string>
#include <vector>

namespace korvane::reader {

constexpr int ISSUE_MESSAGES_SHOWN = 8;        // the first messages; the rest are counted in a last line
constexpr int ISSUE_MESSAGE_COLUMNS = 80;      // a longer message goes on over the next lines
constexpr int ISSUE_MESSAGES_ALPHA = 235;      // the panel's darkening of the page under it

// The messages to show (in the build's own form); an empty list takes the panel away.
void showIssueMessages(const std::vector<std::string>& messages);
bool issueMessagesShown();
void drawIssueMessages();

}  // namespace korvane::reader
