// The preview's switch to another issue between reader frames, and its messages panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "compiler.h"
#include "content/content.h"
#include "content/issue_data.h"
#include "core/issue_switch.h"
#include "core/spine.h"
#include "music/music.h"
#include "platform/fake/fake_platform.h"
#include "reader/issue_messages.h"
#include "reader/reader.h"
#include "render/framebuffer.h"

using namespace korvane::content;
using namespace korvane::core;
using namespace korvane::platform;
using namespace korvane::reader;

namespace {

using Calls = std::vector<std::string>;

// The folder is read once, on the first call, and the same const issue serves the whole run, so a
// test copies it before changing a page or an asset. A failed read is reported in whichever test
// asks first.
const IssueInMemory& folderIssue() {
    static const IssueInMemory issue = [] {
        IssueFolder folder{KORVANE_ISSUE_DIR};
        Diagnostics diag;
        diag.printTo(nullptr);
        AssetChecks checks;
        checks.render = [](const std::string&) { return false; };
        IssueInMemory in;
        EXPECT_TRUE(readIssue(folder, diag, &in, checks));
        return in;
    }();
    return issue;
}

class IssueSwitch : public testing::Test {
protected:
    void SetUp() override {
        fakeReset();
        // The issue is put in use before startUp, so that start-up already works on the folder's
        // pages and tunes.
        useIssue(&folderIssue());
        ASSERT_TRUE(startUp());
        korvane::music::chooseTune(2);
        reader.currentPage = 5;
        loadPage(5);
        // Page 5 must be loaded by now, as the middle is taken from that page's last scroll line.
        // Starting mid-page lets the tests tell a kept line from one reset to the top.
        line = lastScrollLine() / 2;  // mid-page, whatever the issue's page 5 holds
        ASSERT_GT(line, 10) << "page 5 scrolls";
        scrollTo(line, 4);
        ticker = static_cast<int>(TickerText.size()) / 2;
        reader.tickerStart = ticker;
    }
    // Start-up runs again without the folder's issue, so that later tests in the same program do
    // not begin on it.
    void TearDown() override {
        useIssue(nullptr);
        fakeReset();
        startUp();
    }
    // The player's calls since `from`.
    static Calls callsSince(size_t from) {
        const Calls& all = fakePlayerCalls();
        // A mark beyond the end of the log is cut back to its size, which gives an empty list
        // instead of an iterator past the end.
        return Calls(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }
    int line = 0, ticker = 0;
    // The log names a module by its byte count alone, so two tunes of equal size would look the
    // same here.
    static std::string play(const std::vector<uint8_t>& module) { return "playModule 1 " + std::to_string(module.size()); }
};

TEST_F(IssueSwitch, KeepsPageLineAndTickerAndRestartsOnlyAChangedTune) {
    IssueInMemory next = folderIssue();
    next.pages[5][static_cast<size_t>(line) + 5] = "A LINE CHANGED IN THE FOLDER";  // in the viewport
    // SetUp chose tune 2, whose module is the asset at ASSET_TUNE_1 + 1. Giving it tune 3's bytes
    // changes the very tune that is playing.
    next.assets[ASSET_TUNE_1 + 1] = folderIssue().assets[ASSET_TUNE_1 + 2];
    size_t before = fakePlayerCalls().size();
    switchIssue(&next);
    EXPECT_EQ(reader.displayedPage, 5);
    EXPECT_EQ(reader.scrollLine, line);
    EXPECT_EQ(reader.pixelOffset, 4);
    EXPECT_EQ(reader.tickerStart, ticker);
    EXPECT_EQ(PageStore[line + 6][5], "A LINE CHANGED IN THE FOLDER");
    // The PageStore alone would not show that the reader took the new text over, so the lines in
    // view are searched as well.
    EXPECT_NE(std::find(std::begin(reader.PageView), std::end(reader.PageView), "A LINE CHANGED IN THE FOLDER"),
              std::end(reader.PageView))
        << "the page view shows the new text";
    // Stopped before the switch, then started as a tune button starts it (which stops first).
    EXPECT_EQ(callsSince(before), (Calls{"playModule stop", "playModule stop", play(next.assets[ASSET_TUNE_1 + 1])}));

    // A shorter page and message: the line and the ticker are clamped; the tune goes on.
    IssueInMemory shorter = next;
    shorter.pages[5] = {"one line", "<END>"};
    shorter.tickerPieces = {"{W}Scroll text restarts!"};
    before = fakePlayerCalls().size();
    switchIssue(&shorter);
    // lastScrollLine() is asked after the switch, so it gives the limit of the short page, not of
    // the one before.
    EXPECT_EQ(reader.scrollLine, lastScrollLine());
    EXPECT_LE(reader.tickerStart, static_cast<int>(TickerText.size()));
    // The end tag counts as a line: one line of text and <END> make 2.
    EXPECT_EQ(reader.PageLineCount, 2);
    EXPECT_EQ(callsSince(before), Calls{}) << "an unchanged tune is not touched";

    // With the sound off a changed module stays off.
    reader.soundOff = 1;
    // Copied from the issue now in use, so that the tune's module is the one thing that differs.
    IssueInMemory quiet = shorter;
    quiet.assets[ASSET_TUNE_1 + 1] = folderIssue().assets[ASSET_TUNE_1 + 3];
    before = fakePlayerCalls().size();
    switchIssue(&quiet);
    EXPECT_EQ(callsSince(before), Calls{});
    // The new module must reach the TuneTable even though no player call is made.
    EXPECT_EQ(TuneTable[2].size, static_cast<int32_t>(quiet.assets[ASSET_TUNE_1 + 1].size()));
}

TEST_F(IssueSwitch, WaitsForARunningTransition) {
    EXPECT_TRUE(readerCanSwitchIssue());
    reader.transitionState = TRANSITION_CLOSING;
    EXPECT_FALSE(readerCanSwitchIssue());
}

// The panel covers part of the page's text area and nothing else; taken away, the frame is the
// frame without it.
TEST_F(IssueSwitch, TheMessagesPanelStaysInTheTextArea) {
    // The reader state and the button table are both saved and put back before every frame, so
    // that the frames compared differ by their messages alone.
    const ReaderState start = reader;
    ButtonRow buttons[BUTTON_COUNT + 1];
    std::copy(std::begin(ButtonTable), std::end(ButtonTable), buttons);
    auto frame = [&](const std::vector<std::string>& messages) {
        reader = start;
        std::copy(std::begin(buttons), std::end(buttons), ButtonTable);
        showIssueMessages(messages);
        composeReaderFrame();
        // The pixels are copied out because the next frame is composed into the same Framebuffer.
        return std::vector<uint32_t>(korvane::render::Framebuffer, korvane::render::Framebuffer + korvane::render::SCREEN_PIXELS);
    };
    const std::vector<uint32_t> plain = frame({});
    const std::vector<std::string> messages(12, "issue/pages/05.txt:42:83: error: line is 90 characters long; at most 82 "
                                                "are allowed, and a message longer than the panel's lines");
    const std::vector<uint32_t> panel = frame(messages);
    EXPECT_TRUE(issueMessagesShown());
    int changedInside = 0;
    for (int y = 0; y < korvane::render::SCREEN_HEIGHT; ++y)
        for (int x = 0; x < korvane::render::SCREEN_WIDTH; ++x) {
            // Both edges count as inside, so the area allowed is VIEW_WIDTH + 1 by VIEW_HEIGHT + 1
            // pixels.
            const bool inside = x >= VIEW_X && x <= VIEW_X + VIEW_WIDTH && y >= VIEW_Y && y <= VIEW_Y + VIEW_HEIGHT;
            const size_t i = static_cast<size_t>(y) * korvane::render::SCREEN_WIDTH + x;
            if (inside) changedInside += panel[i] != plain[i];
            else ASSERT_EQ(panel[i], plain[i]) << "outside the text area at " << x << ", " << y;
        }
    // A panel that drew nothing would pass the check of the outside, so a good part of the inside
    // has to change too.
    EXPECT_GT(changedInside, 10000);
    EXPECT_EQ(frame({}), plain);
    EXPECT_FALSE(issueMessagesShown());
}

}  // namespace
