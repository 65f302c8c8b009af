/*
 * Swaps the issue under the running reader: texts and the current page are reloaded every time,
 * while the tune, font colours and background are redone only where their asset bytes differ. The
 * old bytes are compared after useIssue, so the previous issue must live until switchIssue
 * returns. switchIssue does not check for a running transition; callers ask readerCanSwitchIssue
 * first.
 */
#include "core/issue_switch.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "content/assets.h"
#include "content/content.h"
#include "music/music.h"
#include "reader/reader.h"
#include "render/glyph_text.h"

namespace korvane::core {

namespace {

bool sameBytes(const content::EmbeddedBytes& a, const content::EmbeddedBytes& b) {
    return a.size == b.size && (a.data == b.data || a.size == 0 || std::memcmp(a.data, b.data, a.size) == 0);
}

}  // namespace

bool readerCanSwitchIssue() { return reader::reader.transitionState == reader::TRANSITION_IDLE; }

void switchIssue(const content::IssueInMemory* next) {
    content::EmbeddedBytes was[content::ISSUE_ASSET_COUNT];
    // Taken before useIssue, because issueAsset answers for the issue in use.
    for (int a = 0; a < content::ISSUE_ASSET_COUNT; ++a) was[a] = issueAsset(static_cast<content::IssueAsset>(a));
    // Tunes count from 1, so tune 3 is ASSET_TUNE_1 + 2.
    const content::IssueAsset tuneAsset = static_cast<content::IssueAsset>(content::ASSET_TUNE_1 + music::currentTune - 1);
    useIssue(next);
    auto changed = [&](content::IssueAsset a) { return !sameBytes(was[a], issueAsset(a)); };
    // The player never sees its module change or go away under it: stopped first, started anew.
    const bool restartTune = reader::reader.soundOff == 0 && changed(tuneAsset);
    if (restartTune) music::stopTune();

    content::reloadIssueTexts();
    if (changed(content::ASSET_READER_FONT_SHEET) || changed(content::ASSET_READER_FONT_PALETTE)) render::buildColourVariants();
    if (changed(content::ASSET_BACKGROUND)) reader::decodeBackground();

    const int line = reader::reader.scrollLine, offset = reader::reader.pixelOffset;
    reader::loadPage(reader::reader.displayedPage);
    reader::scrollTo(line, offset);
    const int tickerLength = static_cast<int>(content::TickerText.size());
    // A start of 900 with a new text of 400 characters becomes 400.
    if (reader::reader.tickerStart > tickerLength) reader::reader.tickerStart = tickerLength;

    if (restartTune) music::startTune(music::currentTune);
}

}  // namespace korvane::core
